#pragma once
// The log-in window host. For now it shows the product name and the state of
// the automatic log-in; the log-in pages come with the log-in subsystem.

#include <QMainWindow>

#include <cstdint>

class QLabel;

class AppDlgBase : public QMainWindow {
    Q_OBJECT
public:
    explicit AppDlgBase(QWidget* parent = nullptr);

    // Back to the first page; never shows the host itself.
    void resetDefault();
    QString statusText() const;

signals:
    void appStartupTo(int message, uint param = 0);
    void appStartupClose(int message, uint param = 0);

public slots:
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void on_dialogManage(int message, uint param = 0);
    void slotAppUIMsg(int iMsg, void* pParam);

private:
    void showStartPage();

    QLabel* m_pLabelStatus = nullptr;
};
