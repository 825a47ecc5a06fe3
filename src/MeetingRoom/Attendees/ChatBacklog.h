#pragma once
// The chat's messages on their way to a bubble. Laying a long text out takes
// about a millisecond, and a flood of queued messages is delivered in one turn
// of the event loop: each turn shows what fits in a short slice, the rest
// waits for the next turn in the order it came, so the window answers input
// in between. Main thread only.

#include "Common/LoopTurn.h"

#include <QString>

#include <deque>
#include <functional>

class ChatBacklog {
public:
    struct Message {
        QString from;
        QString to;
        QString text;
        QString time;   // "hh:mm" when it came
        int kind = 0;
        bool own = false;
        bool self = false;
    };
    using Show = std::function<void(const Message&)>;

    explicit ChatBacklog(Show show);

    // Shown now when the slice has time left and nothing waits; else after what waits.
    void add(Message message);
    // Forgets what waits.
    void clear() { m_waiting.clear(); }
    size_t waiting() const { return m_waiting.size(); }

private:
    void showSome();

    Show m_show;
    std::deque<Message> m_waiting;
    LoopTurn m_turn;
};
