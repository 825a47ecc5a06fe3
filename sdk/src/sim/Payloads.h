#pragma once
// Pointers the library hands to receivers inside a message (wParam/lParam),
// each adopted with its owner. The pool knows every payload it has not handed
// over or freed yet: settle() waits for those not delivered, tests count the
// live ones per kind (ZelSim::livePayloads), a reset frees what is left.

#include <QMutex>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace ZelSimInternal {

enum class Owner {
    Receiver,              // the receiver that handles the message frees it; the pool forgets it once delivered
    LibraryAfterDelivery,  // freed once the message has reached every receiver
    LibraryAfterRelease,   // freed once a receiver released it (ZelReleaseMsgContent) and it was delivered
    LibraryKeepsRecent,    // freed once `keep` newer payloads of the kind have been delivered
};

// A kind of payload: its C++ type, its name (for tests and the README) and its owner.
template <typename T> struct PayloadKind {
    const char* name;
    Owner owner;
    int keep = 0;   // LibraryKeepsRecent only
};

class PayloadPool {
public:
    ~PayloadPool();

    // Takes the payload over and returns it as a message parameter (0 for null).
    // Adopting the same pointer twice is harmless: the pool keeps the first entry.
    template <typename T> uintptr_t adopt(const PayloadKind<T>& kind, std::unique_ptr<T> p)
    {
        if (!p)
            return 0;
        auto* raw = p.release();
        add(raw, kind.name, kind.owner, kind.keep, [raw] { std::default_delete<T>()(raw); });
        return reinterpret_cast<uintptr_t>(raw);
    }

    // The message carrying value has reached every receiver (values the pool
    // does not know, such as plain numbers, are ignored).
    void delivered(uintptr_t value);
    // A receiver released a LibraryAfterRelease payload; false when it is not
    // one the pool holds (freed already, another kind, or never the library's).
    bool release(const void* p);

    bool contains(const void* p) const;
    int live(const QString& kind) const;
    int pending() const;   // adopted and not delivered yet
    void freeAll();

private:
    struct Entry {
        QString kind;
        Owner owner;
        int keep = 0;
        bool delivered = false;
        bool released = false;
        quint64 seq = 0;
        std::function<void()> free;
    };
    void add(const void* p, const char* kind, Owner owner, int keep, std::function<void()> free);
    // Frees (or forgets) the entry when its owner's condition holds; lock held.
    void settleEntry(std::unordered_map<const void*, Entry>::iterator it, std::function<void()>* toFree);
    void trimRecent(const QString& kind, int keep, std::vector<std::function<void()>>* toFree);

    mutable QMutex m_mutex;
    std::unordered_map<const void*, Entry> m_entries;
    quint64 m_seq = 0;
    int m_pending = 0;
};

} // namespace ZelSimInternal
