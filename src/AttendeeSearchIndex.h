#pragma once
// The attendee search's own copy of what it compares: every tile's nick name
// in upper case and its pinyin, one after the other in one text, in the
// order of the list it searches. A search then reads that text alone, not
// ten thousand tiles spread over the heap, and finds the same tiles in the
// same order as a look at each tile would. Made again when the list's order
// or any name changed. Used under the hub's lock.

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class CVideoCtrl;

class AttendeeSearchIndex {
public:
    // Describes these tiles as they are named now; tiles in `deleted` are
    // left out (they may be gone).
    void update(const std::vector<CVideoCtrl*>& tiles, const std::map<CVideoCtrl*, bool>& deleted,
                uint64_t orderVersion);
    // The tiles whose upper-case nick name or pinyin contains `upper`, in
    // order, those in `deleted` left out.
    void find(const QString& upper, const std::map<CVideoCtrl*, bool>& deleted, std::vector<CVideoCtrl*>& out) const;

private:
    std::vector<CVideoCtrl*> m_tiles;
    // Per tile: nick name, a NUL, pinyin, a NUL.
    QString m_text;
    std::vector<int> m_ends;   // where each tile's part of m_text ends
    uint64_t m_orderVersion = UINT64_MAX;
    uint64_t m_namesVersion = UINT64_MAX;
};
