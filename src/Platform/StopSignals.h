#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a service manager's stop, the end of
// the terminal or session) reach the event loop as a signal of their own, so
// the program ends by its own exit path: the meeting left, the log's last
// lines written. A second one while that runs ends the process at once, as
// without this. A SIGHUP ignored at start (nohup) stays ignored.

#include <QObject>

#include <memory>

class QSocketNotifier;

class StopSignals : public QObject {
    Q_OBJECT
public:
    // One at a time: false (and nothing installed) while another lives.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    bool isInstalled() const { return m_installed; }

signals:
    void stopRequested(int signalNumber);

private:
    void onReadable();

    bool m_installed = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
