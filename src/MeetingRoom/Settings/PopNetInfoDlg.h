#pragma once
// The network information pop-up of the room's title bar: the state of the
// connection, the delay and the packet loss, and the ways on to the network
// check and the quality monitor. Every show refreshes it; a click outside it
// or on one of its buttons closes it.

#include <QWidget>

class QLabel;
class QPushButton;

class PopNetInfoDlg : public QWidget {
    Q_OBJECT
public:
    explicit PopNetInfoDlg(QWidget* parent = nullptr);
    ~PopNetInfoDlg() override;

    // Shows and raises the pop-up; it takes the mouse and the keys itself.
    void showAndAutoHide();
    // The state line and the three figures from the hub and the room.
    void updateData();

    QLabel* titleLabel() const { return m_pLbTitle; }
    QLabel* delayLabel() const { return m_pLbDelay; }
    QLabel* lossUpLabel() const { return m_pLbUp; }
    QLabel* lossDownLabel() const { return m_pLbDown; }
    QPushButton* netDetectButton() const { return m_pBtnNetDetect; }
    QPushButton* qosMonitorButton() const { return m_pBtnQosMonitor; }

signals:
    void sigBtnQosMonitorCliked();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_btnQosMonitor_clicked();
    void on_btnNetDetect_clicked();

private:
    void buildForm();

    QLabel* m_pLbTitle = nullptr;
    QLabel* m_pLbDelay = nullptr;
    QLabel* m_pLbUp = nullptr;
    QLabel* m_pLbDown = nullptr;
    QPushButton* m_pBtnNetDetect = nullptr;
    QPushButton* m_pBtnQosMonitor = nullptr;
};
