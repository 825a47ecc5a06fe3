#pragma once
// Disk housekeeping of the store directory, once per start.

#include <QThread>

class FileCheckThread : public QThread {
    Q_OBJECT
public:
    explicit FileCheckThread(QObject* parent = nullptr) : QThread(parent) {}

protected:
    void run() override {}
};
