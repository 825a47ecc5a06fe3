/*
 * Keeps the screen module's tiles, their view order and the registry of live modules, and hands
 * work over to the GUI thread. A caller gets a Module from findModule, changes tiles under its
 * mutex through addTile, eraseTile or touch, and then calls scheduleSync, which queues syncView on
 * the poster. The changed and removed lists gather what the view has to pick up. Releasing a
 * module takes it out of the registry and sets its released flag; queued work holds only weak
 * pointers and drops out once the module is gone.
 */
#include "ScreenModel.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace ZelScreen {

namespace {

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Built on first use, so it does not depend on the order of static initialisation. Access it with
// registryMutex held.
std::map<void*, std::shared_ptr<Module>>& registry()
{
    static std::map<void*, std::shared_ptr<Module>> modules;
    return modules;
}

} // namespace

Module::~Module() = default;

QString shareNoticeText(const ViewState& view)
{
    if (view.localShare == 1)
        return QStringLiteral("您正在共享屏幕");
    if (view.localShare == 2)
        return QStringLiteral("您正在共享窗口");
    // Catches every share type other than 1 and 2, so it has to follow those two tests. The local
    // share also wins over another member's board.
    if (view.localShare != 0)
        return QStringLiteral("您正在共享白板");
    if (!view.whiteboardUser.empty())
        return QStringLiteral("正在共享白板");
    return QString();
}

bool showsPicInPicWindow(const ViewState& view)
{
    if (!view.pip)
        return false;
    const bool bCoveredByShare = view.localShare != 0 && !view.localShareElsewhere;
    const bool bCoveredByBoard = !view.whiteboardUser.empty() && !view.whiteboardElsewhere;
    return view.minimized || bCoveredByShare || bCoveredByBoard;
}

// The first call decides the thread: a QObject belongs to the thread that creates it, and queued
// calls run there.
QObject* guiPoster()
{
    // One for all modules, kept for the process: queued work checks that its
    // module is still there, so no poster has to go with a module.
    static QObject* poster = [] {
        auto* p = new QObject;
        p->setObjectName(QStringLiteral("zelScreenPoster"));
        return p;
    }();
    return poster;
}

// Map nodes do not move, so the pointer survives other adds and erases and ends only when this
// tile is erased.
TileState* Module::findTile(void* p)
{
    const auto it = tiles.find(p);
    return it == tiles.end() ? nullptr : &it->second;
}

TileState* Module::findUser(const std::string& userId)
{
    const auto it = byUser.find(userId);
    return it == byUser.end() ? nullptr : findTile(it->second);
}

OrderKey orderKeyOf(const TileState& t)
{
    // The order of the tests matters: a share tile ranks 0 even if it is also marked self.
    const int rank = t.isShare() ? 0 : t.self ? 1 : t.isUnjoined() ? 3 : 2;
    // The handle comes last as a tie-breaker. Handles are unique in tiles, so no two tiles share a
    // key and a search finds exactly one.
    return {rank, t.joinTime, t.added, t.handle};
}

namespace {
using OrderEntry = std::pair<OrderKey, TileState*>;
bool keyBefore(const OrderEntry& e, const OrderKey& k) { return e.first < k; }

void orderInsert(std::vector<OrderEntry>& order, const OrderKey& key, TileState* tile)
{
    order.insert(std::lower_bound(order.begin(), order.end(), key, keyBefore), {key, tile});
}

// The key must be the one the tile was inserted under; any other finds no equal entry and erases
// nothing.
void orderErase(std::vector<OrderEntry>& order, const OrderKey& key)
{
    const auto it = std::lower_bound(order.begin(), order.end(), key, keyBefore);
    if (it != order.end() && !(key < it->first))
        order.erase(it);
}
} // namespace

int Module::indexOf(const TileState& tile) const
{
    // The key is computed from the tile's present fields, so a tile changed without touch may not
    // be found and gives -1.
    const OrderKey key = orderKeyOf(tile);
    const auto it = std::lower_bound(order.begin(), order.end(), key, keyBefore);
    return it != order.end() && it->second == &tile ? int(it - order.begin()) : -1;
}

TileState* Module::addTile(TileState tile)
{
    // A handle already in use is refused as well as a user who already has a tile.
    if (byUser.count(tile.userId) || tiles.count(tile.handle))
        return nullptr;
    void* p = tile.handle;
    TileState& added = tiles.emplace(p, std::move(tile)).first->second;
    // Resets to stale, so a touch before the next sync does not list the handle in changed a
    // second time.
    added.shown = TileState::Shown();
    byUser.emplace(added.userId, p);
    orderInsert(order, orderKeyOf(added), &added);
    changed.push_back(p);
    if (added.allLook || added.lockLook)
        looked.insert(p);
    return &added;
}

bool Module::eraseTile(void* p)
{
    const auto it = tiles.find(p);
    if (it == tiles.end())
        return false;
    // Has to precede tiles.erase: the key is computed from the tile, and order holds a pointer to
    // it.
    orderErase(order, orderKeyOf(it->second));
    looked.erase(p);
    const auto user = byUser.find(it->second.userId);
    if (user != byUser.end() && user->second == p)
        byUser.erase(user);
    tiles.erase(it);
    // The handle may still be in changed too, so entries there need a lookup through findTile
    // before use.
    removed.push_back(p);
    return true;
}

void Module::touch(TileState& tile, const OrderKey& before)
{
    if (!tile.shown.stale)
        changed.push_back(tile.handle);
    tile.shown.stale = true;
    if (tile.allLook || tile.lockLook)
        looked.insert(tile.handle);
    else
        looked.erase(tile.handle);
    // The entry moves only when the key differs. A new name leaves it in place, while a new
    // joinTime takes it out under the old key and inserts it under the new one.
    const OrderKey now = orderKeyOf(tile);
    if (now != before) {
        orderErase(order, before);
        orderInsert(order, now, &tile);
    }
}

void Module::scheduleSync()
{
    // The exchange comes last, so a call that queues nothing does not set the flag. While it is
    // set, further calls return here, and a burst of changes costs one sync.
    if (released || !poster || syncQueued.exchange(true))
        return;
    std::weak_ptr<Module> weak = weak_from_this();
    QMetaObject::invokeMethod(poster, [weak] {
        if (const std::shared_ptr<Module> module = weak.lock())
            syncView(*module);
    }, Qt::QueuedConnection);
}

void Module::scheduleRepaint()
{
    // Has a flag of its own, so a pending sync does not hold back a repaint.
    if (released || !poster || repaintQueued.exchange(true))
        return;
    std::weak_ptr<Module> weak = weak_from_this();
    QMetaObject::invokeMethod(poster, [weak] {
        if (const std::shared_ptr<Module> module = weak.lock())
            repaintFrames(*module);
    }, Qt::QueuedConnection);
}

void Module::post(unsigned int id, unsigned long kind, void* record)
{
    // The callback is taken now, so replacing it later does not affect messages already queued.
    const ZELScreenMsgCallback cb = callback;
    if (!cb || !poster || released)
        return;
    // released is tested again on delivery, because the module can be released while the message
    // waits. The record travels as a bare address and is neither copied nor owned here.
    std::weak_ptr<Module> weak = weak_from_this();
    QMetaObject::invokeMethod(poster, [weak, cb, id, kind, record] {
        const std::shared_ptr<Module> module = weak.lock();
        if (module && !module->released)
            cb(id, kind, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record)));
    }, Qt::QueuedConnection);
}

std::shared_ptr<Module> findModule(void* h)
{
    if (!h)
        return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto it = registry().find(h);
    // The returned pointer shares ownership, so the module outlives a concurrent unregisterModule
    // for as long as the caller holds it.
    return it == registry().end() ? nullptr : it->second;
}

void registerModule(const std::shared_ptr<Module>& module)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // The key is the address of the module's own handle member, which is fixed for the module's
    // lifetime.
    registry()[&module->handle] = module;
}

std::shared_ptr<Module> unregisterModule(void* h)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto it = registry().find(h);
    if (it == registry().end())
        return nullptr;
    // Moved out before the erase, so the last reference cannot be dropped, and the module
    // destroyed, under the registry lock.
    std::shared_ptr<Module> module = std::move(it->second);
    registry().erase(it);
    module->released = true;
    return module;
}

std::vector<std::shared_ptr<Module>> takeAllModules()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<std::shared_ptr<Module>> out;
    for (auto& entry : registry()) {
        entry.second->released = true;
        // Leaves null pointers in the map until the clear below; the lock held throughout keeps
        // findModule from seeing them.
        out.push_back(std::move(entry.second));
    }
    registry().clear();
    return out;
}

} // namespace ZelScreen
