#pragma once
// A layout tile's picture: the enabled image, or the same picture at a fifth
// of its opacity while the tile is disabled.

#include <QImage>
#include <QPushButton>

class DlgLayoutSelectionItemBackgroundImg : public QPushButton {
    Q_OBJECT
public:
    explicit DlgLayoutSelectionItemBackgroundImg(QWidget* parent = nullptr);
    void setBackgroundImg(const QString& qstrPath);
    void setImgEnable(bool bEnable);
    bool isImgEnabled() const { return m_bEnable; }
    // The pictures as rendered; painting never changes them.
    const QImage& enabledImage() const { return m_imgEnable; }
    const QImage& disabledImage() const { return m_imgDisable; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgEnable;
    QImage m_imgDisable;
    bool m_bEnable = true;
};
