// The stand-in whiteboard kit: the kit object, its configuration model, the
// delegate's defaults and the notification centre. The drawing itself is in
// WhiteboardCanvas.cpp, the test controls in sim/ZelSimWhiteboard.cpp.
#include "LumoWBSDK.h"

#include "WhiteboardCanvas.h"
#include "sim/Calls.h"
#include "sim/SimCore.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>

using namespace ZelSimInternal;

const char* const LumoWB_NOTI_DESTROY_COMPLETED = "LumoWB_NOTI_DESTROY_COMPLETED";

// ---- reports ---------------------------------------------------------------

namespace LumoWBInner {

void later(std::function<void()> fn)
{
    QObject* target = QCoreApplication::instance();
    if (!target)
        return;
    emitCounted(target, [&] { QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection); });
}

void report(LumoWB* kit, std::function<void(LumoWBDelegate*)> fn)
{
    QPointer<LumoWB> alive(kit);
    later([alive, fn = std::move(fn)] {
        if (alive && alive->delegate())
            fn(alive->delegate());
    });
}

void reportTo(LumoWBDelegate* delegate, std::function<void(LumoWBDelegate*)> fn)
{
    if (!delegate)
        return;
    later([delegate, fn = std::move(fn)] { fn(delegate); });
}

} // namespace LumoWBInner

using namespace LumoWBInner;

// ---- model -----------------------------------------------------------------

namespace {
void modelCall(const char* setter, const QVariant& value)
{
    journalOnly(QStringLiteral("LumoWBInfoModel::") + QLatin1String(setter), {value});
}
QVariant boxed(std::optional<int> v) { return v ? QVariant(*v) : QVariant(); }
} // namespace

void LumoWBInfoModel::setRoomId(const QString& v) { modelCall("setRoomId", v); roomId = v; }
void LumoWBInfoModel::setUserid(const QString& v) { modelCall("setUserid", v); userid = v; }
void LumoWBInfoModel::setServiceID(const QString& v) { modelCall("setServiceID", v); serviceID = v; }
void LumoWBInfoModel::setSalt(const QString& v) { modelCall("setSalt", secretArg(v)); salt = v; }
void LumoWBInfoModel::setAppKey(const QString& v) { modelCall("setAppKey", secretArg(v)); appKey = v; }
void LumoWBInfoModel::setAppSecret(const QString& v) { modelCall("setAppSecret", secretArg(v)); appSecret = v; }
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
void LumoWBDelegate::getHttpDnsWithDomain(const QString&, const std::function<void(const QStringList&, const QString&)>&) {}
void LumoWBDelegate::wbIMTokenRefreshWithGroupInfo(const LumoWBImGroupObject&, const std::function<void(const QVariantMap&)>&) {}
void LumoWBDelegate::wbUploadImageResultWithCode(int) {}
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
    m_observers.append(Observer{context, context != nullptr, name, std::move(fn)});
}

void LumoWBNotificationCenter::postNotificationName(const QString& name)
{
    later([this, name] {
        const QList<Observer> observers = m_observers;
        for (const Observer& o : observers)
            if (o.name == name && (!o.hadContext || o.context))
                o.fn();
    });
}

// ---- kit object ------------------------------------------------------------

namespace {

LumoWB* s_shared = nullptr;
bool s_resetHooked = false;

} // namespace

LumoWB* LumoWBAccess::make() { return new LumoWB; }
void LumoWBAccess::drop(LumoWB* kit) { delete kit; }
LumoWB* LumoWBAccess::current() { return s_shared; }
Canvas* LumoWBAccess::canvas(LumoWB* kit) { return kit ? kit->m_canvas.get() : nullptr; }

LumoWB::LumoWB() : m_canvas(std::make_unique<Canvas>(this)) {}

LumoWB::~LumoWB() = default;

LumoWB* LumoWB::shared()
{
    if (!s_shared) {
        s_shared = LumoWBAccess::make();
        if (!s_resetHooked) {
            s_resetHooked = true;
            // A reset ends the kit object without reports.
            onReset([] {
                LumoWB* kit = s_shared;
                s_shared = nullptr;
                s_resetHooked = false;
                LumoWBAccess::drop(kit);
            });
        }
    }
    return s_shared;
}

void LumoWB::destroy()
{
    journalOnly(QStringLiteral("LumoWB::destroy"));
    LumoWB* kit = s_shared;
    if (!kit) {
        qInfo() << "[SDK]LumoWB destroy without a kit object";
        return;
    }
    s_shared = nullptr;
    LumoWBDelegate* delegate = kit->m_delegate;
    kit->m_canvas->detach();
    kit->deleteLater();
    reportTo(delegate, [](LumoWBDelegate* d) { d->wbDestroyCompleted(); });
    LumoWBNotificationCenter::defaultCenter()->postNotificationName(QLatin1String(LumoWB_NOTI_DESTROY_COMPLETED));
}

void LumoWB::setDelegate(LumoWBDelegate* delegate)
{
    journalOnly(QStringLiteral("LumoWB::setDelegate"), {delegate != nullptr});
    m_delegate = delegate;
}

void LumoWB::initWBWithConfig(const LumoWBInfoModel& config, int wbWidthRatio, int wbHeightRatio)
{
    const Switch sw = journalAndCheck(QStringLiteral("LumoWB::initWBWithConfig"),
                                      {config.roomId, config.userid, config.commentsType ? *config.commentsType : -1,
                                       wbWidthRatio, wbHeightRatio});
    Canvas& c = *m_canvas;
    if (c.run != Canvas::Idle) {
        qWarning() << "[SDK]LumoWB initWBWithConfig while a run is on: ignored";
        return;
    }
    c.model = config;
    c.nickname = config.nickName;
    c.showNames = config.showDrawerName.value_or(0) == 1;
    c.boardSize = QSize(wbWidthRatio, wbHeightRatio);
    c.pages = std::vector<LumoWBInner::Page>(1);
    c.curPage = 0;
    const bool ok = !failed(sw) && !config.roomId.isEmpty();
    if (config.roomId.isEmpty())
        qWarning() << "[SDK]LumoWB initWBWithConfig without a room: the start fails";
    c.run = Canvas::Starting;
    QPointer<LumoWB> self(this);
    const QString room = config.roomId;
    later([self, ok, room] {
        if (!self)
            return;
        Canvas& canvas = *self->m_canvas;
        if (canvas.run != Canvas::Starting)
            return;
        canvas.run = ok ? Canvas::Running : Canvas::Failed;
        if (self->m_delegate)
            self->m_delegate->wbInitCompleted(ok, room);
    });
}

void LumoWB::setWBViewWithWbView(QWidget* wbView, bool edit)
{
    journalOnly(QStringLiteral("LumoWB::setWBViewWithWbView"), {wbView ? wbView->objectName() : QString(), edit});
    Canvas& c = *m_canvas;
    if (c.run != Canvas::Running) {
        qWarning() << "[SDK]LumoWB setWBViewWithWbView outside a running board: ignored";
        return;
    }
    c.attach(wbView);
    QPointer<QWidget> view = c.view();
    const int total = int(c.pages.size());
    const int cur = c.curPage + 1;
    report(this, [view](LumoWBDelegate* d) {
        if (view)
            d->wbGetControlView(view);
    });
    report(this, [cur, total](LumoWBDelegate* d) { d->wbUpdatePageInfoWithCurPage(cur, total); });
}

void LumoWB::updataFrameWithFrame(const QRect& frame)
{
    journalOnly(QStringLiteral("LumoWB::updataFrameWithFrame"), {frame});
    m_canvas->setFrame(frame);
}

void LumoWB::exitWithNeedLogout(bool needLogout)
{
    journalOnly(QStringLiteral("LumoWB::exitWithNeedLogout"), {needLogout});
    Canvas& c = *m_canvas;
    if (c.run == Canvas::Idle || c.run == Canvas::Exiting) {
        qWarning() << "[SDK]LumoWB exitWithNeedLogout without a run: ignored";
        return;
    }
    c.run = Canvas::Exiting;
    if (c.view())
        c.view()->hide();
    report(this, [](LumoWBDelegate* d) { d->wbExitCompleted(true); });
}

void LumoWB::changeToolWithTool(int tool, const QString& commonStr)
{
    journalOnly(QStringLiteral("LumoWB::changeToolWithTool"), {tool, commonStr});
    Canvas& c = *m_canvas;
    switch (tool) {
    case 9: c.clear(commonStr == QLatin1String("1")); break;
    case 10: c.undo(); break;
    case 15: c.redo(); break;
    case 1: case 2: case 3: case 4: case 5: case 7: case 11: case 12: case 14:
        c.tool = tool;
        break;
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
    if (indexColor < 0 || indexColor > 6 || indexWidth < 0 || indexWidth > 4) {
        qWarning() << "[SDK]LumoWB colour" << indexColor << "or width" << indexWidth << "out of range: ignored";
        return;
    }
    Canvas& c = *m_canvas;
    if (tool == 11) {
        c.highlighterColorIdx = indexColor;
        c.highlighterWidthIdx = indexWidth;
    } else if (tool == 12) {
        c.shapeColorIdx = indexColor;
        c.shapeWidthIdx = indexWidth;
    } else {
        c.colorIdx = indexColor;
        c.widthIdx = indexWidth;
    }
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
    Canvas& c = *m_canvas;
    const int total = int(c.pages.size());
    if (pageNum < 1 || pageNum > total + 1) {
        qWarning() << "[SDK]LumoWB changePageToPageNum: no page" << pageNum << "of" << total;
        return;
    }
    c.goToPage(pageNum - 1);
    const int now = int(c.pages.size());
    report(this, [pageNum, now](LumoWBDelegate* d) { d->wbUpdatePageInfoWithCurPage(pageNum, now); });
}

void LumoWB::setWbBgColorWithWbColor(const QColor& wbColor, const QColor& controlViewColor)
{
    journalOnly(QStringLiteral("LumoWB::setWbBgColorWithWbColor"), {wbColor, controlViewColor});
    Canvas& c = *m_canvas;
    c.wbColor = wbColor;
    c.viewColor = controlViewColor;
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
    if (failed(sw)) {
        qWarning() << "[SDK]LumoWB getScreenShotWithRealRect: the capture failed, nothing written";
        return;
    }
    if (realRect.isEmpty() || realFilePath.isEmpty()) {
        qWarning() << "[SDK]LumoWB getScreenShotWithRealRect: nothing to take";
        return;
    }
    // The screen as the windows on it show it, without the windows named.
    QImage picture(realRect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter p(&picture);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->geometry().intersects(realRect))
            continue;
        if (w->internalWinId() && excludeWindowId.contains(static_cast<unsigned long long>(w->internalWinId())))
            continue;
        w->render(&p, w->geometry().topLeft() - realRect.topLeft(), QRegion(), QWidget::DrawChildren);
    }
    p.end();
    if (!picture.save(realFilePath, "PNG"))
        qWarning() << "[SDK]LumoWB getScreenShotWithRealRect: cannot write" << realFilePath;
}
