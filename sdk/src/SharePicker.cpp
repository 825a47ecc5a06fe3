// Share picker and room share reactions: the display and window collections
// with their thumbnails, the window and whiteboard requests, a host ending
// another member's share, and the share broadcasts a test posts.
#include "CGlobal.h"
#include "ZelMeetingMsg.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Broadcast.h"
#include "sim/Calls.h"
#include "sim/FlowsShares.h"
#include "sim/ScenarioSections.h"
#include "sim/SimCore.h"
#include "sim/SimState.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <memory>

using namespace ZelSimInternal;

namespace {

// The biggest thumbnail a source may have (a scenario asking for more is an error).
constexpr int kMaxThumbSide = 4096;

// Goes up in SourceEntry's constructor and down in its destructor, so a count above zero means
// some caller still holds an entry it has not given back through ReleaseEntry. It spans the
// collections of both kinds.
std::atomic<int> s_liveEntries{0};

// Stands in when the scenario names no displays: one source per screen of the machine, numbered
// from "1".
std::vector<ZelSim::ShareSource> machineScreens()
{
    std::vector<ZelSim::ShareSource> screens;
    // The cast gives null without an application or with a plain QCoreApplication, and the screens
    // are then not asked for. The loop still runs once, so a run without a GUI offers one display
    // named "1".
    const int count = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::screens().size()
                          : 0;
    for (int i = 0; i < std::max(count, 1); ++i)
        screens.push_back({i, 0, std::to_string(i + 1)});
    return screens;
}

// A flat picture whose shade tells the sources apart.
std::vector<unsigned int> thumbnailPixels(int width, int height, size_t position)
{
    // Positions 0 to 3 give the shades 0x40, 0x70, 0xA0 and 0xD0; position 4 wraps (0xC0 % 0xC0 =
    // 0) and repeats the first. The sum never exceeds a byte, so the shift below cannot spill into
    // the top byte.
    const unsigned int shade = 0x40u + unsigned(position * 0x30u) % 0xC0u;
    // The top byte is always 0xFF, and only the byte below it varies: position 1 fills the picture
    // with 0xFF706080. The sides are widened before they are multiplied, so the product is not
    // computed in int.
    return std::vector<unsigned int>(size_t(width) * size_t(height), 0xFF000000u | (shade << 16) | 0x6080u);
}

// One source as handed to the picker. It copies the names and owns its pixels, so it outlives the
// collection that made it; the pointers its getters return last only as long as the entry itself.
class SourceEntry final : public IZelShareSourceEntry {
public:
    SourceEntry(const ZelSim::ShareSource& source, size_t position)
        : m_window(source.window), m_name(source.name), m_owner(source.owner)
    {
        // Both sides must be positive. Otherwise the pixels stay empty and m_image is not filled
        // in, which is why GetImageBuffer tests the pixels and answers null for a source without a
        // thumbnail.
        if (source.thumbWidth > 0 && source.thumbHeight > 0) {
            m_pixels = thumbnailPixels(source.thumbWidth, source.thumbHeight, position);
            // The buffer points into m_pixels, so that vector must not be resized or replaced
            // after this line.
            m_image = {m_pixels.data(), source.thumbWidth, source.thumbHeight};
        }
        ++s_liveEntries;
    }
    ~SourceEntry() override { --s_liveEntries; }
    unsigned long long GetWindowId() const override { return m_window; }
    const char* GetDisplayName() const override { return m_name.c_str(); }
    const char* GetTitle() const override { return m_name.c_str(); }
    const char* GetOwnerName() const override { return m_owner.c_str(); }
    const ZelShareImageBuffer* GetImageBuffer() const override { return m_pixels.empty() ? nullptr : &m_image; }

private:
    unsigned long long m_window;
    std::string m_name;
    std::string m_owner;
    std::vector<unsigned int> m_pixels;
    ZelShareImageBuffer m_image;
};

// A fixed list of sources, taken over when the collection is built. Entries are made on demand and
// belong to the caller until ReleaseEntry deletes them.
class SourceCollection final : public IZelShareSourceCollection {
public:
    explicit SourceCollection(std::vector<ZelSim::ShareSource> sources) : m_sources(std::move(sources)) {}
    int GetCount() const override { return int(m_sources.size()); }
    IZelShareSourceEntry* GetEntry(int index) override
    {
        // An absent source still counts in GetCount: with three sources and the second absent, the
        // count is 3 and GetEntry(1) is null. Callers therefore have to check each entry, even for
        // an index in range.
        if (index < 0 || size_t(index) >= m_sources.size() || m_sources[size_t(index)].absent)
            return nullptr;
        // Every call makes a new object, so asking twice for one index gives two entries, and each
        // needs its own release.
        return new SourceEntry(m_sources[size_t(index)], size_t(index));
    }
    // Null is accepted, as delete ignores it. The cast relies on the entry being a SourceEntry,
    // but it need not come from this very collection.
    void ReleaseEntry(IZelShareSourceEntry* entry) override { delete static_cast<SourceEntry*>(entry); }

private:
    std::vector<ZelSim::ShareSource> m_sources;
};

// The last collection of each kind (0 displays, 1 windows), freed at a reset.
std::unique_ptr<SourceCollection> s_collections[2];
// True while a reset callback that frees the collections is registered, so that repeated calls do
// not pile up callbacks.
bool s_collectionsHooked = false;

// Replaces the collection of the kind and returns a pointer that s_collections keeps owning. The
// caller must not delete it, and a pointer from an earlier call of the same kind dangles from here
// on; the other kind is untouched.
IZelShareSourceCollection* renewCollection(int kind, std::vector<ZelSim::ShareSource> sources)
{
    if (!s_collectionsHooked) {
        s_collectionsHooked = true;
        onReset([] {
            for (auto& c : s_collections)
                c.reset();
            // Clearing the flag makes the first collection after a reset register the callback
            // again.
            s_collectionsHooked = false;
        });
    }
    s_collections[kind] = std::make_unique<SourceCollection>(std::move(sources));
    return s_collections[kind].get();
}

// Main thread: the signalling's share holder of the kind becomes the local
// member once the request was sent.
void holdLocally(CCustomerInfo& holder)
{
    // Without a local member the holder becomes an empty customer, so a name left from an earlier
    // share does not linger.
    holder = service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        return self ? CCustomerInfo(self->customer) : CCustomerInfo{};
    });
}

// Both ends are included, which makes seven ids.
bool isShareBroadcast(int id) { return id >= 2118 && id <= 2124; }

// "shareSources": { "displays": [ { "name": "…", "thumbnail": [w, h], "absent": false } ],
//                   "windows": [ { "id": 20737, "title": "…", "owner": "…", "thumbnail": [w, h],
//                                  "rect": [x, y, w, h], "absent": false } ] }
ZelSim::ShareSource parseSource(const Json::Value& v, const std::string& where, bool window, SimState& state)
{
    using namespace scenario;
    if (window)
        checkKeys(v, where, {"id", "title", "owner", "thumbnail", "rect", "absent"});
    else
        checkKeys(v, where, {"name", "thumbnail", "absent"});
    ZelSim::ShareSource src;
    src.name = scenario::str(v, window ? "title" : "name", where);
    src.absent = boolean(v, "absent", where, false);
    if (window) {
        // Read as a signed number so that a negative id can be refused; cast unchecked, -1 would
        // become 18446744073709551615.
        const qint64 id = integer64(v, "id", where, 0);
        if (id < 0)
            throw Error{QStringLiteral("field \"id\" in %1 must not be negative").arg(QString::fromStdString(where))};
        src.window = static_cast<unsigned long long>(id);
        src.owner = scenario::str(v, "owner", where);
    }
    // Reads a list of exactly n whole numbers. A value too large for int fails isInt as well, so
    // asInt is reached only with numbers it can return.
    const auto numbers = [&where](const Json::Value& list, const char* key, Json::ArrayIndex n) {
        if (!list.isArray() || list.size() != n)
            throw Error{QStringLiteral("field \"%1\" in %2 must be a list of %3 numbers")
                            .arg(QLatin1String(key), QString::fromStdString(where))
                            .arg(n)};
        std::vector<int> out;
        for (const Json::Value& x : list) {
            if (!x.isInt())
                throw Error{QStringLiteral("field \"%1\" in %2 must hold whole numbers")
                                .arg(QLatin1String(key), QString::fromStdString(where))};
            out.push_back(x.asInt());
        }
        return out;
    };
    // A missing key keeps the default size of ShareSource, while an explicit null sets 0 x 0 and
    // so gives an entry without an image.
    if (v.isMember("thumbnail")) {
        if (v["thumbnail"].isNull()) {
            src.thumbWidth = src.thumbHeight = 0;
        } else {
            const std::vector<int> size = numbers(v["thumbnail"], "thumbnail", 2);
            // Zero is allowed and means no thumbnail, even if only one side is zero. The upper
            // limit bounds what an entry allocates: 4096 x 4096 pixels of four bytes are 64 MiB.
            if (size[0] < 0 || size[1] < 0 || size[0] > kMaxThumbSide || size[1] > kMaxThumbSide)
                throw Error{QStringLiteral("field \"thumbnail\" in %1 must lie within 0 x 0 and %2 x %2")
                                .arg(QString::fromStdString(where))
                                .arg(kMaxThumbSide)};
            src.thumbWidth = size[0];
            src.thumbHeight = size[1];
        }
    }
    if (window && v.isMember("rect")) {
        const std::vector<int> r = numbers(v["rect"], "rect", 4);
        // Only the size is checked; x and y may be negative, as for a window on a screen left of
        // or above the main one.
        if (r[2] <= 0 || r[3] <= 0)
            throw Error{QStringLiteral("field \"rect\" in %1 needs a positive size").arg(QString::fromStdString(where))};
        // Keyed by the window id, so of two windows with the same id the later rectangle wins.
        state.windowRects[src.window] = QRect(r[0], r[1], r[2], r[3]);
    }
    return src;
}

void parseShareSources(const Json::Value& v, SimState& state)
{
    using namespace scenario;
    const Json::Value& obj = v;
    checkKeys(obj, "shareSources", {"displays", "windows"});
    if (obj.isMember("displays")) {
        const Json::Value& list = array(obj, "displays", "shareSources");
        std::vector<ZelSim::ShareSource> displays;
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            displays.push_back(parseSource(list[i], at("shareSources.displays", i), false, state));
        // Assigned only once the whole list was parsed, so an error in one display leaves the
        // earlier list in place. A key that is missing leaves its list alone, whereas an empty
        // list replaces it.
        state.shareDisplays = std::move(displays);
    }
    if (obj.isMember("windows")) {
        const Json::Value& list = array(obj, "windows", "shareSources");
        std::vector<ZelSim::ShareSource> windows;
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            windows.push_back(parseSource(list[i], at("shareSources.windows", i), true, state));
        state.shareWindows = std::move(windows);
    }
}

} // namespace

namespace ZelSimInternal {
void registerShareSourceSections() { scenario::registerSection({"shareSources", parseShareSources, 0}); }
} // namespace ZelSimInternal

IZelShareSourceCollection* CZelRTCHelper::GetDisplaySourceCollection()
{
    // A scripted failure gives an empty collection, not null, so callers can ask for the count
    // without a check.
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::GetDisplaySourceCollection"))))
        return renewCollection(0, {});
    const std::optional<std::vector<ZelSim::ShareSource>> scripted =
        service().withState([](SimState& s) { return s.shareDisplays; });
    // Unset and empty differ: without a "displays" key the machine's screens are offered, with an
    // empty list there are no displays at all.
    return renewCollection(0, scripted ? *scripted : machineScreens());
}

IZelShareSourceCollection* CZelRTCHelper::GetWindowSourceCollection()
{
    if (failed(journalAndCheck(QStringLiteral("CZelRTCHelper::GetWindowSourceCollection"))))
        return renewCollection(1, {});
    // Windows have no fallback to the machine: what the scenario lists is all there is.
    return renewCollection(1, service().withState([](SimState& s) { return s.shareWindows; }));
}

int CZelSignalHelper::RequestpermissionShareWindow()
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::RequestpermissionShareWindow"));
    if (failed(sw))
        return *sw.result;
    // Set before the request is queued, so the holder already names the local member when the
    // answer arrives. A scripted failure returns above and leaves the holder as it was.
    holdLocally(m_stShareWindowCustomer);
    // The kinds are 1 for the screen, 2 for a window and 3 for the whiteboard. The 0 returned
    // below only says that the request went out, not that it was granted.
    service().submit(sw, [](SimState& s) { flowShareRequest(s, 2); });
    return 0;
}

int CZelSignalHelper::RequestpermissionShareBroad()
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::RequestpermissionShareBroad"));
    if (failed(sw))
        return *sw.result;
    holdLocally(m_stShareBoardCustomer);
    service().submit(sw, [](SimState& s) { flowShareRequest(s, 3); });
    return 0;
}

int CZelSignalHelper::CloseCurrentRemoteShare()
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::CloseCurrentRemoteShare"));
    if (failed(sw))
        return *sw.result;
    // The rights are checked inside the queued flow, so the caller gets 0 even when the local
    // member may not end a share; the log line is then the only trace.
    service().submit(sw, [](SimState& s) {
        SimMember* self = s.meeting.local();
        if (!self || !self->isHostOrAdmin()) {
            qInfo() << "[SDK]CloseCurrentRemoteShare: only a host or an administrator ends another's share";
            return;
        }
        // Ends the first matching share and returns. The local member's own share is skipped, and
        // so is a share of any kind but screen (1) or window (2).
        for (SimMember& m : s.meeting.members) {
            if (m.local || (m.share != 1 && m.share != 2))
                continue;
            // The signalling forgets the sharer before the broadcast arrives.
            const bool screen = m.share == 1;
            const CCustomerInfo sharer = m.customer;
            // Runs later on the thread of CGlobal's instance, so the sharer is captured by value
            // rather than as a reference into the state. The comparison keeps a holder that has
            // meanwhile passed to somebody else.
            QMetaObject::invokeMethod(
                &CGlobal::Instance(),
                [screen, sharer] {
                    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
                    CCustomerInfo& holder = screen ? signal->m_stShareScreenCustomer : signal->m_stShareWindowCustomer;
                    if (sameCustomer(holder, sharer))
                        holder = CCustomerInfo{};
                },
                Qt::QueuedConnection);
            broadcast(screen ? WM_ADMIN_CLOSE_SHARESCREEN_BROADCAST : WM_ADMIN_CLOSE_SHAREWINDOW_BROADCAST)
                .from(self->customer)
                .to(m.customer)
                .post();
            return;
        }
        qInfo() << "[SDK]CloseCurrentRemoteShare: nobody else shares a screen or a window";
    });
    return 0;
}

namespace ZelSim {

int liveShareSourceEntries() { return s_liveEntries.load(); }

// Returns false for an id it does not handle, before anything is changed or posted. An empty
// acting or target user means the record carries no such customer.
bool postShareBroadcast(int id, const std::string& acting, const std::string& target, int lParam)
{
    if (!isShareBroadcast(id) && id != WM_OPEN_SHARE_WATERMARK && id != WM_OPEN_FORBID_SCREENSHOT)
        return false;
    // Widened through the signed type first, so a negative value keeps its sign: -1 sets every bit
    // and reads back as -1.
    const uintptr_t l = static_cast<uintptr_t>(static_cast<intptr_t>(lParam));
    // The signalling's share holders, as the meeting's broadcast leaves them.
    const auto customer = [](const std::string& user) {
        return user.empty() ? CCustomerInfo{} : service().withState([&user](SimState& s) { return customerOf(s, user); });
    };
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // Clears the holder only if it is the given customer, so one member's closing does not wipe
    // another's share. The id check keeps an empty customer from matching an empty or unrelated
    // holder.
    const auto release = [](CCustomerInfo& holder, const CCustomerInfo& who) {
        if (who.customer_id != 0 && sameCustomer(holder, who))
            holder = CCustomerInfo{};
    };
    // Opening overwrites the holder with the acting user, whoever held it. In an administrator's
    // close the sharer is the target, not the one acting, so the target is compared. Other ids
    // leave the holders alone. All this happens before the record is posted, so its receiver finds
    // the holders up to date.
    switch (id) {
    case WM_OPEN_SHARE_SCREEN_BROADCAST: signal->m_stShareScreenCustomer = customer(acting); break;
    case WM_OPEN_SHARE_WINDOW_BROADCAST: signal->m_stShareWindowCustomer = customer(acting); break;
    case WM_CLOSE_SHARE_SCREEN_BROADCAST: release(signal->m_stShareScreenCustomer, customer(acting)); break;
    case WM_CLOSE_SHARE_WINDOW_BROADCAST: release(signal->m_stShareWindowCustomer, customer(acting)); break;
    case WM_CLOSE_SHARE_BOARD_BROADCAST: release(signal->m_stShareBoardCustomer, customer(acting)); break;
    case WM_ADMIN_CLOSE_SHARESCREEN_BROADCAST: release(signal->m_stShareScreenCustomer, customer(target)); break;
    case WM_ADMIN_CLOSE_SHAREWINDOW_BROADCAST: release(signal->m_stShareWindowCustomer, customer(target)); break;
    default: break;
    }
    service().run([id, acting, target, l](SimState& s) {
        // Always a record, with the customers asked for: none is a record
        // without customers.
        Broadcast b(id);
        b.meetingId(s.meeting.meetingId).lParam(l);
        if (!acting.empty())
            b.from(customerOf(s, acting));
        if (!target.empty())
            b.to(customerOf(s, target));
        b.post();
    });
    return true;
}

} // namespace ZelSim
