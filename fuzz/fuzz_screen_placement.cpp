// The placement of the room and the extended-screen window over the screens
// the platform reports: any geometry of the primary screen and of a second
// one (or none), any display mode, the dual choice, then shares of any type
// and index, shared windows anywhere, swaps, ends of shares and the second
// screen unplugged, in any order. Once a share ends, a room that is shown
// normally has its centre on a screen (to the pixel: screens of one or two
// pixels are among the geometries).
#include "FuzzRoom.h"

#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "QGlobalData.h"
#include "ShareManager.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace {

const char kScenario[] = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [ { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
               "attendees": [ { "userId": "u10009", "nickname": "赵主持", "role": 1 } ] } ]
})";

MeetingRoomDialog* g_pRoom = nullptr;
QWidget* g_pExtend = nullptr;

QString nextLine(FuzzSupport::Input& in)
{
    return QString::fromUtf8(in.until('\n')).trimmed();
}

int bounded(const QString& text, int lo, int hi)
{
    return qBound(lo, text.toInt(), hi);
}

// "x y width height inset": a screen of sane size anywhere, its available
// area the geometry less an inset at the top.
bool screenFrom(const QString& line, QRect& geometry, QRect& available)
{
    const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 4)
        return false;
    geometry = QRect(bounded(f[0], -8000, 8000), bounded(f[1], -8000, 8000), bounded(f[2], 1, 8000),
                     bounded(f[3], 1, 8000));
    const int inset = f.size() > 4 ? bounded(f[4], 0, geometry.height() - 1) : 0;
    available = geometry.adjusted(0, inset, 0, 0);
    return true;
}

bool roomOnAScreen()
{
    if (!g_pRoom->isVisible() || g_pRoom->isMinimized() || g_pRoom->IsFullScreen())
        return true;
    // The middle pixels of the room: two a side of even length, where
    // QRect::center names the first. A room of even width centred on a
    // screen one pixel wide has its middle on the screen's left edge, with
    // the first of those pixels just left of it.
    const QRect g = g_pRoom->geometry();
    const QRect middle(g.center(), QPoint(g.x() + g.width() / 2, g.y() + g.height() / 2));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(middle))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_pRoom = FuzzRoom::joinMeeting(kScenario);
    // A show lists the sources; they stay for the placement after it hides.
    g_pRoom->GetSelectShareSourcePtr()->show();
    g_pRoom->GetSelectShareSourcePtr()->hide();
    g_pExtend = ExtendScreenManager::GetInstance()->GetExtendScreenWnd();
    return 0;
}

// Lines: the primary screen, the second screen (empty: none), the display
// mode, the dual choice (0 or 1), then one step per line: "s type index
// manual" the local user shares, "o" another attendee shares, "b" another
// attendee's whiteboard, "u manual doSwitch" a swap, "e" the share ends,
// "w x y width height" the shared window's rectangle, "r" the second screen
// is unplugged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    ShareManager* share = ShareManager::GetInstance();
    QRect geometry;
    QRect available;
    if (screenFrom(nextLine(in), geometry, available))
        ZelSim::setPrimaryScreen(geometry, available);
    QScreen* second = nullptr;
    if (screenFrom(nextLine(in), geometry, available))
        second = ZelSim::addScreen(geometry, available);
    screens->SetDisplayMode(nextLine(in).toInt());
    screens->SetUserDualMode(nextLine(in) == QLatin1String("1"));
    g_pRoom->showNormal();
    g_pRoom->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());

    for (int steps = 0; !in.atEnd() && steps < 64; ++steps) {
        const QStringList f = nextLine(in).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        const QString op = f[0];
        const auto arg = [&f](int i) { return i < f.size() ? f[i].toInt() : 0; };
        if (op == QLatin1String("s")) {
            share->SetOtherShare(false, false);
            share->SetShareStatus(arg(1));
            share->SetShareTypeAndIndex(arg(1), arg(2));
            QGlobalData::Instance().SetMySelfShare(arg(1) != 0);
            screens->ShareSwitchPrimaryAndExtendScreen(arg(1), arg(2), arg(3) != 0);
        } else if (op == QLatin1String("o") || op == QLatin1String("b")) {
            share->SetOtherShare(true, op == QLatin1String("b"));
            screens->ShareSwitchPrimaryAndExtendScreen(1, 0, false);
        } else if (op == QLatin1String("u")) {
            screens->UserSwitchPrimaryAndExtendScreen(arg(1) != 0, arg(2) != 0);
        } else if (op == QLatin1String("e")) {
            share->SetShareStatus(0);
            share->SetOtherShare(false, false);
            share->SetShareTypeAndIndex(0, 0);
            QGlobalData::Instance().SetMySelfShare(false);
            screens->InitShowStatus(false);
            FUZZ_CHECK(roomOnAScreen());
        } else if (op == QLatin1String("w")) {
            ZelSim::setWindowRect(0x5101, QRect(arg(1), arg(2), arg(3), arg(4)));
        } else if (op == QLatin1String("r")) {
            if (second)
                ZelSim::removeScreen(second);
            second = nullptr;
        }
    }

    share->SetShareStatus(0);
    share->SetOtherShare(false, false);
    share->SetShareTypeAndIndex(0, 0);
    QGlobalData::Instance().SetMySelfShare(false);
    screens->SetUserDualMode(false);
    screens->SetMainWndShouldInPrimaryScreen(true);
    ZelSim::removeAddedScreens();
    return 0;
}
