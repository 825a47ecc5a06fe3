// The stand-in whiteboard kit's first generation: its kit object, model and
// delegate defaults. It draws with the second generation's canvas (its own
// palette, no redo, undo reported on its own) and takes the same run steps
// (WhiteboardRun.h).
#include "LumoWBSDKv1.h"

#include "WhiteboardCanvas.h"
#include "WhiteboardRun.h"
#include "sim/Calls.h"

#include <QDebug>
#include <QWidget>

#include <cmath>

using namespace ZelSimInternal;
using namespace LumoWBInner;

// ---- model -----------------------------------------------------------------

namespace {
// Runs the first generation's kit on the same Canvas and run steps as the second, translating at
// the edges. Its configuration is copied into the second generation's model when a run starts, and
// the canvas's undo state goes out through a callback of its own. Both generations take calls the
// same way: journal first, then act, with delegate reports queued until the call is over. The kit
// has its own slot, so it is made, destroyed and reset independently of the second generation's
// object.
void v1ModelCall(const char* setter, const QVariant& value) { journalSetter("LumoWBInfoModelv1", setter, value); }
} // namespace

// Fields are stored as given, without any check; an empty room id, for instance, shows up when the
// run starts and makes that start fail.
void LumoWBInfoModelv1::setRoomId(const QString& v) { v1ModelCall("setRoomId", v); roomId = v; }
void LumoWBInfoModelv1::setUserid(const QString& v) { v1ModelCall("setUserid", v); userid = v; }
void LumoWBInfoModelv1::setServiceID(const QString& v) { v1ModelCall("setServiceID", v); serviceID = v; }
// These three values reach the journal through secretArg and never directly, while the field takes
// the plain value for the run.
void LumoWBInfoModelv1::setSalt(const QString& v) { v1ModelCall("setSalt", secretArg(v)); salt = v; }
void LumoWBInfoModelv1::setAppKey(const QString& v) { v1ModelCall("setAppKey", secretArg(v)); appKey = v; }
void LumoWBInfoModelv1::setAppSecret(const QString& v) { v1ModelCall("setAppSecret", secretArg(v)); appSecret = v; }
// boxed keeps an unset number distinct from 0 in the journal; the field stays optional.
void LumoWBInfoModelv1::setIsOwner(std::optional<int> v) { v1ModelCall("setIsOwner", boxed(v)); isOwner = v; }
void LumoWBInfoModelv1::setNickName(const QString& v) { v1ModelCall("setNickName", v); nickName = v; }
void LumoWBInfoModelv1::setWbOwnerName(const QString& v) { v1ModelCall("setWbOwnerName", v); wbOwnerName = v; }
void LumoWBInfoModelv1::setShowToolBar(std::optional<int> v)
{
    v1ModelCall("setShowToolBar", boxed(v));
    showToolBar = v;
}
void LumoWBInfoModelv1::setAppSource(std::optional<int> v) { v1ModelCall("setAppSource", boxed(v)); appSource = v; }
void LumoWBInfoModelv1::setIsEndWBUser(std::optional<int> v)
{
    v1ModelCall("setIsEndWBUser", boxed(v));
    isEndWBUser = v;
}
void LumoWBInfoModelv1::setZoomInOutSync(std::optional<int> v)
{
    v1ModelCall("setZoomInOutSync", boxed(v));
    zoomInOutSync = v;
}
void LumoWBInfoModelv1::setCommentsType(std::optional<int> v)
{
    v1ModelCall("setCommentsType", boxed(v));
    commentsType = v;
}
void LumoWBInfoModelv1::setLogFilePath(const QString& v) { v1ModelCall("setLogFilePath", v); logFilePath = v; }

// ---- delegate defaults -----------------------------------------------------

void LumoWBDelegateV1::wbInitCompleted(bool, const QString&) {}
void LumoWBDelegateV1::wbExitCompleted(bool) {}
void LumoWBDelegateV1::wbDestroyCompleted() {}
void LumoWBDelegateV1::wbMouseDown() {}
void LumoWBDelegateV1::wbUpdatePageInfoWithCurPage(int, int) {}
void LumoWBDelegateV1::wbGetControlView(QWidget*) {}
// The callback is not called by default, so a host that wants to supply addresses has to override
// this.
void LumoWBDelegateV1::getHttpDnsWithDomain(const QString&,
                                            const std::function<void(const QStringList&, const QString&)>&)
{
}
// True means undo is not possible. Unlike the second generation's callback it carries no tool
// number, as undo is the one operation reported.
void LumoWBDelegateV1::wbUndoOperationDisableWithDisable(bool) {}
void LumoWBDelegateV1::wbShowToastTextWithToast(const QString&) {}
void LumoWBDelegateV1::wbNetworkChangedWithIsConnected(bool) {}
void LumoWBDelegateV1::wbAnnotationClickedWithClicked(bool) {}
void LumoWBDelegateV1::wbIsEdittingWithEditting(bool) {}
void LumoWBDelegateV1::wbEnd() {}

// ---- kit object ------------------------------------------------------------

namespace {

constexpr const char* kWhoV1 = "LumoWBv1";

KitSlot<LumoWBv1Access>& v1Slot()
{
    // A separate slot from the second generation's, so one object of each can exist at the same
    // time.
    static KitSlot<LumoWBv1Access> kits;
    return kits;
}

// The canvas keeps the second generation's model; the first has no
// allow-delete list, so the eraser and clear take every stroke.
LumoWBInfoModel canvasModel(const LumoWBInfoModelv1& config)
{
    // Five fields are carried over and the rest keep the model's defaults. Assigning the fields
    // directly, not through the setters, keeps second-generation setter lines out of the journal.
    // A field the canvas should start to use must be added here too.
    LumoWBInfoModel m;
    m.roomId = config.roomId;
    m.userid = config.userid;
    m.nickName = config.nickName;
    m.appKey = config.appKey;
    m.appSecret = config.appSecret;
    return m;
}

// A colour component on the 0-255 scale: clamped into it, or nothing when
// it is no number.
std::optional<int> component(double value, const char* name)
{
    // Has to come before the range check: comparisons with NaN are false, so NaN would pass the
    // test below without a warning. Infinity is refused here as well, not clamped.
    if (!std::isfinite(value)) {
        warn(kWhoV1, QStringLiteral("setWbBgColorWithRed: %1 is no number").arg(QLatin1String(name)));
        return std::nullopt;
    }
    if (value < 0 || value > 255)
        warn(kWhoV1, QStringLiteral("setWbBgColorWithRed: %1 %2 clamped to 0-255").arg(QLatin1String(name)).arg(value));
    // Clamps first, then rounds to the nearest whole number: 127.5 gives 128, 300 gives 255 and -4
    // gives 0, the last two with a warning that shows the value as it was passed.
    return qRound(qBound(0.0, value, 255.0));
}

} // namespace

LumoWBv1* LumoWBv1Access::make() { return new LumoWBv1; }
// Called by the slot's reset with whatever it still held, which is null after a destroy; deleting
// null does nothing.
void LumoWBv1Access::drop(LumoWBv1* kit) { delete kit; }
LumoWBv1* LumoWBv1Access::current() { return v1Slot().current(); }
// Null in gives null out, so the result of current() can be passed straight in.
Canvas* LumoWBv1Access::canvas(LumoWBv1* kit) { return kit ? kit->m_canvas.get() : nullptr; }

LumoWBv1::LumoWBv1()
{
    // redoChanged stays unset, which is how the canvas knows that this kit reports no redo.
    CanvasHooks hooks;
    hooks.mouseDown = [this] { report(this, [](LumoWBDelegateV1* d) { d->wbMouseDown(); }); };
    hooks.undoChanged = [this](bool possible) {
        // Turned round, because the canvas reports what is possible and the delegate expects what
        // is disabled.
        report(this, [possible](LumoWBDelegateV1* d) { d->wbUndoOperationDisableWithDisable(!possible); });
    };
    // The 1 selects this generation's palette, so the same colour index may give another colour
    // than in the second kit.
    m_canvas = std::make_unique<Canvas>(1, std::move(hooks));
}

// Placed in this source because deleting the canvas needs its full definition.
LumoWBv1::~LumoWBv1() = default;

LumoWBv1* LumoWBv1::shared() { return v1Slot().get(); }

void LumoWBv1::destroy()
{
    journalOnly(QStringLiteral("LumoWBv1::destroy"));
    // From here on shared() makes a new object, although this one is deleted later from the event
    // loop.
    LumoWBv1* kit = v1Slot().take();
    if (!kit) {
        qInfo() << "[SDK]LumoWBv1 destroy without a kit object";
        return;
    }
    // The delegate alone hears of the end; this generation posts nothing to the notification
    // centre. The delegate must outlive the call, since its report is still queued.
    endKit(kit, *kit->m_canvas);
}

void LumoWBv1::setDelegate(LumoWBDelegateV1* delegate)
{
    journalOnly(QStringLiteral("LumoWBv1::setDelegate"), {delegate != nullptr});
    // Takes effect for reports that are already queued too, as they ask the kit for its delegate
    // when they run.
    m_delegate = delegate;
}

void LumoWBv1::initWBWithConfig(const LumoWBInfoModelv1& config, int wbWidthRatio, int wbHeightRatio)
{
    const Switch sw = journalAndCheck(QStringLiteral("LumoWBv1::initWBWithConfig"),
                                      {config.roomId, config.userid, config.commentsType ? *config.commentsType : -1,
                                       wbWidthRatio, wbHeightRatio});
    // The two ratio numbers become the board's size. The copied model is a temporary, so the
    // canvas must not keep a reference to it beyond this call.
    startRun(this, *m_canvas, canvasModel(config), QSize(wbWidthRatio, wbHeightRatio), failed(sw), kWhoV1);
}

void LumoWBv1::setWBViewWithWbView(QWidget* wbView, bool edit)
{
    journalOnly(QStringLiteral("LumoWBv1::setWBViewWithWbView"), {wbView ? wbView->objectName() : QString(), edit});
    // Works from the moment wbInitCompleted(true) is delivered; earlier the run is still Starting
    // and the call is ignored with a warning.
    layView(this, *m_canvas, wbView, kWhoV1);
}

void LumoWBv1::updataFrameWithFrame(const QRect& frame)
{
    journalOnly(QStringLiteral("LumoWBv1::updataFrameWithFrame"), {frame});
    m_canvas->setFrame(frame);
}

void LumoWBv1::exitWithNeedLogout(bool needLogout)
{
    journalOnly(QStringLiteral("LumoWBv1::exitWithNeedLogout"), {needLogout});
    exitRun(this, *m_canvas, kWhoV1);
}

void LumoWBv1::changeToolWithTool(int tool)
{
    journalOnly(QStringLiteral("LumoWBv1::changeToolWithTool"), {tool});
    Canvas& c = *m_canvas;
    switch (tool) {
    // Passing false clears without the limit to the user's own strokes; this generation has no
    // argument to ask for that limit.
    case 9: c.clear(false); break;
    case 10: c.undo(); break;
    case 1: case 2: case 3: case 4: case 5: case 7: case 11: case 12: case 14:
        c.tool = tool;
        break;
    // 15, redo in the second generation, has no case here and ends in this warning with the tool
    // unchanged.
    default:
        warn(kWhoV1, QStringLiteral("changeToolWithTool: no tool %1").arg(tool));
        break;
    }
}

void LumoWBv1::setDiagramTypeWithKind(int kind)
{
    journalOnly(QStringLiteral("LumoWBv1::setDiagramTypeWithKind"), {kind});
    m_canvas->diagramKind = kind;
}

void LumoWBv1::setColorAndLineWidthWithIndexColor(int indexColor, int indexWidth, int tool)
{
    journalOnly(QStringLiteral("LumoWBv1::setColorAndLineWidthWithIndexColor"), {indexColor, indexWidth, tool});
    // Tool 11 sets the highlighter's indexes and 12 the shape's; any other number, even one that
    // is no tool, sets those shared by pen and text.
    setStyle(*m_canvas, indexColor, indexWidth, tool, kWhoV1);
}

void LumoWBv1::setEditAbilityWithCan(bool can)
{
    journalOnly(QStringLiteral("LumoWBv1::setEditAbilityWithCan"), {can});
    m_canvas->canEdit = can;
}

void LumoWBv1::changePageToPageNum(int pageNum)
{
    journalOnly(QStringLiteral("LumoWBv1::changePageToPageNum"), {pageNum});
    // The page report goes out only after a change that was accepted, with the page counted from 1
    // and the total as it is after a page may have been added.
    changePage(this, *m_canvas, pageNum, kWhoV1);
}

void LumoWBv1::setWbBgColorWithRed(double red, double green, double blue, double alpha)
{
    journalOnly(QStringLiteral("LumoWBv1::setWbBgColorWithRed"), {red, green, blue, alpha});
    const std::optional<int> r = component(red, "red");
    const std::optional<int> g = component(green, "green");
    const std::optional<int> b = component(blue, "blue");
    // Alpha uses the same 0-255 scale as the colours: 255 is opaque, while 1.0 is almost fully
    // transparent.
    const std::optional<int> a = component(alpha, "alpha");
    // The components are all converted before this test, so each bad one gets its own warning. A
    // single bad one then keeps the whole old colour, never a mix of old and new.
    if (!r || !g || !b || !a) {
        warn(kWhoV1, QStringLiteral("setWbBgColorWithRed: the colour is kept"));
        return;
    }
    // One colour for the board and the view that shows it.
    Canvas& c = *m_canvas;
    c.wbColor = QColor(*r, *g, *b, *a);
    c.viewColor = c.wbColor;
    // No view exists until one has been laid over the host's, and then there is nothing to
    // repaint.
    if (c.view())
        c.view()->update();
}

void LumoWBv1::getScreenShotWithRealRect(const QRect& realRect, const QString& realFilePath)
{
    const Switch sw = journalAndCheck(QStringLiteral("LumoWBv1::getScreenShotWithRealRect"), {realRect, realFilePath});
    if (failed(sw)) {
        warn(kWhoV1, QStringLiteral("getScreenShotWithRealRect: the capture failed, nothing written"));
        return;
    }
    // This generation cannot name windows to leave out, hence the empty list. Windows marked as
    // excluded from capture are still skipped.
    writeScreenPicture(realRect, realFilePath, {}, kWhoV1);
}
