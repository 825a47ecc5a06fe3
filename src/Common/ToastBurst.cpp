#include "Common/ToastBurst.h"

#include "Common/LoopTurn.h"

#include "Common/Toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <vector>

namespace ToastBurst {

namespace {

// As many as the hub's stack shows.
constexpr int kPerTurn = 5;

class Requests {
public:
    Requests() : m_turn([this] { buildWaiting(); }) {}

    Toast* request(Build build)
    {
        m_turn.join();
        if (m_waiting.empty() && hasRoom())
            return built(build());
        m_waiting.push_back(std::move(build));
        if (int(m_waiting.size()) > kPerTurn) {
            m_waiting.pop_front();
            ++m_dropped;
        }
        m_turn.resumeNextTurn();
        return nullptr;
    }

    int waiting() const { return int(m_waiting.size()); }

private:
    void buildWaiting()
    {
        if (m_dropped > 0) {
            qInfo() << "[APP]toasts of a burst that would have left the screen unseen, not shown:" << m_dropped;
            m_dropped = 0;
        }
        // Oldest first: the newest ends on top of the stack.
        while (!m_waiting.empty() && hasRoom()) {
            const Build build = std::move(m_waiting.front());
            m_waiting.pop_front();
            built(build());
        }
        if (!m_waiting.empty())
            m_turn.resumeNextTurn();
    }

    // The turn's share is the toasts built in it that are still there: one
    // closed at once (or a stack cleared) leaves room for the next.
    bool hasRoom()
    {
        if (m_turn.pieces() == 0)
            m_built.clear();
        m_built.erase(std::remove_if(m_built.begin(), m_built.end(), [](const QPointer<Toast>& t) { return !t; }),
                      m_built.end());
        return int(m_built.size()) < kPerTurn;
    }
    Toast* built(Toast* toast)
    {
        m_turn.countPiece();
        m_built.emplace_back(toast);
        return toast;
    }

    LoopTurn m_turn;
    std::vector<QPointer<Toast>> m_built;
    std::deque<Build> m_waiting;
    int m_dropped = 0;
};

Requests& requests()
{
    // Lives as long as the process, as the hub's stack does.
    static Requests* all = new Requests;
    return *all;
}

} // namespace

Toast* request(Build build) { return requests().request(std::move(build)); }

int waiting() { return requests().waiting(); }

} // namespace ToastBurst
