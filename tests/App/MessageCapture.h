/*
 * Replaces Qt's message handler while an object lives and collects the message texts without
 * passing them on; the destructor puts the previous handler back. A static pointer leads the
 * handler to the current object.
 */
#pragma once
// Captures the Qt log messages of a scope.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture() { s_self = this; m_prev = qInstallMessageHandler(&MessageCapture::handler); }
    ~MessageCapture() { qInstallMessageHandler(m_prev); s_self = nullptr; }

    // Returns a copy taken under the lock, since other threads may log meanwhile.
    QStringList lines() const { QMutexLocker l(&m_mutex); return m_lines; }
    bool contains(const QString& part) const
    {
        for (const QString& l : lines())
            if (l.contains(part))
                return true;
        return false;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (s_self) {
            QMutexLocker l(&s_self->m_mutex);
            s_self->m_lines << msg;
        }
    }
    static inline MessageCapture* s_self = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_prev = nullptr;
};
