// The stand-in whiteboard kit: the kit object, its configuration model, the
// delegate's defaults and the notification centre, and what the first
// generation (WhiteboardKitV1.cpp) shares with it: reports and the screen
// picture. The drawing itself is in WhiteboardCanvas.cpp, the test controls
// in sim/ZelSimWhiteboard.cpp.
#include "LumoWBSDK.h"

#include "WhiteboardCanvas.h"
#include "ZelSim.h"
#include "WhiteboardRun.h"
#include "sim/Calls.h"
#include "sim/SimCore.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

#include <algorithm>

using namespace ZelSimInternal;

// Puts the second generation's kit object in front of a Canvas: a host call is written to the
// journal, then handed to the canvas or to a run step shared with the first generation. Answers do
// not come back as return values; they go through later(), so the delegate hears them from the
// event loop after the call has ended. That makes order matter: initWBWithConfig leaves the run at
// Starting, the queued report moves it to Running or Failed, and a view is laid only while it is
// Running. The reports, journal helpers and screen picture near the top serve both generations.
const char* const LumoWB_NOTI_DESTROY_COMPLETED = "LumoWB_NOTI_DESTROY_COMPLETED";

// ---- reports ---------------------------------------------------------------

namespace LumoWBInner {

// Queues fn on the application object instead of calling it, even when already on the main thread,
// so a delegate is never entered from inside the kit call that caused the report. Queued calls to
// one object run in the order they were made, which layView relies on to report the view before
// the page.
void later(std::function<void()> fn)
{
    QObject* target = QCoreApplication::instance();
    // Without an application object there is no event loop to run fn, so it is dropped.
    if (!target)
        return;
    emitCounted(target, [&] { QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection); });
}

void journalSetter(const char* model, const char* setter, const QVariant& value)
{
    journalOnly(QLatin1String(model) + QStringLiteral("::") + QLatin1String(setter), {value});
}

// An unset number becomes an invalid QVariant, which keeps it apart from a number that was set to
// 0.
QVariant boxed(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }

namespace {
// The parent may be a widget deep inside another window, so the search goes on to that widget's
// own window. Null means the window has no owner.
QWidget* ownerWindow(const QWidget* window)
{
    QWidget* parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
}

// Appends a window, then each window it owns with that one's own windows, so an owner ends up
// below what it owns. If A owns B (400x300) and C (100x100), and C owns D, the result is A, B, C,
// D: the larger B lies under C, and D comes directly after its owner.
void stackFrom(QWidget* window, const QList<QWidget*>& shown, QList<QWidget*>& out)
{
    out << window;
    QList<QWidget*> own;
    for (QWidget* w : shown)
        if (ownerWindow(w) == window)
            own << w;
    std::stable_sort(own.begin(), own.end(), [](const QWidget* a, const QWidget* b) {
        return a->width() * a->height() > b->width() * b->height();
    });
    for (QWidget* w : own)
        stackFrom(w, shown, out);
}

// What the picture of rect shows, bottom to top: the shown windows that
// hold the whole rectangle and have no shown owner (the board's window), the
// largest lowest, each directly under the windows it owns, those again the
// largest lowest. Windows apart from these are not in the picture.
QList<QWidget*> stackingOrder(const QRect& rect)
{
    // Hidden windows are left out before owners are looked at, so a shown window whose owner is
    // hidden counts as having none.
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        return a->width() * a->height() > b->width() * b->height();
    });
    QList<QWidget*> out;
    for (QWidget* w : shown) {
        QWidget* owner = ownerWindow(w);
        // The rectangle test applies just to the windows a stack starts from. For an 800x600
        // rectangle, a free 200x200 window cannot hold it and is left out, while a dialog of that
        // size owned by the board's window still comes in through stackFrom.
        if ((!owner || !shown.contains(owner)) && w->geometry().contains(rect))
            stackFrom(w, shown, out);
    }
    return out;
}
} // namespace

// Renders the windows from bottom to top into one image, so later ones cover earlier ones, and
// saves it. The result is false for an empty rectangle or path and when the file cannot be saved.
bool writeScreenPicture(const QRect& rect, const QString& path, const QList<unsigned long long>& excluded,
                        const char* who)
{
    if (rect.isEmpty() || path.isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("[SDK]%1 getScreenShotWithRealRect: nothing to take").arg(QLatin1String(who));
        return false;
    }
    QImage picture(rect.size(), QImage::Format_ARGB32_Premultiplied);
    // Places that no window paints stay opaque black. If no window qualifies at all, a wholly
    // black picture is still written and counts as success.
    picture.fill(Qt::black);
    QPainter p(&picture);
    for (QWidget* w : stackingOrder(rect)) {
        // Owned windows were not tested against the rectangle and may lie wholly outside it.
        if (!w->geometry().intersects(rect))
            continue;
        // internalWinId() gives 0 for a widget without a native window, whereas winId() would
        // create one just by asking. Such a widget cannot match a listed id.
        if (w->internalWinId() && excluded.contains(static_cast<unsigned long long>(w->internalWinId())))
            continue;
        // Kept out of screen captures by GetCGWndIDByQWidgetPtr, as the screen shows it to a capture.
        if (ZelSim::isExcludedFromCapture(w))
            continue;
        // The offset turns screen coordinates into picture coordinates: a window at (100, 50) and
        // a rectangle at (120, 60) give (-20, -10), and the image's edge cuts off the rest.
        // DrawWindowBackground is left out, so a window that does not fill its own background lets
        // the ones below show through.
        w->render(&p, w->geometry().topLeft() - rect.topLeft(), QRegion(), QWidget::DrawChildren);
    }
    // Painting has to be finished before the image is encoded.
    p.end();
    // QImage does not create folders, so a path into a missing one ends in the warning below.
    if (picture.save(path, "PNG"))
        return true;
    qWarning().noquote() << QStringLiteral("[SDK]%1 getScreenShotWithRealRect: cannot write").arg(QLatin1String(who))
                         << path;
    return false;
}

} // namespace LumoWBInner

using namespace LumoWBInner;

// ---- model -----------------------------------------------------------------

namespace {
void modelCall(const char* setter, const QVariant& value) { journalSetter("LumoWBInfoModel", setter, value); }
} // namespace

// The setters journal first and store second. Code that assigns a field directly, as the first
// generation's canvasModel does, leaves no journal line.
void LumoWBInfoModel::setRoomId(const QString& v) { modelCall("setRoomId", v); roomId = v; }
void LumoWBInfoModel::setUserid(const QString& v) { modelCall("setUserid", v); userid = v; }
void LumoWBInfoModel::setServiceID(const QString& v) { modelCall("setServiceID", v); serviceID = v; }
// The salt, key and secret pass through secretArg on their way to the journal; the field itself
// gets v unchanged. A new setter for a value of this kind has to do the same.
void LumoWBInfoModel::setSalt(const QString& v) { modelCall("setSalt", secretArg(v)); salt = v; }
void LumoWBInfoModel::setAppKey(const QString& v) { modelCall("setAppKey", secretArg(v)); appKey = v; }
void LumoWBInfoModel::setAppSecret(const QString& v) { modelCall("setAppSecret", secretArg(v)); appSecret = v; }
// Optional numbers go through boxed for the journal, while the field keeps the optional itself, so
// unset stays unset.
void LumoWBInfoModel::setIsOwner(std::optional<int> v) { modelCall("setIsOwner", boxed(v)); isOwner = v; }
void LumoWBInfoModel::setNickName(const QString& v) { modelCall("setNickName", v); nickName = v; }
void LumoWBInfoModel::setWbOwnerName(const QString& v) { modelCall("setWbOwnerName", v); wbOwnerName = v; }
void LumoWBInfoModel::setShowToolBar(std::optional<int> v) { modelCall("setShowToolBar", boxed(v)); showToolBar = v; }
void LumoWBInfoModel::setAppSource(std::optional<int> v) { modelCall("setAppSource", boxed(v)); appSource = v; }
void LumoWBInfoModel::setIsEndWBUser(std::optional<int> v) { modelCall("setIsEndWBUser", boxed(v)); isEndWBUser = v; }
void LumoWBInfoModel::setZoomInOutSync(std::optional<int> v)
{
    modelCall("setZoomInOutSync", boxed(v));
    zoomInOutSync = v;
}
void LumoWBInfoModel::setCommentsType(std::optional<int> v)
{
    modelCall("setCommentsType", boxed(v));
    commentsType = v;
}
void LumoWBInfoModel::setLogFilePath(const QString& v) { modelCall("setLogFilePath", v); logFilePath = v; }
void LumoWBInfoModel::setAccEnv(bool v) { modelCall("setAccEnv", v); accEnv = v; }
void LumoWBInfoModel::setCustomerId(const QString& v) { modelCall("setCustomerId", v); customerId = v; }
void LumoWBInfoModel::setAppEnv(int v) { modelCall("setAppEnv", v); appEnv = v; }
void LumoWBInfoModel::setArrAllowDel(const QStringList& v) { modelCall("setArrAllowDel", v); arrAllowDel = v; }
void LumoWBInfoModel::setImSDKUse(std::optional<int> v) { modelCall("setImSDKUse", boxed(v)); imSDKUse = v; }
void LumoWBInfoModel::setShowDrawerName(std::optional<int> v)
{
    modelCall("setShowDrawerName", boxed(v));
    showDrawerName = v;
}
void LumoWBInfoModel::setDeviceId(const QString& v) { modelCall("setDeviceId", v); deviceId = v; }
void LumoWBInfoModel::setDeviceType(std::optional<int> v) { modelCall("setDeviceType", boxed(v)); deviceType = v; }

// ---- delegate defaults -----------------------------------------------------

void LumoWBDelegate::wbInitCompleted(bool, const QString&) {}
void LumoWBDelegate::wbExitCompleted(bool) {}
void LumoWBDelegate::wbDestroyCompleted() {}
void LumoWBDelegate::wbMouseDown() {}
void LumoWBDelegate::wbUpdatePageInfoWithCurPage(int, int) {}
void LumoWBDelegate::wbGetControlView(QWidget*) {}
// The default lets the callback go without calling it, so whoever waits for an answer gets none
// unless the host overrides this. The same holds for the token refresh below.
void LumoWBDelegate::getHttpDnsWithDomain(const QString&, const std::function<void(const QStringList&, const QString&)>&) {}
void LumoWBDelegate::wbIMTokenRefreshWithGroupInfo(const LumoWBImGroupObject&, const std::function<void(const QVariantMap&)>&) {}
void LumoWBDelegate::wbUploadImageResultWithCode(int) {}
// The flag says disabled, not possible. The kit sends tool 10 for undo and 15 for redo.
void LumoWBDelegate::wbOperationDisableWithTool(int, bool) {}
void LumoWBDelegate::wbShowToastTextWithToast(const QString&) {}
void LumoWBDelegate::wbNetworkChangedWithIsConnected(bool) {}
void LumoWBDelegate::wbIsEdittingWithEditting(bool) {}
void LumoWBDelegate::wbAnnotationClickedWithClicked(bool) {}
void LumoWBDelegate::wbEnd() {}

// ---- notification centre ---------------------------------------------------

LumoWBNotificationCenter* LumoWBNotificationCenter::defaultCenter()
{
    // The process's centre: observers outlive the stand-in's resets.
    static LumoWBNotificationCenter center;
    return &center;
}

void LumoWBNotificationCenter::addObserver(QObject* context, const QString& name, std::function<void()> fn)
{
    // The extra flag separates an observer added without a context, which is always called, from
    // one whose context reads as null by the time of a notification, which is skipped. Nothing
    // filters duplicates: adding the same observer twice gets it called twice.
    m_observers.append(Observer{context, context != nullptr, name, std::move(fn)});
}

void LumoWBNotificationCenter::postNotificationName(const QString& name)
{
    // The list is read when the queued call runs, so an observer added after the post but before
    // that moment is still called.
    later([this, name] {
        // Iterates over a copy, because an observer's function may add further observers and
        // change the list under the loop. Those added that way wait for the next notification.
        const QList<Observer> observers = m_observers;
        for (const Observer& o : observers)
            if (o.name == name && (!o.hadContext || o.context))
                o.fn();
    });
}

// ---- kit object ------------------------------------------------------------

namespace {

constexpr const char* kWhoV2 = "LumoWB";

KitSlot<LumoWBAccess>& slot()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // sources are set up.
    static KitSlot<LumoWBAccess> kits;
    return kits;
}

} // namespace

LumoWB* LumoWBAccess::make() { return new LumoWB; }
// Deletes at once, unlike destroy, which defers it. A reset after destroy passes null here, which
// delete ignores.
void LumoWBAccess::drop(LumoWB* kit) { delete kit; }
// Looks without making, in contrast to LumoWB::shared().
LumoWB* LumoWBAccess::current() { return slot().current(); }
Canvas* LumoWBAccess::canvas(LumoWB* kit) { return kit ? kit->m_canvas.get() : nullptr; }

LumoWB::LumoWB()
{
    // The hooks may hold a bare this because the canvas that keeps them is owned by this kit. Each
    // goes through report, which drops the call if the kit or its delegate is gone when the event
    // loop gets to it.
    CanvasHooks hooks;
    hooks.mouseDown = [this] { report(this, [](LumoWBDelegate* d) { d->wbMouseDown(); }); };
    hooks.undoChanged = [this](bool possible) {
        // The canvas says possible and the delegate hears disabled, hence the negation: undo
        // becoming possible arrives as (10, false).
        report(this, [possible](LumoWBDelegate* d) { d->wbOperationDisableWithTool(10, !possible); });
    };
    hooks.redoChanged = [this](bool possible) {
        report(this, [possible](LumoWBDelegate* d) { d->wbOperationDisableWithTool(15, !possible); });
    };
    m_canvas = std::make_unique<Canvas>(2, std::move(hooks));
}

// Defined here because destroying the canvas pointer needs the complete Canvas type, which the
// kit's public header cannot have: the canvas header itself includes it.
LumoWB::~LumoWB() = default;

LumoWB* LumoWB::shared() { return slot().get(); }

void LumoWB::destroy()
{
    journalOnly(QStringLiteral("LumoWB::destroy"));
    // Emptying the slot first means that a shared() call made before the deferred deletion already
    // gets a new kit.
    LumoWB* kit = slot().take();
    if (!kit) {
        qInfo() << "[SDK]LumoWB destroy without a kit object";
        return;
    }
    // endKit reads the delegate now and reports to that pointer later, without the kit. The
    // delegate therefore has to stay alive until wbDestroyCompleted has run.
    endKit(kit, *kit->m_canvas);
    // Queued after the delegate's report, so observers hear of the end after the delegate does.
    // Without a kit object neither is sent.
    LumoWBNotificationCenter::defaultCenter()->postNotificationName(QLatin1String(LumoWB_NOTI_DESTROY_COMPLETED));
}

void LumoWB::setDelegate(LumoWBDelegate* delegate)
{
    journalOnly(QStringLiteral("LumoWB::setDelegate"), {delegate != nullptr});
    // A report looks up the delegate when it runs, not when it is made. Changing it here also
    // redirects reports already waiting, and null drops them.
    m_delegate = delegate;
}

void LumoWB::initWBWithConfig(const LumoWBInfoModel& config, int wbWidthRatio, int wbHeightRatio)
{
    // An unset comments type is journaled as -1 here. Key, secret and salt are not among the
    // values written.
    const Switch sw = journalAndCheck(QStringLiteral("LumoWB::initWBWithConfig"),
                                      {config.roomId, config.userid, config.commentsType ? *config.commentsType : -1,
                                       wbWidthRatio, wbHeightRatio});
    // A failure scripted in the switch still starts the run, then reports wbInitCompleted(false).
    // Once the run has left Idle a further call is ignored, and a failed start counts as having
    // left it.
    startRun(this, *m_canvas, config, QSize(wbWidthRatio, wbHeightRatio), failed(sw), kWhoV2);
}

void LumoWB::setWBViewWithWbView(QWidget* wbView, bool edit)
{
    journalOnly(QStringLiteral("LumoWB::setWBViewWithWbView"), {wbView ? wbView->objectName() : QString(), edit});
    layView(this, *m_canvas, wbView, kWhoV2);
}

void LumoWB::updataFrameWithFrame(const QRect& frame)
{
    journalOnly(QStringLiteral("LumoWB::updataFrameWithFrame"), {frame});
    m_canvas->setFrame(frame);
}

void LumoWB::exitWithNeedLogout(bool needLogout)
{
    journalOnly(QStringLiteral("LumoWB::exitWithNeedLogout"), {needLogout});
    // Also accepted while the start is still pending; its report then finds the run no longer
    // Starting and is not delivered. The view is hidden, not detached.
    exitRun(this, *m_canvas, kWhoV2);
}

void LumoWB::changeToolWithTool(int tool, const QString& commonStr)
{
    journalOnly(QStringLiteral("LumoWB::changeToolWithTool"), {tool, commonStr});
    Canvas& c = *m_canvas;
    switch (tool) {
    // Clear, undo and redo act at once and leave the held tool as it was. The string matters just
    // for clear, where "1" limits it to the user's own strokes.
    case 9: c.clear(commonStr == QLatin1String("1")); break;
    case 10: c.undo(); break;
    case 15: c.redo(); break;
    case 1: case 2: case 3: case 4: case 5: case 7: case 11: case 12: case 14:
        c.tool = tool;
        break;
    // Numbers without a case, such as 6, 8 or 13, keep the current tool.
    default:
        qWarning() << "[SDK]LumoWB changeToolWithTool: no tool" << tool;
        break;
    }
}

void LumoWB::setDiagramTypeWithKind(int kind)
{
    journalOnly(QStringLiteral("LumoWB::setDiagramTypeWithKind"), {kind});
    m_canvas->diagramKind = kind;
}

void LumoWB::setColorAndLineWidthWithIndexColor(int indexColor, int indexWidth, int tool)
{
    journalOnly(QStringLiteral("LumoWB::setColorAndLineWidthWithIndexColor"), {indexColor, indexWidth, tool});
    // Colours run from 0 to 6 and widths from 0 to 4, and one bad index rejects both. For example,
    // (3, 2, 11) gives the highlighter colour 3 and width 2 and leaves the pen alone, while (7, 2,
    // 11) changes nothing.
    setStyle(*m_canvas, indexColor, indexWidth, tool, kWhoV2);
}

void LumoWB::setEditAbilityWithCan(bool can)
{
    journalOnly(QStringLiteral("LumoWB::setEditAbilityWithCan"), {can});
    m_canvas->canEdit = can;
}

void LumoWB::setWbUserInterfaceWithIsEnable(bool isEnable)
{
    journalOnly(QStringLiteral("LumoWB::setWbUserInterfaceWithIsEnable"), {isEnable});
    m_canvas->setInputEnabled(isEnable);
}

void LumoWB::changePageToPageNum(int pageNum)
{
    journalOnly(QStringLiteral("LumoWB::changePageToPageNum"), {pageNum});
    // The host counts pages from 1 and the canvas from 0. With three pages, 4 adds a page and goes
    // to it, while 0 and 5 are refused with a warning and no report.
    changePage(this, *m_canvas, pageNum, kWhoV2);
}
void LumoWB::setWbBgColorWithWbColor(const QColor& wbColor, const QColor& controlViewColor)
{
    journalOnly(QStringLiteral("LumoWB::setWbBgColorWithWbColor"), {wbColor, controlViewColor});
    Canvas& c = *m_canvas;
    c.wbColor = wbColor;
    c.viewColor = controlViewColor;
    // Before a view is laid the colours are just stored; with one, update() schedules a repaint.
    if (c.view())
        c.view()->update();
}

void LumoWB::updateMyselfNicknameWithNickName(const QString& nickName)
{
    journalOnly(QStringLiteral("LumoWB::updateMyselfNicknameWithNickName"), {nickName});
    m_canvas->nickname = nickName;
}

void LumoWB::updateForIsShowDrawerNicknameWithIsShow(bool isShow)
{
    journalOnly(QStringLiteral("LumoWB::updateForIsShowDrawerNicknameWithIsShow"), {isShow});
    // The canvas keeps finished strokes rendered in one picture, so a change needs a full
    // rerender. An unchanged value skips that work.
    if (m_canvas->showNames == isShow)
        return;
    m_canvas->showNames = isShow;
    m_canvas->rerender();
}

void LumoWB::getScreenShotWithRealRect(const QRect& realRect, const QString& realFilePath,
                                       const QList<unsigned long long>& excludeWindowId)
{
    QVariantList ids;
    for (unsigned long long id : excludeWindowId)
        ids << QString::number(id);
    const Switch sw = journalAndCheck(QStringLiteral("LumoWB::getScreenShotWithRealRect"), {realRect, realFilePath, ids});
    // The host gets no report of a failed capture, and a file already at that path stays as it
    // was.
    if (failed(sw)) {
        qWarning() << "[SDK]LumoWB getScreenShotWithRealRect: the capture failed, nothing written";
        return;
    }
    writeScreenPicture(realRect, realFilePath, excludeWindowId, "LumoWB");
}
