#pragma once
// The screen module's state, shared by the calls (any thread), the render
// thread (frames) and the view (GUI thread). One Module per ZELScreen_Init.
// Its mutex is held only to read or change the state, never while calling
// the client or touching widgets.

#include "ZELScreenMod2.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ZelScreen {

// A copy of one I420 picture.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> data;
    uint64_t sequence = 0;
};

// What the view needs of one tile.
struct TileState {
    void* handle = nullptr;
    void* record = nullptr;
    std::string userId;
    std::string openId;
    QString name;
    long long joinTime = 0;
    int faceColor = 0;
    int status = 1;
    uint64_t added = 0;          // order of the adds
    bool self = false;
    int role = 3;
    bool muted = false;
    bool hasMic = true;
    bool preview = false;        // video shown, else the avatar
    int volume = 0;
    bool morePressed = false;    // its menu is open (until ZELScreen_MoreInHide)
    bool lockLook = false;
    bool allLook = false;
    bool netWeak = false;
    int netLevel = 6;
    QImage head;
    std::shared_ptr<const Frame> frame;

    // What the view last made of this tile (GUI thread, mutex held): only
    // tiles changed since, or placed differently, are handed to their widgets.
    struct Shown {
        bool stale = true;     // changed since the view last took it
        bool placed = false;   // had a place on the page shown
        QRect rect;
        bool big = false;
        bool main = false;
        bool voice = false;
        // What the module last reported of it (17/18, 2/3/4).
        bool reportedVisible = true;
        int reportedQuality = -1;
        uint64_t sync = 0;     // the last sync that looked at it
    } shown;

    bool isShare() const { return userId.rfind("sharescreen_", 0) == 0; }
    bool isUnjoined() const { return userId.rfind("unjoined_", 0) == 0; }
};

// Where a tile stands in the view: shares, the local user, the others by
// join time, absent contacts last; then in the order they were added.
struct OrderKey {
    int rank = 2;
    long long joinTime = 0;
    uint64_t added = 0;
    void* handle = nullptr;

    bool operator<(const OrderKey& o) const
    {
        return std::tie(rank, joinTime, added, handle) < std::tie(o.rank, o.joinTime, o.added, o.handle);
    }
    bool operator!=(const OrderKey& o) const { return o < *this || *this < o; }
};
OrderKey orderKeyOf(const TileState& tile);

// The widgets of a module's view (ScreenView.cpp; GUI thread only).
struct ViewCache;

// Module-wide view state.
struct ViewState {
    int mode = 1;
    int modeBeforeFullScreen = 1;
    void* fullScreenTile = nullptr;
    void* manualFocus = nullptr;   // the tile the user made large
    std::string focusUser;         // ZELScreen_FocusByUserID
    std::string voiceUser;         // voice activation
    QString speakers;
    bool subtitle = false;
    // The local speaker's latest recognised sentence (ZELScreen_AddSentence).
    int sentenceId = 0;
    int sentenceColor = 0;
    QString sentenceName;
    QString sentenceText;
    QString watermark;
    bool watermarkPrivate = false;
    bool sharePaused = false;
    int localShare = 0;            // 0 none, else the share type
    bool localShareElsewhere = false;   // shown on the other screen of a dual layout
    std::string whiteboardUser;
    bool whiteboardElsewhere = false;   // the board is on the other screen
    bool pip = false;              // picture in picture on (ZELScreen_ShowPicInPic)
    bool minimized = false;
    bool newSkin = false;
    bool joinFinished = false;
    int page = 0;
};

class Module : public std::enable_shared_from_this<Module> {
public:
    Module() = default;
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    ZELScreenHandle handle{this, nullptr};
    ZELScreenMsgCallback callback = nullptr;

    std::mutex mutex;   // guards tiles, their indexes and view
    // Changed through addTile and eraseTile, which keep the indexes below.
    std::map<void*, TileState> tiles;
    ViewState view;
    // The tiles in view order, sorted by key: a tile's place is found by
    // search, the n-th tile at once, so the view lays out only its page.
    std::vector<std::pair<OrderKey, TileState*>> order;
    std::unordered_map<std::string, void*> byUser;    // user id to play handle
    std::vector<void*> removed;                       // erased since the view last followed
    std::vector<void*> changed;                       // made stale since the view last followed
    std::set<void*> looked;                           // tiles with allLook or lockLook

    // Mutex held: the place of a tile in order, or -1.
    int indexOf(const TileState& tile) const;

    // Mutex held. A tile whose user has one already is not added (null).
    TileState* addTile(TileState tile);
    bool eraseTile(void* p);
    // A tile changed: the view takes it at its next sync. before: its order
    // key ahead of the change, which may have moved it.
    void touch(TileState& tile, const OrderKey& before);
    void touch(TileState& tile) { touch(tile, orderKeyOf(tile)); }

    // GUI thread only.
    QPointer<QDlgMain> dlg;
    QPointer<QWidget> pip;
    std::shared_ptr<ViewCache> viewCache;
    // The GUI thread's object queued work goes through (guiPoster()).
    QObject* poster = nullptr;

    TileState* findTile(void* p);                         // mutex held
    TileState* findUser(const std::string& userId);       // mutex held

    // Any thread: the view follows the state soon, on the GUI thread (coalesced).
    void scheduleSync();
    // Any thread: the tiles with new frames are repainted soon (coalesced).
    void scheduleRepaint();
    // The message callback, queued on the GUI thread; dropped once the module is released.
    void post(unsigned int id, unsigned long kind, void* record);

    // An extended screen (ZELScreenExt_Init): one person over the whole window.
    bool extended = false;

    std::atomic<bool> released{false};
    std::atomic<bool> syncQueued{false};
    std::atomic<bool> repaintQueued{false};
    std::atomic<uint64_t> frames{0};
    std::atomic<int> dropped[8] = {};   // frames dropped, per reason
};

// The share notice over the tiles for the view state: the local share, or
// another member's whiteboard; empty for none.
QString shareNoticeText(const ViewState& view);
// The small picture-in-picture window shows while picture in picture is on
// and the room is out of sight: minimised, or covered by a share or a
// whiteboard on its own screen.
bool showsPicInPicWindow(const ViewState& view);

// Made on the GUI thread by the first ZELScreen_Init, kept for the process.
QObject* guiPoster();

// Registered modules by handle; unknown handles find nothing (no dereference).
std::shared_ptr<Module> findModule(void* h);
void registerModule(const std::shared_ptr<Module>& module);
std::shared_ptr<Module> unregisterModule(void* h);
std::vector<std::shared_ptr<Module>> takeAllModules();

// GUI thread: the view of the module follows its state.
void syncView(Module& module);
void repaintFrames(Module& module);
void destroyView(Module& module);

// Short name of an avatar: digits keep the last two, CJK names the last two
// characters, others the first two.
QString shortNameOf(const QString& name);

// Converts an I420 frame to an image of the size it is shown (GUI thread,
// when painting): every shown pixel takes the frame's nearest one, as an
// unsmoothed scale would, so a frame shown at half size costs a quarter of
// a full conversion. An empty size converts at the frame's own size.
QImage toImage(const Frame& frame, QSize shown = QSize());

} // namespace ZelScreen
