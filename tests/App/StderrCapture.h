#pragma once
// Captures what the process writes to standard error (or another of its
// descriptors, such as standard output) within a scope.

#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class StderrCapture {
public:
    explicit StderrCapture(int fd = STDERR_FILENO)
        : m_fd(fd)
    {
        if (!m_file.open())
            return;
        std::fflush(nullptr);
        m_saved = ::dup(m_fd);
        ::dup2(m_file.handle(), m_fd);
    }
    ~StderrCapture() { restore(); }

    // Ends the capture and returns what was written.
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(nullptr);
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_fd;
    int m_saved = -1;
};
