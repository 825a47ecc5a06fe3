#include "MeetingRoom/Attendees/ChatBacklog.h"

namespace {

// What a turn may spend on bubbles: input waits no longer than this and a paint.
constexpr qint64 kSliceMs = 10;

} // namespace

ChatBacklog::ChatBacklog(Show show) : m_show(std::move(show)), m_turn([this] { showSome(); }) {}

void ChatBacklog::add(Message message)
{
    m_turn.join();
    m_waiting.push_back(std::move(message));
    showSome();
}

void ChatBacklog::showSome()
{
    while (!m_waiting.empty() && m_turn.elapsedMs() < kSliceMs) {
        const Message message = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_show(message);
    }
    if (!m_waiting.empty())
        m_turn.resumeNextTurn();
}
