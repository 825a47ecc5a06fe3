#pragma once
// A 40 x 40 spinner for waiting dialogs: turns one degree per repaint while
// its owner keeps the repaint timer running.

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

    // true (re)starts the repaint timer with iInterval ms, false stops it.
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
