#include "IPCThread.h"

IPCThread::IPCThread(QObject* parent) : QObject(parent) {}

bool IPCThread::isServerRun() { return false; }

bool IPCThread::CreateServer()
{
    qInfo("[APP]CreateServer");
    return true;
}

void IPCThread::SendSchemeStartApp(const QString&) {}

void IPCThread::SendRaise() {}
