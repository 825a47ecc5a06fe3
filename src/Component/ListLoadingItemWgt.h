#pragma once
// A list row that shows a turning icon and "加载中..." while a list loads.

#include <QTimer>
#include <QWidget>

namespace Ui {
class ListLoadingItemWgtClass;
}

class ListLoadingItemWgt : public QWidget {
    Q_OBJECT
public:
    explicit ListLoadingItemWgt(QWidget* parent = nullptr);
    ~ListLoadingItemWgt() override;

    // Starts turning from angle 0, one step every 20 ms.
    void start();
    void stop();

    int angle() const { return m_iAngle; }
    bool isTurning() const { return m_timer.isActive(); }

private slots:
    void onTimeout();

private:
    Ui::ListLoadingItemWgtClass* ui;
    QTimer m_timer;
    int m_iAngle = 0;
};
