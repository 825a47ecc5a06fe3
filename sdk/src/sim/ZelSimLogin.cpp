// Control surface for the log-in part of the simulation: the service clock,
// QR scans and the full sign-in address message.
#include "ZelSim.h"

#include "../Singleton.h"
#include "FlowsLogin.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <unordered_set>

using namespace ZelSimInternal;

namespace {

// Strings of 2196 messages: the library owns them until every receiver has
// seen the message. Strings left at a reset or at exit are freed then.
class LongUrlPool {
public:
    ~LongUrlPool() { freeAll(); }

    const std::string* add(const std::string& text)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_resetHooked) {
            m_resetHooked = true;
            onReset([this] {
                freeAll();
                QMutexLocker relock(&m_mutex);
                m_resetHooked = false;
            });
        }
        auto* s = new std::string(text);
        m_live.insert(s);
        return s;
    }

    void free(const std::string* s)
    {
        QMutexLocker lock(&m_mutex);
        if (m_live.erase(s))
            delete s;
    }

    void freeAll()
    {
        QMutexLocker lock(&m_mutex);
        for (const std::string* s : m_live)
            delete s;
        m_live.clear();
    }

    int live() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_live.size());
    }

private:
    mutable QMutex m_mutex;
    std::unordered_set<const std::string*> m_live;
    bool m_resetHooked = false;
};

LongUrlPool& longUrls()
{
    static LongUrlPool pool;
    return pool;
}

} // namespace

namespace ZelSim {

void advanceClock(qint64 ms)
{
    service().withState([ms](SimState& s) { s.login.clockAdvanceMs += std::max<qint64>(0, ms); });
}

bool scanQrCode(const std::string& account)
{
    int run = 0;
    const bool polling = service().withState([&](SimState& s) {
        run = s.login.qrPollRun;
        return s.login.qrPolling && !account.empty() && s.findAccount(account) != nullptr;
    });
    if (!polling)
        return false;
    service().run([run, account](SimState& s) { flowQrScan(s, run, account); });
    return true;
}

void postLongQrUrl(const std::string& text)
{
    service().run([text](SimState&) {
        const std::string* owned = longUrls().add(text);
        CZelSignalListener* listener = CZelSignalListener::GetInstance();
        // Counted as undelivered until freed, so settle() returns after the free.
        core().undelivered.ref();
        service().post(WM_QRCODE_LONG_URL, reinterpret_cast<uintptr_t>(owned), 0);
        // Queued behind the message itself: every receiver has read it by then.
        QMetaObject::invokeMethod(listener, [owned] {
            longUrls().free(owned);
            core().undelivered.deref();
        }, Qt::QueuedConnection);
    });
}

int liveLongQrUrls() { return longUrls().live(); }

} // namespace ZelSim
