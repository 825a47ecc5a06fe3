// The screen module's functions: each changes the module's state at once
// (any thread) and lets the view follow on the GUI thread.
#include "ZELScreenMod2.h"

#include "Singleton.h"
#include "screen/ScreenModel.h"
#include "sim/Calls.h"
#include "ZelSim.h"

#include <QApplication>
#include <QDebug>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <cstring>

using namespace ZelSimInternal;
using ZelScreen::Module;
using ZelScreen::TileState;
using ZelScreen::ViewState;

namespace {

// Both limits are inclusive and checked side by side, so 3840 x 2160 passes while an upright 2160
// x 3840 is refused for its height. The largest copy is therefore 3840 * 2160 * 3 / 2 = 12441600
// bytes.
constexpr int kMaxFrameWidth = 3840;
constexpr int kMaxFrameHeight = 2160;
// Bounds a head image to 1024 * 1024 * 4 bytes, 4 MiB, and keeps the bytes-per-line product in
// headImage well inside an int.
constexpr int kMaxHeadSide = 1024;

// Null gives an empty string, so the entry points can journal and store optional texts without
// checking each one.
QString text(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }
// Constructing a std::string from a null pointer is undefined, hence the test.
std::string str(const char* utf8) { return utf8 ? std::string(utf8) : std::string(); }

bool onGuiThread()
{
    // The cast gives null when there is no application object or it is not a QApplication, in
    // which case no widget may be made. It has to come first, because the second half dereferences
    // the instance.
    return qobject_cast<QApplication*>(QCoreApplication::instance())
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Frames come many times a second: drops are logged the first time and then
// once per thousand, per view and reason (unknown views: per reset).
enum Drop { NoPicture, BadSize, OddSize, Short, UnknownTile, UnknownView, DropKinds };
// Indexed by Drop, so the texts must keep the order of the enum. A reason added without its text
// would leave a null entry here.
const char* const kDropReasons[DropKinds] = {"no picture", "no or huge size", "odd size", "shorter than its size",
                                             "unknown play handle", "unknown screen handle"};
// A frame with an unknown handle has no module whose counters could take it, so these drops share
// one counter for the process.
std::atomic<int> s_unknownViewDrops{0};
// Frames the extended screens took (ZelSim::extendedScreenFrames), per reset.
std::atomic<uint64_t> s_extFramesShown{0};

void logDropped(Drop why, std::atomic<int>& counter)
{
    // The old value decides: the first drop has n = 0 and logs "1 so far", the next line comes at
    // n = 1000 and reads "1001 so far". As the counter is atomic, two threads dropping at once get
    // different numbers.
    const int n = counter++;
    if (n % 1000 == 0)
        qWarning().noquote() << QStringLiteral("[SDK]ZELScreen_PlayFrame dropped a frame: %1 (%2 so far)")
                                    .arg(QLatin1String(kDropReasons[why]))
                                    .arg(n + 1);
}

// The module of h, or null: a null h has no view; an unknown one is logged.
std::shared_ptr<Module> moduleOf(void* h, const char* call)
{
    if (!h)
        return nullptr;
    // The shared pointer keeps the module alive for the caller even if another thread releases the
    // handle meanwhile.
    std::shared_ptr<Module> module = ZelScreen::findModule(h);
    if (!module)
        qWarning().noquote() << QStringLiteral("[SDK]%1: unknown screen handle, ignored").arg(QLatin1String(call));
    return module;
}

// Sets a field of a tile; true when its value changed.
template <typename T, typename U> bool assign(T& field, U&& value)
{
    // Compared before it is stored, so a caller can tell a repeated value from a new one and spare
    // the view a sync.
    if (field == value)
        return false;
    field = std::forward<U>(value);
    return true;
}

// Changes one tile of the module under its lock and lets the view follow;
// a change that leaves the tile as it was (false) costs the view nothing.
template <typename F> void withTile(void* h, void* p, const char* call, F&& change)
{
    const std::shared_ptr<Module> module = moduleOf(h, call);
    if (!module)
        return;
    {
        // The block ends the lock before scheduleSync runs. The change itself runs with the mutex
        // held, and as std::mutex is not recursive, it must not call anything that locks the
        // module again.
        std::lock_guard<std::mutex> lock(module->mutex);
        // Looked up only under the lock, since another thread may erase the tile, and the pointer
        // is good only while the lock is held.
        TileState* tile = module->findTile(p);
        if (!tile) {
            qWarning().noquote() << QStringLiteral("[SDK]%1: unknown play handle, ignored").arg(QLatin1String(call));
            return;
        }
        // Taken before the change, because afterwards the tile no longer holds its old key, and
        // touch is given it along with the changed tile.
        const ZelScreen::OrderKey before = ZelScreen::orderKeyOf(*tile);
        // Returning here leaves the whole function, so neither touch nor scheduleSync runs for a
        // value that was there already.
        if (!change(*tile, module->view))
            return;
        module->touch(*tile, before);
    }
    module->scheduleSync();
}

// Like withTile, but for state of the whole module. The change returns nothing, so a sync is
// scheduled on every call with a known handle, even if the value stays the same. A change that
// alters tiles has to touch them itself, as LockLook and AllLook do.
template <typename F> void withView(void* h, const char* call, F&& change)
{
    const std::shared_ptr<Module> module = moduleOf(h, call);
    if (!module)
        return;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        change(*module);
    }
    module->scheduleSync();
}

QImage headImage(const unsigned char* argb, int width, int height, const char* call)
{
    // A missing or empty picture yields a null image, which the callers store. Passing null pixels
    // is thus the way to take a head image off a tile.
    if (!argb || width <= 0 || height <= 0)
        return QImage();
    // A refused image also comes back as null, so the tile loses its former head instead of
    // keeping it.
    if (width > kMaxHeadSide || height > kMaxHeadSide) {
        qWarning().noquote() << QStringLiteral("[SDK]%1: image of %2 x %3 refused").arg(QLatin1String(call)).arg(width).arg(height);
        return QImage();
    }
    // QImage only wraps a buffer given to it; copy() makes a deep copy, so the caller may free or
    // reuse its pixels once the call returns. Rows are taken as packed, 4 bytes a pixel without
    // padding.
    return QImage(argb, width, height, width * 4, QImage::Format_ARGB32).copy();
}

bool s_resetHooked = false;   // guarded by the singleton lock

// A reset of the stand-in ends every view still open.
void hookReset()
{
    QMutexLocker lock(&singletonMutex());
    // Every Init comes through here, but one callback is enough for all modules, since it takes
    // whatever is registered when it runs.
    if (s_resetHooked)
        return;
    s_resetHooked = true;
    onReset([] {
        for (const std::shared_ptr<Module>& module : ZelScreen::takeAllModules())
            ZelScreen::destroyView(*module);
        // Cleared so that the next Init after a reset hooks the callback again.
        s_resetHooked = false;
        s_unknownViewDrops = 0;
        s_extFramesShown = 0;
    });
}

// Play handles: distinct in the process, never dereferenced.
void* nextPlayHandle()
{
    // The first handle is 0x1000, the next 0x1010. Starting above zero keeps them apart from null,
    // which ZELScreen_AddPerson returns for a refusal, and the atomic step keeps them distinct
    // across threads.
    static std::atomic<uintptr_t> s_next{0x1000};
    return reinterpret_cast<void*>(s_next.fetch_add(0x10));
}


// A copy of a frame fit to draw, or null (the drop logged): the copy is made
// before the module's lock, which then only swaps it in.
std::shared_ptr<ZelScreen::Frame> checkedCopy(Module& module, const ZelCloudRTCVideoFrame* frame)
{
    if (!frame || !frame->data) {
        logDropped(NoPicture, module.dropped[NoPicture]);
        return nullptr;
    }
    const int w = frame->width;
    const int hgt = frame->height;
    // Tested before any arithmetic, so negative sizes never reach the conversion to size_t below,
    // where they would turn into huge ones.
    if (w <= 0 || hgt <= 0 || w > kMaxFrameWidth || hgt > kMaxFrameHeight) {
        logDropped(BadSize, module.dropped[BadSize]);
        return nullptr;
    }
    // The layout takes 3 / 2 bytes a pixel, which comes out whole for even sides: 640 x 360 needs
    // 345600 bytes, while 3 x 3 would need 13.5.
    if (w % 2 || hgt % 2) {
        logDropped(OddSize, module.dropped[OddSize]);
        return nullptr;
    }
    // Widened to size_t before multiplying, so the product is not computed in int.
    const size_t needed = size_t(w) * size_t(hgt) * 3 / 2;
    // A buffer longer than needed is accepted; the bytes past the picture are not copied.
    if (frame->length < needed) {
        logDropped(Short, module.dropped[Short]);
        return nullptr;
    }
    auto copy = std::make_shared<ZelScreen::Frame>();
    copy->width = w;
    copy->height = hgt;
    copy->data.assign(frame->data, frame->data + needed);
    // Numbered per module across its tiles. The number is used up even if the caller then finds no
    // tile for the frame, so a tile's sequence can have gaps.
    copy->sequence = ++module.frames;
    return copy;
}

} // namespace

using namespace ZelSimInternal;

void gInitScreenLibrary(const char* userDataPathUtf8)
{
    // There is nothing to set up: the path is journalled and not used further.
    journalOnly(QStringLiteral("gInitScreenLibrary"), {text(userDataPathUtf8)});
}

void* ZELScreen_Init(QWidget* host, const char* userDataPathUtf8, ZELScreenMsgCallback callback)
{
    // Journalled before the arguments are judged, so a call with a null host leaves its entry too.
    // A failure result ends the call before any widget exists.
    if (failed(journalAndCheck(QStringLiteral("ZELScreen_Init"), {host != nullptr, text(userDataPathUtf8), callback != nullptr})))
        return nullptr;
    // Widgets may only be created on the GUI thread, so unlike the setters this call cannot be
    // passed on from another thread.
    if (!host || !onGuiThread()) {
        qWarning() << "[SDK]ZELScreen_Init needs a host widget and the GUI thread";
        return nullptr;
    }
    auto module = std::make_shared<Module>();
    module->callback = callback;
    // The object whose thread runs queued work: a release or a move asked for on another thread is
    // posted to it.
    module->poster = ZelScreen::guiPoster();
    auto* dlg = new QDlgMain(host);
    dlg->setGeometry(host->rect());
    dlg->show();
    module->dlg = dlg;
    module->handle.pDlgMain = dlg;
    // Made without a parent, so it is a window of its own and does not go with the host. It stays
    // hidden here; ZELScreen_ShowPicInPic sets the flag that asks for it.
    auto* pip = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    pip->setObjectName(QStringLiteral("zelScreenPicInPic"));
    pip->resize(320, 180);
    module->pip = pip;
    // Registered before the reset hook is set, so a reset finds this module among those to end.
    ZelScreen::registerModule(module);
    hookReset();
    // Already on the GUI thread, so the view is built directly and is in place when the caller
    // gets the handle.
    ZelScreen::syncView(*module);
    // The handle is a member of the module, so its address is valid only as long as the module
    // lives. The other calls pass this address to findModule.
    return &module->handle;
}

namespace {
// Ends the module of h: its widgets go at once on the GUI thread, else soon.
void releaseModule(void* h, const char* call)
{
    // Taken out of the registry first, so calls that look the handle up from now on find nothing,
    // and a second release ends in the log line below.
    std::shared_ptr<Module> module = ZelScreen::unregisterModule(h);
    if (!module) {
        if (h)
            qWarning().noquote() << QStringLiteral("[SDK]%1: unknown screen handle, ignored").arg(QLatin1String(call));
        return;
    }
    // On this thread the widgets are gone when the call returns, which matters to a caller about
    // to delete the host.
    if (onGuiThread()) {
        ZelScreen::destroyView(*module);
        return;
    }
    QObject* poster = module->poster;
    // The lambda holds the module by shared pointer, since the registry no longer does; without
    // that it could be gone before the queued call runs.
    QMetaObject::invokeMethod(poster, [module]() mutable {
        ZelScreen::destroyView(*module);
        // Drops this reference right after the widgets, on the GUI thread, instead of whenever Qt
        // discards the functor. This is why the lambda is mutable.
        module.reset();
    }, Qt::QueuedConnection);
}
// Places the module's window on the GUI thread; nothing once it is released.
void moveModuleWindow(const std::shared_ptr<Module>& module, const QRect& rect)
{
    if (!module || !module->poster)
        return;
    // A weak pointer, so a move waiting in the queue does not prolong the module's life.
    std::weak_ptr<Module> weak = module;
    // Called on the GUI thread the window has its new place on return; from another thread the
    // move waits in the queue, and the checks inside catch a release that came first.
    QMetaObject::invokeMethod(module->poster, [weak, rect] {
        const std::shared_ptr<Module> m = weak.lock();
        if (m && !m->released && m->dlg)
            m->dlg->setGeometry(rect);
    }, onGuiThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

} // namespace

void ZELScreen_Release(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_Release"), {h != nullptr});
    releaseModule(h, "ZELScreen_Release");
}

void ZELScreen_MoveWindow(void* h, const QRect& rect, int flag)
{
    journalOnly(QStringLiteral("ZELScreen_MoveWindow"), {h != nullptr, rect, flag});
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_MoveWindow");
    // The flag is journalled only and has no part in the placing. An unknown or null handle
    // arrives here as a null module, which is ignored.
    moveModuleWindow(module, rect);
}

void ZELScreen_SetIsNewSkin(void* h, bool bNewSkin)
{
    journalOnly(QStringLiteral("ZELScreen_SetIsNewSkin"), {h != nullptr, bNewSkin});
    withView(h, "ZELScreen_SetIsNewSkin", [bNewSkin](Module& m) { m.view.newSkin = bNewSkin; });
}

void* ZELScreen_AddPerson(void* h, const char* userIdUtf8, const char* openIdUtf8, const char* nameUtf8,
                          long long joinTime, int faceColor, void* record, int flag)
{
    if (failed(journalAndCheck(QStringLiteral("ZELScreen_AddPerson"),
                               {h != nullptr, text(userIdUtf8), text(openIdUtf8), text(nameUtf8), joinTime, faceColor,
                                record != nullptr, flag})))
        return nullptr;
    // The handle is not null because null would read as a refusal. It belongs to no module, and
    // later calls with the same null h do nothing with it.
    if (!h)
        return nextPlayHandle();   // no view: the tile is not drawn
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_AddPerson");
    if (!module)
        return nullptr;
    const std::string userId = str(userIdUtf8);
    // Other calls find a tile by its user id, as ZELScreen_UpdateNetWeak does, so one without an
    // id could not be reached.
    if (userId.empty()) {
        qWarning() << "[SDK]ZELScreen_AddPerson without a user id, refused";
        return nullptr;
    }
    // Counts tiles over all modules, starting at 1, so a later tile has the higher number even
    // when two share a join time.
    static std::atomic<uint64_t> s_added{0};
    void* p = nextPlayHandle();
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        TileState tile;
        tile.handle = p;
        tile.record = record;
        tile.userId = userId;
        tile.openId = str(openIdUtf8);
        tile.name = text(nameUtf8);
        tile.joinTime = joinTime;
        tile.faceColor = faceColor;
        // The flag goes into the same field that ZELScreen_SetUnjoinedPersonInfo writes later.
        tile.status = flag;
        tile.added = ++s_added;
        // A user has one tile per module. When addTile refuses, the first tile stays as it was and
        // the handle drawn above is simply never used again.
        if (!module->addTile(std::move(tile))) {
            qWarning().noquote() << QStringLiteral("[SDK]ZELScreen_AddPerson: %1 has a tile already, refused")
                                        .arg(QString::fromStdString(userId));
            return nullptr;
        }
    }
    module->scheduleSync();
    return p;
}

void ZELScreen_DelPerson(void* h, void* p)
{
    journalOnly(QStringLiteral("ZELScreen_DelPerson"), {h != nullptr, p != nullptr});
    withView(h, "ZELScreen_DelPerson", [p](Module& m) {
        if (!m.eraseTile(p))
            qWarning() << "[SDK]ZELScreen_DelPerson: unknown play handle, ignored";
        // The view state refers to tiles by handle, so a reference to the erased one must go under
        // the same lock; otherwise the next sync could look for a tile that is no longer there.
        if (m.view.manualFocus == p)
            m.view.manualFocus = nullptr;
        if (m.view.fullScreenTile == p) {
            m.view.fullScreenTile = nullptr;
            m.view.mode = m.view.modeBeforeFullScreen;
        }
    });
}

void ZELScreen_PlayFrame(void* h, void* p, ZelCloudRTCVideoFrame* frame)
{
    static const QString name = QStringLiteral("ZELScreen_PlayFrame");
    countOnly(name);
    journalOnly(name);
    if (!h)
        return;
    // Asks the registry directly and not through moduleOf, which would write a warning for every
    // single frame; logDropped thins them out.
    const std::shared_ptr<Module> module = ZelScreen::findModule(h);
    if (!module) {
        logDropped(UnknownView, s_unknownViewDrops);
        return;
    }
    std::shared_ptr<ZelScreen::Frame> copy = checkedCopy(*module, frame);
    if (!copy)
        return;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        TileState* tile = module->findTile(p);
        if (!tile) {
            logDropped(UnknownTile, module->dropped[UnknownTile]);
            return;
        }
        // Replaces the tile's last frame, painted or not. When frames arrive faster than they are
        // drawn, the older ones are skipped and no queue builds up.
        tile->frame = std::move(copy);
    }
    // A new picture moves no tile, so a repaint is enough and the layout is left alone.
    module->scheduleRepaint();
}

void ZELScreen_SetPersonInfo(void* h, void* p, bool self, int role, const char* nameUtf8)
{
    journalOnly(QStringLiteral("ZELScreen_SetPersonInfo"), {h != nullptr, p != nullptr, self, role, text(nameUtf8)});
    withTile(h, p, "ZELScreen_SetPersonInfo", [&](TileState& t, ViewState&) {
        bool changed = assign(t.self, self);
        // Joined with |= and not ||, which would skip the remaining assignments as soon as one
        // field had changed.
        changed |= assign(t.role, role);
        changed |= assign(t.name, text(nameUtf8));
        return changed;
    });
}

void ZELScreen_SetPersonHeadImg(void* h, void* p, const unsigned char* argb, int width, int height)
{
    journalOnly(QStringLiteral("ZELScreen_SetPersonHeadImg"), {h != nullptr, p != nullptr, argb != nullptr, width, height});
    // Leaves before the image is converted, as its pixels would be copied for nothing.
    if (!h)
        return;
    // Converted ahead of withTile, so the pixel copy does not hold the module's lock.
    const QImage image = headImage(argb, width, height, "ZELScreen_SetPersonHeadImg");
    withTile(h, p, "ZELScreen_SetPersonHeadImg", [&image](TileState& t, ViewState&) {
        t.head = image;   // not compared: that would cost its pixels
        return true;
    });
}

void ZELScreen_SetUnjoinedPersonInfo(void* h, void* p, const char* nameLocal8, int status, const unsigned char* argb,
                                     int width, int height)
{
    // This name comes in the system's local 8-bit encoding, unlike the UTF-8 names of the other
    // calls, so text() would garble anything beyond ASCII.
    const QString name = QString::fromLocal8Bit(nameLocal8 ? nameLocal8 : "");
    journalOnly(QStringLiteral("ZELScreen_SetUnjoinedPersonInfo"),
                {h != nullptr, p != nullptr, name, status, argb != nullptr, width, height});
    if (!h)
        return;
    const QImage image = headImage(argb, width, height, "ZELScreen_SetUnjoinedPersonInfo");
    withTile(h, p, "ZELScreen_SetUnjoinedPersonInfo", [&](TileState& t, ViewState&) {
        t.name = name;
        t.status = status;
        t.head = image;
        return true;
    });
}

void ZELScreen_SetMute(void* h, void* p, bool mute)
{
    journalOnly(QStringLiteral("ZELScreen_SetMute"), {h != nullptr, p != nullptr, mute});
    withTile(h, p, "ZELScreen_SetMute", [mute](TileState& t, ViewState&) { return assign(t.muted, mute); });
}

void ZELScreen_SetHasMic(void* h, void* p, bool hasMic)
{
    journalOnly(QStringLiteral("ZELScreen_SetHasMic"), {h != nullptr, p != nullptr, hasMic});
    withTile(h, p, "ZELScreen_SetHasMic", [hasMic](TileState& t, ViewState&) { return assign(t.hasMic, hasMic); });
}

void ZELScreen_Preview(void* h, void* p, bool show)
{
    journalOnly(QStringLiteral("ZELScreen_Preview"), {h != nullptr, p != nullptr, show});
    withTile(h, p, "ZELScreen_Preview", [show](TileState& t, ViewState&) { return assign(t.preview, show); });
}

void ZELScreen_SetVolume(void* h, void* p, int volume)
{
    static const QString name = QStringLiteral("ZELScreen_SetVolume");
    countOnly(name);
    journalOnly(name, {h != nullptr, p != nullptr, volume});
    withTile(h, p, "ZELScreen_SetVolume", [volume](TileState& t, ViewState&) {
        // Clamped before it is compared: 130 is stored as 100, and a second 130 then counts as no
        // change and costs no sync.
        return assign(t.volume, std::clamp(volume, 0, 100));
    });
}

void ZELScreen_MoreInHide(void* h, void* p)
{
    journalOnly(QStringLiteral("ZELScreen_MoreInHide"), {h != nullptr, p != nullptr});
    // Only takes the pressed mark back. If it is off already, assign reports no change and nothing
    // is scheduled.
    withTile(h, p, "ZELScreen_MoreInHide", [](TileState& t, ViewState&) { return assign(t.morePressed, false); });
}

void ZELScreen_LockLook(void* h, void* p, bool lock)
{
    journalOnly(QStringLiteral("ZELScreen_LockLook"), {h != nullptr, p != nullptr, lock});
    withView(h, "ZELScreen_LockLook", [p, lock](Module& m) {
        // One locked tile at a time.
        for (auto& entry : m.tiles) {
            // With lock false this is false for every tile, so an unlock frees whichever tile is
            // locked, whatever p is. Locking B while A is locked clears A and sets B in the same
            // pass.
            const bool locked = lock && entry.first == p;
            // Only tiles whose mark really flips are touched, usually two at most: the one that
            // loses it and the one that gains it.
            if (entry.second.lockLook != locked) {
                entry.second.lockLook = locked;
                m.touch(entry.second);
            }
        }
        if (lock && !m.findTile(p))
            qWarning() << "[SDK]ZELScreen_LockLook: unknown play handle, ignored";
    });
}

void ZELScreen_AllLook(void* h, void* p, bool on)
{
    journalOnly(QStringLiteral("ZELScreen_AllLook"), {h != nullptr, p != nullptr, on});
    withView(h, "ZELScreen_AllLook", [p, on](Module& m) {
        // With on, the tile of p takes the mark and all others lose it. With off, only p's own
        // mark is cleared, so a late "off" for A does not end the mark B has got since.
        for (auto& entry : m.tiles)
            if ((on || entry.first == p) && entry.second.allLook != (on && entry.first == p)) {
                entry.second.allLook = on && entry.first == p;
                m.touch(entry.second);
            }
        if (!m.findTile(p))
            qWarning() << "[SDK]ZELScreen_AllLook: unknown play handle, ignored";
    });
}

void ZELScreen_UpdateNetWeak(void* h, const char* userIdUtf8, bool weak, int level)
{
    journalOnly(QStringLiteral("ZELScreen_UpdateNetWeak"), {h != nullptr, text(userIdUtf8), weak, level});
    withView(h, "ZELScreen_UpdateNetWeak", [&](Module& m) {
        // An id without a tile is passed over without a log line.
        if (TileState* t = m.findUser(str(userIdUtf8))) {
            t->netWeak = weak;
            // Levels 1 to 6 are kept and anything else becomes 0, so 7 and -1 are both stored as
            // 0.
            t->netLevel = (level >= 1 && level <= 5) || level == 6 ? level : 0;
            m.touch(*t);
        }
    });
}

void ZELScreen_FocusByUserID(void* h, const char* userIdUtf8)
{
    journalOnly(QStringLiteral("ZELScreen_FocusByUserID"), {h != nullptr, text(userIdUtf8)});
    // The id is stored without asking whether it has a tile, so the call may come before
    // ZELScreen_AddPerson. Null is stored as an empty id.
    withView(h, "ZELScreen_FocusByUserID", [&](Module& m) { m.view.focusUser = str(userIdUtf8); });
}

void ZELScreen_SetVoiceActivateByUserID(void* h, const char* userIdUtf8)
{
    journalOnly(QStringLiteral("ZELScreen_SetVoiceActivateByUserID"), {h != nullptr, text(userIdUtf8)});
    withView(h, "ZELScreen_SetVoiceActivateByUserID", [&](Module& m) { m.view.voiceUser = str(userIdUtf8); });
}

void ZELScreen_SetCurSpeakPerson(void* h, const char* textUtf8)
{
    journalOnly(QStringLiteral("ZELScreen_SetCurSpeakPerson"), {h != nullptr, text(textUtf8)});
    withView(h, "ZELScreen_SetCurSpeakPerson", [&](Module& m) { m.view.speakers = text(textUtf8); });
}

// The last flag: the board is shown on the other screen of a dual layout.
void ZELScreen_ShareWhiteBoard(void* h, const char* userIdUtf8, bool open, bool dualExtend)
{
    journalOnly(QStringLiteral("ZELScreen_ShareWhiteBoard"), {h != nullptr, text(userIdUtf8), open, dualExtend});
    withView(h, "ZELScreen_ShareWhiteBoard", [&](Module& m) {
        // A close without a user id closes whichever board is shown.
        if (open) {
            m.view.whiteboardUser = str(userIdUtf8);
            m.view.whiteboardElsewhere = dualExtend;
        } else if (str(userIdUtf8).empty() || m.view.whiteboardUser == str(userIdUtf8)) {
            // The test above lets a close through only without an id or for the board's own user.
            // If A's close arrives after B has opened a board, B's board stays.
            m.view.whiteboardUser.clear();
        }
    });
}

namespace ZelSim {

QString screenShareNotice(void* h)
{
    const std::shared_ptr<Module> module = ZelScreen::findModule(h);
    if (!module)
        return QString();
    // The text is made from live view state, so the lock is held until the string is complete.
    std::lock_guard<std::mutex> lock(module->mutex);
    return ZelScreen::shareNoticeText(module->view);
}

} // namespace ZelSim

int ZELScreen_GetCurMode(void* h)
{
    // Asked on every layout pass: not journalled. A scripted result is the
    // mode, whatever its value, so tests can hand over modes the module
    // never reports.
    const Switch sw = core().switches.get(QStringLiteral("ZELScreen_GetCurMode"));
    // A scripted 0 counts as none and falls through to the module's own mode.
    if (sw.result && *sw.result != 0)
        return *sw.result;
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_GetCurMode");
    // Without a module the answer is 1, the lowest mode that ZELScreen_SetCurMode accepts.
    if (!module)
        return 1;
    std::lock_guard<std::mutex> lock(module->mutex);
    return module->view.mode;
}

bool ZELScreen_SetCurMode(void* h, int mode)
{
    journalOnly(QStringLiteral("ZELScreen_SetCurMode"), {h != nullptr, mode});
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_SetCurMode");
    if (!module)
        return false;
    // A mode out of range is only logged. The host gets no message for it, in contrast to the
    // refusals below.
    if (mode < 1 || mode > 8) {
        qWarning().noquote() << QStringLiteral("[SDK]ZELScreen_SetCurMode: no layout %1, ignored").arg(mode);
        return false;
    }
    // Carries the message out of the locked block; 0 means the change was allowed.
    unsigned refused = 0;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        const auto any = [&module](auto pred) {
            return std::any_of(module->tiles.begin(), module->tiles.end(), [&pred](const auto& e) { return pred(e.second); });
        };
        // The order decides which reason is reported: with an all-look mark and a share both
        // present, the host hears of the all-look.
        if (any([](const TileState& t) { return t.allLook; }))
            refused = ZELSCREEN_MSG_REFUSED_ALLLOOK;
        else if (any([](const TileState& t) { return t.lockLook; }))
            refused = ZELSCREEN_MSG_REFUSED_LOCKED;
        else if (any([](const TileState& t) { return t.isShare(); }))
            refused = ZELSCREEN_MSG_REFUSED_SHARE;
        if (!refused) {
            module->view.mode = mode;
            // Choosing a layout ends full screen, and paging starts over because the old page
            // number belonged to the former layout.
            module->view.fullScreenTile = nullptr;
            module->view.page = 0;
        }
    }
    if (refused) {
        // Posted after the lock is gone, so a receiver that calls back into the module does not
        // meet its mutex still held.
        module->post(refused, (unsigned long)mode, nullptr);
        return false;
    }
    module->scheduleSync();
    // True means the state has changed; the widgets follow with the scheduled sync.
    return true;
}

void ZELScreen_CancelVoiceActivate(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_CancelVoiceActivate"), {h != nullptr});
    withView(h, "ZELScreen_CancelVoiceActivate", [](Module& m) {
        // Both the voice focus and the user's own pick are dropped. The focus set by
        // ZELScreen_FocusByUserID is a separate field and stays.
        m.view.voiceUser.clear();
        m.view.manualFocus = nullptr;
    });
}

bool ZELScreen_IsUserShare(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_IsUserShare"), {h != nullptr});
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_IsUserShare");
    if (!module)
        return false;
    std::lock_guard<std::mutex> lock(module->mutex);
    // Either source is enough: a share started on this side, or a tile that is itself a share.
    return module->view.localShare != 0
           || std::any_of(module->tiles.begin(), module->tiles.end(), [](const auto& e) { return e.second.isShare(); });
}

void ZELScreen_StartLocalShare(void* h, int type, bool flag)
{
    journalOnly(QStringLiteral("ZELScreen_StartLocalShare"), {h != nullptr, type, flag});
    withView(h, "ZELScreen_StartLocalShare", [type, flag](Module& m) {
        // Zero in this field stands for "no share", as ZELScreen_IsUserShare reads it, so a start
        // with type 0 or below is stored as 1.
        m.view.localShare = type > 0 ? type : 1;
        m.view.localShareElsewhere = flag;
    });
}

void ZELScreen_StopLocalShare(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_StopLocalShare"), {h != nullptr});
    // The flag telling where the share was shown is left alone; the next start overwrites it.
    withView(h, "ZELScreen_StopLocalShare", [](Module& m) { m.view.localShare = 0; });
}

void ZELScreen_SetShareWatermark(void* h, const char* textUtf8, bool privateDeployment)
{
    journalOnly(QStringLiteral("ZELScreen_SetShareWatermark"), {h != nullptr, text(textUtf8), privateDeployment});
    withView(h, "ZELScreen_SetShareWatermark", [&](Module& m) {
        m.view.watermark = text(textUtf8);
        m.view.watermarkPrivate = privateDeployment;
    });
}

void ZELScreen_SetSharePaush(void* h, bool pause)
{
    journalOnly(QStringLiteral("ZELScreen_SetSharePaush"), {h != nullptr, pause});
    withView(h, "ZELScreen_SetSharePaush", [pause](Module& m) { m.view.sharePaused = pause; });
}

void ZELScreen_ShowPicInPic(void* h, bool show)
{
    journalOnly(QStringLiteral("ZELScreen_ShowPicInPic"), {h != nullptr, show});
    withView(h, "ZELScreen_ShowPicInPic", [show](Module& m) { m.view.pip = show; });
}

QWidget* ZELScreen_GetPicInPicWidgetPtr(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_GetPicInPicWidgetPtr"), {h != nullptr});
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_GetPicInPicWidgetPtr");
    // A widget pointer is of no use off the GUI thread, so other threads get null.
    if (!module || !onGuiThread())
        return nullptr;
    // The widget still belongs to the module, so callers must not keep the pointer past the
    // release. An extended screen makes no such widget and gives null.
    return module->pip.data();
}

void ZELScreen_SetMeetingRoomMinimized(void* h, bool minimized)
{
    journalOnly(QStringLiteral("ZELScreen_SetMeetingRoomMinimized"), {h != nullptr, minimized});
    withView(h, "ZELScreen_SetMeetingRoomMinimized", [minimized](Module& m) { m.view.minimized = minimized; });
}

void ZELScreen_ReposShareWgtForAnnonate(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_ReposShareWgtForAnnonate"), {h != nullptr});
    const std::shared_ptr<Module> module = moduleOf(h, "ZELScreen_ReposShareWgtForAnnonate");
    if (!module || !module->poster)
        return;
    // The work is queued even when called on the GUI thread, so the signal is never emitted inside
    // this call. The module may be released before it runs, hence the weak pointer.
    std::weak_ptr<Module> weak = module;
    // The share's rectangle is reported anew by the next layout.
    QMetaObject::invokeMethod(module->poster, [weak] {
        const std::shared_ptr<Module> m = weak.lock();
        if (!m || m->released || !m->dlg)
            return;
        for (QObject* o : m->dlg->GetDlgScreenPtr()->children())
            if (o->objectName() == QLatin1String("zelScreenTile") && o->property("userId").toString().startsWith(QLatin1String("sharescreen_"))) {
                // The object name is what marks the child as a tile widget; the cast relies on it,
                // so no other kind of object may carry that name.
                auto* w = static_cast<QWidget*>(o);
                // A hidden tile has no place on the screen worth reporting.
                if (w->isVisible()) {
                    QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
                    emit m->dlg->GetDlgScreenPtr()->sigShareWgtGeometry(global);
                }
            }
    }, Qt::QueuedConnection);
}

void ZELScreen_ChangePrimaryScreen(void* h, bool flag)
{
    journalOnly(QStringLiteral("ZELScreen_ChangePrimaryScreen"), {h != nullptr, flag});
    // The change is empty on purpose of the sync it schedules; the flag is journalled only.
    withView(h, "ZELScreen_ChangePrimaryScreen", [](Module&) {});
}

void ZELScreen_OpenSubtitle(void* h, bool bOpen)
{
    journalOnly(QStringLiteral("ZELScreen_OpenSubtitle"), {h != nullptr, bOpen});
    withView(h, "ZELScreen_OpenSubtitle", [bOpen](Module& m) { m.view.subtitle = bOpen; });
}

void ZELScreen_AddSentence(void* h, int sentenceId, int color, const char* nameUtf8, const char* textUtf8)
{
    journalOnly(QStringLiteral("ZELScreen_AddSentence"),
                {h != nullptr, sentenceId, color, text(nameUtf8), text(textUtf8)});
    withView(h, "ZELScreen_AddSentence", [&](Module& m) {
        // There is room for one sentence: each call replaces the former one, and it is stored even
        // while subtitles are switched off.
        m.view.sentenceId = sentenceId;
        // Colours 0 to 3 are kept, others fall back to 0, so 4 and -1 both give 0.
        m.view.sentenceColor = color < 0 || color > 3 ? 0 : color;
        m.view.sentenceName = text(nameUtf8);
        m.view.sentenceText = text(textUtf8);
    });
}

void ZELScreen_JoinMeetingFinish(void* h)
{
    journalOnly(QStringLiteral("ZELScreen_JoinMeetingFinish"), {h != nullptr});
    withView(h, "ZELScreen_JoinMeetingFinish", [](Module& m) { m.view.joinFinished = true; });
}

void ZELScreen_SetPersonMute(void* h, void* p, bool bMute)
{
    // Goes through enter and touches no tile; the muted mark drawn on a tile is set by
    // ZELScreen_SetMute.
    ZelSimInternal::enter(QStringLiteral("ZELScreen_SetPersonMute"), {h != nullptr, p != nullptr, bMute});
}

// ---- extended screen ---------------------------------------------------------------
// A module of its own with at most one tile, the person shown; the view lays
// it out over the whole window.

namespace {

// The one tile of an extended screen is keyed by its module.
void* personKey(const Module& module) { return const_cast<Module*>(&module); }

// The extended module of x, or null (logged for an unknown x).
std::shared_ptr<Module> extModuleOf(void* x, const char* call)
{
    const std::shared_ptr<Module> module = moduleOf(x, call);
    // A null x ends here without a log line, and an unknown one was logged by moduleOf, so only a
    // handle of the ordinary kind is reported.
    if (module && !module->extended) {
        qWarning().noquote() << QStringLiteral("[SDK]%1: not an extended-screen handle, ignored").arg(QLatin1String(call));
        return nullptr;
    }
    return module;
}

// Changes the person shown, when there is one; as withTile, a change that
// leaves it as it was costs the view nothing.
template <typename F> void withPerson(void* x, const char* call, F&& change)
{
    const std::shared_ptr<Module> module = extModuleOf(x, call);
    if (!module)
        return;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        TileState* tile = module->findTile(personKey(*module));
        // Marks set before the first ZELScreenExt_SetPersonInfo have no tile to go to and are not
        // remembered, so the person has to come first.
        if (!tile)
            return;
        const ZelScreen::OrderKey before = ZelScreen::orderKeyOf(*tile);
        if (!change(*tile))
            return;
        module->touch(*tile, before);
    }
    module->scheduleSync();
}

} // namespace

namespace ZelSim {
quint64 extendedScreenFrames() { return s_extFramesShown.load(); }
} // namespace ZelSim

void* ZELScreenExt_Init(QWidget* window)
{
    if (failed(journalAndCheck(QStringLiteral("ZELScreenExt_Init"), {window != nullptr})))
        return nullptr;
    if (!window || !onGuiThread()) {
        qWarning() << "[SDK]ZELScreenExt_Init needs a window and the GUI thread";
        return nullptr;
    }
    auto module = std::make_shared<Module>();
    // Set before the module is registered, so no other thread can find it while it still passes
    // for an ordinary one.
    module->extended = true;
    module->poster = ZelScreen::guiPoster();
    auto* dlg = new QDlgMain(window);
    dlg->setObjectName(QStringLiteral("zelScreenExtMain"));
    dlg->setGeometry(window->rect());
    dlg->show();
    module->dlg = dlg;
    module->handle.pDlgMain = dlg;
    ZelScreen::registerModule(module);
    hookReset();
    ZelScreen::syncView(*module);
    return &module->handle;
}

void ZELScreenExt_Release(void* x)
{
    journalOnly(QStringLiteral("ZELScreenExt_Release"), {x != nullptr});
    // Checked first, so an ordinary screen's handle is not released through this call. Null goes
    // on to releaseModule, which ignores it quietly.
    if (x && !extModuleOf(x, "ZELScreenExt_Release"))
        return;
    releaseModule(x, "ZELScreenExt_Release");
}

void ZELScreenExt_Move(void* x, const QRect& rect, int flag)
{
    journalOnly(QStringLiteral("ZELScreenExt_Move"), {x != nullptr, rect, flag});
    const std::shared_ptr<Module> module = extModuleOf(x, "ZELScreenExt_Move");
    moveModuleWindow(module, rect);
}

void ZELScreenExt_SetPersonInfo(void* x, void* record, const char* userIdUtf8, bool self, int role, const char* nameUtf8,
                                int faceColor)
{
    journalOnly(QStringLiteral("ZELScreenExt_SetPersonInfo"),
                {x != nullptr, record != nullptr, text(userIdUtf8), self, role, text(nameUtf8), faceColor});
    const std::shared_ptr<Module> module = extModuleOf(x, "ZELScreenExt_SetPersonInfo");
    if (!module)
        return;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        void* key = personKey(*module);
        TileState* tile = module->findTile(key);
        const std::string userId = str(userIdUtf8);
        // Another person: nothing of the last one stays (marks, frame).
        bool changed = false;
        // A new record counts as another person even when the user id is the same.
        if (!tile || tile->userId != userId || tile->record != record) {
            // The old tile has to go before the new one is added: both use the same key, and with
            // the same user id addTile would refuse the second. The lock spans both steps, so no
            // frame can land in between.
            module->eraseTile(key);
            TileState fresh;
            fresh.handle = key;
            fresh.record = record;
            fresh.userId = userId;
            tile = module->addTile(std::move(fresh));
            if (!tile)
                return;
            changed = true;
        }
        // Taken after a possible swap, so it describes the tile that the assignments below change.
        const ZelScreen::OrderKey before = ZelScreen::orderKeyOf(*tile);
        changed |= assign(tile->self, self);
        changed |= assign(tile->role, role);
        changed |= assign(tile->name, text(nameUtf8));
        // Out-of-range values go to the nearest end, so 7 becomes 3, and the clamped value is what
        // gets compared.
        changed |= assign(tile->faceColor, std::clamp(faceColor, 0, 3));
        // The same person as shown: the view has nothing to follow.
        if (!changed)
            return;
        module->touch(*tile, before);
    }
    module->scheduleSync();
}

void ZELScreenExt_SetLockLook(void* x, bool lock)
{
    journalOnly(QStringLiteral("ZELScreenExt_SetLockLook"), {x != nullptr, lock});
    // With a single tile there is no other mark to clear, so unlike ZELScreen_LockLook this sets
    // the one field.
    withPerson(x, "ZELScreenExt_SetLockLook", [lock](TileState& t) { return assign(t.lockLook, lock); });
}

void ZELScreenExt_SetAllLook(void* x, bool on)
{
    journalOnly(QStringLiteral("ZELScreenExt_SetAllLook"), {x != nullptr, on});
    withPerson(x, "ZELScreenExt_SetAllLook", [on](TileState& t) { return assign(t.allLook, on); });
}

void ZELScreenExt_SetMute(void* x, bool mute)
{
    journalOnly(QStringLiteral("ZELScreenExt_SetMute"), {x != nullptr, mute});
    withPerson(x, "ZELScreenExt_SetMute", [mute](TileState& t) { return assign(t.muted, mute); });
}

void ZELScreenExt_Preview(void* x, bool show)
{
    journalOnly(QStringLiteral("ZELScreenExt_Preview"), {x != nullptr, show});
    withPerson(x, "ZELScreenExt_Preview", [show](TileState& t) { return assign(t.preview, show); });
}

void ZELScreenExt_PlayFrame(void* x, ZelCloudRTCVideoFrame* frame)
{
    static const QString name = QStringLiteral("ZELScreenExt_PlayFrame");
    countOnly(name);
    journalOnly(name);
    if (!x)
        return;
    const std::shared_ptr<Module> module = ZelScreen::findModule(x);
    // A handle of an ordinary screen counts as unknown here, since its tiles are not keyed by the
    // module.
    if (!module || !module->extended) {
        logDropped(UnknownView, s_unknownViewDrops);
        return;
    }
    std::shared_ptr<ZelScreen::Frame> copy = checkedCopy(*module, frame);
    if (!copy)
        return;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        TileState* tile = module->findTile(personKey(*module));
        // Frames that arrive before ZELScreenExt_SetPersonInfo end here and are counted as drops.
        if (!tile) {
            logDropped(UnknownTile, module->dropped[UnknownTile]);
            return;
        }
        tile->frame = std::move(copy);
    }
    // Counted only once the frame sits in the tile, so refused frames do not show up in the total.
    // Relaxed order is enough, as no other data is read on the strength of this number.
    s_extFramesShown.fetch_add(1, std::memory_order_relaxed);
    module->scheduleRepaint();
}
