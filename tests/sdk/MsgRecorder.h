/*
 * Subscribes to the listener's two signals on construction and keeps each delivery in arrival
 * order, for a test to compare afterwards. Create the recorder before the call under test, since
 * earlier messages are not seen.
 */
#pragma once
// Records what the library's listener delivers, and on which thread.

#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QVector>

#include <functional>

class MsgRecorder : public QObject {
public:
    struct Msg {
        int id;
        uintptr_t w;
        uintptr_t l;
        bool onMainThread;
    };

    MsgRecorder()
    {
        connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this, &MsgRecorder::onMsg);
        connect(CZelSignalListener::GetInstance(), &CZelSignalListener::ToastMsg, this,
                [this](const QString& text, int a, int b) { toasts.append({text, a, b}); });
    }

    QVector<int> ids() const
    {
        QVector<int> out;
        for (const Msg& m : msgs)
            out.append(m.id);
        return out;
    }

    struct Toast {
        QString text;
        int a;
        int b;
    };

    // Releases every message record it sees, as the receiver that handles one must.
    void releaseRecords()
    {
        onEach = [](const Msg& m) {
            // Up to 0xffff w is taken as a plain number; only a larger value is cast to a pointer
            // and released.
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
    }

    QVector<Msg> msgs;
    QVector<Toast> toasts;
    std::function<void(const Msg&)> onEach;   // runs inside the slot

private:
    void onMsg(int id, uintptr_t w, uintptr_t l)
    {
        Msg m{id, w, l, QThread::currentThread() == QCoreApplication::instance()->thread()};
        msgs.append(m);
        // The message is already in msgs when the hook runs. An empty std::function would throw if
        // called, hence the test.
        if (onEach)
            onEach(m);
    }
};
