#pragma once
// The open requests for later pages of one meeting list.
//
// The library answers page requests in the order they were asked, but its
// answers carry no tag of their own. Each answer is therefore matched to
// the oldest request still open. A fresh pull of the list makes every open
// request stale: its answer, when it comes, is dropped instead of being
// merged into the new list. A request whose answer is overdue is given up,
// so that paging goes on.

#include <QString>

#include <algorithm>
#include <deque>
#include <optional>

class PageRequests {
public:
    struct Request {
        int serial = 0;
        int generation = 0;
        QString cursor;   // what was asked: "0" for the first page
    };

    // A request of the current list is open and not given up.
    bool pending() const
    {
        return std::any_of(m_open.begin(), m_open.end(),
                           [this](const Request& r) { return r.generation == m_iGeneration; });
    }
    // Records a request for the page at that cursor; returns its serial.
    int ask(const QString& qstrCursor)
    {
        m_open.push_back(Request{m_iNextSerial++, m_iGeneration, qstrCursor});
        return m_open.back().serial;
    }
    // The list is pulled from its start again: open requests become stale.
    void restart() { ++m_iGeneration; }
    // The request with that serial is given up (its answer is overdue).
    // True when it was still open.
    bool expire(int iSerial)
    {
        const auto it =
            std::find_if(m_open.begin(), m_open.end(), [iSerial](const Request& r) { return r.serial == iSerial; });
        if (it == m_open.end())
            return false;
        m_open.erase(it);
        return true;
    }
    // Matches an answer that came in: the request it answers when that one
    // belongs to the current list, nothing when the answer is stale or was
    // never asked for.
    std::optional<Request> answer()
    {
        if (m_open.empty())
            return std::nullopt;
        const Request request = m_open.front();
        m_open.pop_front();
        if (request.generation != m_iGeneration)
            return std::nullopt;
        return request;
    }

private:
    std::deque<Request> m_open;
    int m_iGeneration = 0;
    int m_iNextSerial = 1;
};
