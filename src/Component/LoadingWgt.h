#pragma once
// A small spinner the size of its picture that turns while it is visible.

#include <QImage>
#include <QWidget>

class LoadingWgt : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWgt(QWidget* parent = nullptr);

    int angle() const { return m_iAngle; }

public slots:
    // Re-arms itself every 200 ms while shown, and repaints.
    void timerUpdateLoading();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_img;
    int m_iAngle = 0;
    bool m_bShowing = false;
};
