#pragma once
// A label that shows one image stretched over its whole area (navigation
// icons). Its own text, pixmap and frame are not painted.

#include <QImage>
#include <QLabel>

class LabelForImage : public QLabel {
    Q_OBJECT
public:
    explicit LabelForImage(QWidget* parent = nullptr);

    // A path that cannot be loaded leaves an empty image (nothing painted).
    void setLabelBakImage(const QString& qstrPath);
    void setLabelBakImage(QImage& img);

    const QImage& labelBakImage() const { return m_img; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_img;
};
