#pragma once
// Where a test's helper programs (the X server, the window manager, the
// compositing manager) write: files of their own, not pipes. While the test
// waits on the run it started, nobody reads a helper's pipe, and a full one
// stops its writer: a stopped X server or compositing manager freezes the
// screen in the middle of the run.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class HelperLogs {
public:
    // Both of the program's outputs go to its file.
    void logTo(QProcess& p, const char* program) const
    {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardOutputFile(path(program), QIODevice::Truncate);
    }
    // Its standard error goes to its file; its standard output stays a pipe
    // for the caller to read.
    void errorsTo(QProcess& p, const char* program) const
    {
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setStandardErrorFile(path(program), QIODevice::Truncate);
    }
    // The end of what the program wrote (its last bytes), for a failure's message.
    QString tail(const char* program, qint64 bytes = 4000) const
    {
        QFile file(path(program));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        if (file.size() > bytes)
            file.seek(file.size() - bytes);
        return QString::fromLocal8Bit(file.readAll());
    }

private:
    QString path(const char* program) const { return m_dir.filePath(QString::fromLatin1(program) + QStringLiteral(".log")); }

    QTemporaryDir m_dir;
};

} // namespace TestSupport
