#pragma once
// A 40 x 40 spinner for waiting dialogs: turns one degree a tick of the
// timer its owner keeps running; a repaint alone does not turn it.

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace Ui {
class LoadingAnimationClass;
}

class LoadingAnimation : public QWidget {
    Q_OBJECT
public:
    explicit LoadingAnimation(QWidget* parent = nullptr);
    ~LoadingAnimation() override;

    // true (re)starts the turning timer with iInterval ms, false stops it.
    void startTimer(bool bStart, int iInterval);

    int angle() const { return m_iAngle; }
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::LoadingAnimationClass* ui;
    int m_iAngle = 0;
    QTimer* m_pTimer = nullptr;
    QPixmap m_pixLoading;
};
