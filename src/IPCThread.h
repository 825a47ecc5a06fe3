#pragma once
// Single-instance channel: the first instance owns a UDP port on the loopback
// address; later instances hand it their raise request or invitation URL.
// A plain object on the main thread, one per process, kept by the hub.
//
// For now the first instance always wins and nothing is sent; the channel
// itself (binding, datagrams, the URL schemes) comes with the instance check.

#include <QObject>
#include <QString>

class IPCThread : public QObject {
    Q_OBJECT
public:
    explicit IPCThread(QObject* parent = nullptr);

    // True when another process owns the port.
    bool isServerRun();
    bool CreateServer();
    void SendSchemeStartApp(const QString& url);
    void SendRaise();

signals:
    void sigInvite(QString meetingId, QString pwd);
    void sigRaiseApp();
    void sigLCStartApp();
};
