// The painted attendee list on its own, fed by the hub as the worker feeds
// it: the rows in the hub's order with their tags, names and buttons; which
// presses act; the invited contacts' page; the empty pages; scrolling; and
// painting while the worker replaces the order.
#include "TestSupport.h"
#include "../../support/AttendeeListProbe.h"
#include "WindowChecks.h"

#include "Component/MessageTip.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/AttendeeRowRules.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelChatUnJoinPerson.h"

#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QFontMetrics>
#include <QSignalSpy>

#include <atomic>
#include <thread>

using namespace AttendeeRowRules;
using AttendeeListProbe::buttonOf;
using AttendeeListProbe::rowOf;

namespace {

QGlobalData& hub()
{
    return QGlobalData::Instance();
}

// This record belongs to the hub and lives on from test to test. init() puts back its id, name and
// role but not its microphone and camera, so a test that depends on those sets them itself.
CVideoCtrl* local()
{
    return hub().GetLocalVideoCtrlPtr();
}

// The defaults make an ordinary guest with both devices off. In these tests role 1 is the host, 2
// an administrator and 3 anyone else; identity 0 is the audience and 1 a guest. The hub is given
// the raw pointer and removes the record in cleanup() or DeleteVideoCtrlByUserID(), so tests do
// not delete tiles themselves.
CVideoCtrl* addTile(const std::string& id, int role = 3, int identity = 1, bool mic = false, bool camera = false,
                    const QString& name = QString())
{
    auto* tile = new CVideoCtrl;
    tile->SetUserId(id);
    FullCustomerInfo info;
    // The number follows the size of the hub's map, so tiles added one after another get different
    // ids. Deleting a tile and then adding another could repeat a number.
    info.customer_id = 5000 + int(hub().GetUserVideoMap().size());
    info.device_id = id;
    info.role = role;
    info.identity = identity;
    tile->SetFullCustomerInfo(info);
    // An empty name is replaced by the id, so a test that needs an empty name has to set it on the
    // returned tile afterwards.
    tile->SetNickName(name.isEmpty() ? QString::fromStdString(id) : name);
    tile->SetOpenMic(mic);
    tile->SetOpenCamera(camera);
    hub().AddVideoCtrl(id, tile);
    return tile;
}

// The order the worker would make: the local attendee, then the tiles given.
void setOrder(const std::vector<CVideoCtrl*>& tiles, bool hasViewer = false)
{
    // The local attendee is put in front here, so callers pass just the others; with two tiles the
    // list has three rows. The microphone list is drawn from the same order, so the local attendee
    // is in it too when its microphone is on.
    QGlobalData::AttendeeSnapshot snapshot;
    snapshot.vecAttendee.push_back(local());
    snapshot.vecAttendee.insert(snapshot.vecAttendee.end(), tiles.begin(), tiles.end());
    for (CVideoCtrl* tile : snapshot.vecAttendee)
        if (tile->IsOpenMic())
            snapshot.vecAttendeeOpenMic.push_back(tile);
    snapshot.bHasViewer = hasViewer;
    // The snapshot is stored before the signal goes out, so a list that reacts at once already
    // reads the new order.
    hub().SetAttendeeSnapshot(snapshot);
    emit hub().sigUpdateAttendeeWidget();
}

void setLocalRole(int role, int identity = 1)
{
    // Works on a copy of the current record and writes it back, so fields other than role and
    // identity keep their values.
    FullCustomerInfo info = *local()->GetFullCustomerInfo();
    info.role = role;
    info.identity = identity;
    local()->SetFullCustomerInfo(info);
}

// The hub's list holds the raw pointer and cleanup() deletes whatever is still in it. A test that
// deletes a contact itself must take it out of that list first.
tagZelChatUnJoinPerson* addContact(const QString& openId, int status, const QString& name = QStringLiteral("小红"))
{
    auto* person = new tagZelChatUnJoinPerson;
    person->qstrOpenID = openId;
    person->qstrName = name;
    person->iStatus = status;
    hub().m_vecZelChatUnJoin.append(person);
    return person;
}

// The middle of where a button of the type sits on a row (drawn or not).
QPoint buttonSpot(const AttendeeMyWidget& list, const QRect& row, int type)
{
    // Repeats the list's own button layout, because tests also press where nothing was drawn and
    // no painted rectangle exists. In a list 360 wide W is 359, so the microphone starts at x 262,
    // the camera at 294 and the more button at 326. For a 48 px row the press lands 14 + 10 = 24
    // px below the row's top. A change to the painted layout must be made here as well.
    const int W = list.width() - 1;
    const int x = type == ButtonMic ? W - 97 : type == ButtonCamera ? W - 65 : W - 33;
    return QPoint(x + 10, row.top() + (row.height() - 1 - 19) / 2 + 10);
}

// What the list asked of the room through the hub, in order.
struct Presses {
    // Receiver of the connections below. The hub outlives every test, so the connections have to
    // end with this object; otherwise the lambdas would write through a dangling this on the next
    // press.
    QObject context;
    std::vector<std::pair<CVideoCtrl*, bool>> camera;
    std::vector<std::pair<CVideoCtrl*, bool>> mic;
    std::vector<CVideoCtrl*> more;
    Presses()
    {
        QObject::connect(&hub(), &QGlobalData::sigClickAttendeeCamera, &context,
                         [this](CVideoCtrl* p, bool b) { camera.emplace_back(p, b); });
        QObject::connect(&hub(), &QGlobalData::sigClickAttendeeMic, &context,
                         [this](CVideoCtrl* p, bool b) { mic.emplace_back(p, b); });
        QObject::connect(&hub(), &QGlobalData::sigClickAttendeeMore, &context,
                         [this](CVideoCtrl* p) { more.push_back(p); });
    }
};

} // namespace

class TstAttendeeList : public QObject {
    Q_OBJECT
    std::unique_ptr<AttendeeMyWidget> m_list;

    // The mode is chosen before the widget is shown; AllAttendees needs no call, being the state
    // of a new list. With rows of 48 px, the default height of 480 holds exactly ten rows, a
    // number that paintsWhileTheOrderIsReplaced relies on.
    AttendeeMyWidget* makeList(AttendeeMyWidget::Mode mode = AttendeeMyWidget::AllAttendees, int height = 480)
    {
        m_list = std::make_unique<AttendeeMyWidget>();
        if (mode == AttendeeMyWidget::MicOn)
            m_list->setAttendeeOpenMicList();
        else if (mode == AttendeeMyWidget::UnJoined)
            m_list->setZelChatUnJoinList();
        m_list->resize(360, height);
        m_list->show();
        return m_list.get();
    }

private slots:
    // Runs before every test function and data row. The local record and the journal outlive a
    // test, so an earlier role or recorded library call would otherwise leak into this one.
    void init()
    {
        local()->SetUserId("me");
        local()->SetNickName(QStringLiteral("我自己"));
        setLocalRole(3);
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The order matters. The widget goes first, so nothing can paint from records that are
        // about to be deleted; the snapshot is emptied before the tiles go, so no order names a
        // deleted one. The ban and the contact search are shared state too and are reset for the
        // next test.
        m_list.reset();
        CZelSignalHelper::GetInstance()->SetForbidSceenShot(false);
        hub().SetAttendeeSnapshot({});
        hub().CleanAllUserVideoMap();
        qDeleteAll(hub().m_vecZelChatUnJoin);
        hub().m_vecZelChatUnJoin.clear();
        hub().m_vecSearchZelChatUnJoin.clear();
        hub().m_bSearchZelChatUnJoinList = false;
    }

    // ---- rows ----------------------------------------------------------------

    void rowsFollowTheHubsOrder()
    {
        AttendeeMyWidget* list = makeList();
        CVideoCtrl* a = addTile("a");
        CVideoCtrl* b = addTile("b");
        // The order differs from the order of adding, so a list that walked the hub's map instead
        // of the snapshot could not pass by accident.
        setOrder({b, a});
        AttendeeListProbe::paint(list);
        QCOMPARE(list->paintedRows().size(), size_t(3));
        QCOMPARE(list->paintedRows()[0].userId, std::string("me"));
        QCOMPARE(list->paintedRows()[1].userId, std::string("b"));
        QCOMPARE(list->paintedRows()[2].rect.top(), 2 * kRowHeight);
    }

    // Every administrator keeps a row, after the host, in the order the worker makes.
    void everyAdministratorIsListed()
    {
        AttendeeMyWidget* list = makeList();
        CVideoCtrl* a1 = addTile("admin1", 2);
        CVideoCtrl* a2 = addTile("admin2", 2);
        CVideoCtrl* host = addTile("host", 1);
        // The host joins last and still has to come before both administrators, so role outranks
        // join time. Between the two administrators the earlier join, 10 against 20, comes first,
        // and the local attendee stays on top of them all.
        a1->m_llJoinTime = 10;
        a2->m_llJoinTime = 20;
        host->m_llJoinTime = 30;
        hub().UpdateUserVectorSort();
        AttendeeListProbe::paint(list);
        std::vector<std::string> ids;
        for (const AttendeeListProbe::Row& row : list->paintedRows())
            ids.push_back(row.userId);
        QCOMPARE(ids, (std::vector<std::string>{"me", "host", "admin1", "admin2"}));
        QCOMPARE(rowOf(list, "admin2")->tag, QStringLiteral("(管理员)"));
    }

    // On the "own row" cases, role and identity describe the other tile, while the checked row
    // takes its role from viewerRole. The guest and audience tags need a host or administrator as
    // viewer and a meeting that has an audience. Device buttons are missing just where such a
    // viewer looks at an audience row; an ordinary attendee still sees them there.
    void tagsAndButtonsByRole_data()
    {
        QTest::addColumn<int>("viewerRole");
        QTest::addColumn<bool>("self");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("hasViewer");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("devices");
        QTest::newRow("host sees a guest") << 1 << false << 3 << 1 << true << "(嘉宾)" << true;
        QTest::newRow("host sees the audience") << 1 << false << 3 << 0 << true << "(观众)" << false;
        QTest::newRow("administrator sees the audience") << 2 << false << 3 << 0 << true << "(观众)" << false;
        QTest::newRow("host, meeting without audience") << 1 << false << 3 << 1 << false << "" << true;
        QTest::newRow("attendee sees the audience") << 3 << false << 3 << 0 << true << "" << true;
        QTest::newRow("the host's row") << 3 << false << 1 << 1 << false << "(主持人)" << true;
        QTest::newRow("an administrator's row") << 3 << false << 2 << 1 << false << "(管理员)" << true;
        QTest::newRow("own row as host") << 1 << true << 1 << 1 << true << "(主持人，我)" << true;
        QTest::newRow("own row as administrator") << 2 << true << 2 << 1 << false << "(管理员，我)" << true;
        QTest::newRow("own row as attendee") << 3 << true << 3 << 1 << true << "(我)" << true;
    }
    void tagsAndButtonsByRole()
    {
        QFETCH(int, viewerRole);
        QFETCH(bool, self);
        QFETCH(int, role);
        QFETCH(int, identity);
        QFETCH(bool, hasViewer);
        QFETCH(QString, tag);
        QFETCH(bool, devices);
        AttendeeMyWidget* list = makeList();
        setLocalRole(viewerRole);
        // Microphone on and camera off, so that two buttons with swapped states would be noticed.
        CVideoCtrl* other = addTile("other", role, identity, true, false);
        setOrder({other}, hasViewer);
        const AttendeeListProbe::Row* row = rowOf(list, self ? "me" : "other");
        QVERIFY(row);
        QCOMPARE(row->tag, tag);
        QCOMPARE(bool(buttonOf(row, ButtonMic)), devices);
        QCOMPARE(bool(buttonOf(row, ButtonCamera)), devices);
        QVERIFY(buttonOf(row, ButtonMore));
        // The own row is left out because this test does not set the local devices, which may
        // still hold what an earlier test gave them.
        if (devices && !self) {
            QCOMPARE(buttonOf(row, ButtonMic)->open, true);
            QCOMPARE(buttonOf(row, ButtonCamera)->open, false);
        }
    }

    // A host's press where an audience row draws no microphone or camera
    // does nothing; the more button drawn there acts.
    void onlyDrawnButtonsAct()
    {
        AttendeeMyWidget* list = makeList();
        setLocalRole(1);
        // Both devices are on, so a missing or closed device cannot be the reason why the presses
        // are ignored; what remains is that the buttons are not drawn on this row.
        CVideoCtrl* viewer = addTile("viewer", 3, 0, true, true);
        setOrder({viewer}, true);
        Presses presses;
        const AttendeeListProbe::Row* row = rowOf(list, "viewer");
        QVERIFY(row);
        // The rectangle is copied, so the later presses do not depend on the row pointer staying
        // valid once a press makes the list repaint.
        const QRect rowRect = row->rect;
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, buttonSpot(*list, rowRect, ButtonCamera));
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, buttonSpot(*list, rowRect, ButtonMic));
        QVERIFY(presses.camera.empty() && presses.mic.empty());
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, buttonSpot(*list, rowRect, ButtonMore));
        QCOMPARE(presses.more, std::vector<CVideoCtrl*>{viewer});
    }

    // Camera and microphone act for a host or administrator, and on the own
    // row; the state asked for is the opposite of the one shown.
    void deviceButtonsAct_data()
    {
        QTest::addColumn<int>("viewerRole");
        QTest::addColumn<bool>("self");
        QTest::addColumn<bool>("acts");
        QTest::addColumn<int>("mouse");
        QTest::newRow("host on a guest") << 1 << false << true << int(Qt::LeftButton);
        QTest::newRow("administrator on a guest") << 2 << false << true << int(Qt::LeftButton);
        QTest::newRow("attendee on another") << 3 << false << false << int(Qt::LeftButton);
        QTest::newRow("attendee on the own row") << 3 << true << true << int(Qt::LeftButton);
        // A cleared role (0) is nobody's host.
        QTest::newRow("cleared role on a guest") << 0 << false << false << int(Qt::LeftButton);
        // Any mouse button presses a row button.
        QTest::newRow("host, right button") << 1 << false << true << int(Qt::RightButton);
        QTest::newRow("own row, middle button") << 3 << true << true << int(Qt::MiddleButton);
    }
    void deviceButtonsAct()
    {
        QFETCH(int, viewerRole);
        QFETCH(bool, self);
        QFETCH(bool, acts);
        QFETCH(int, mouse);
        AttendeeMyWidget* list = makeList();
        setLocalRole(viewerRole);
        // The local attendee gets the same device states as the guest, so one pair of expectations
        // serves both targets: the open microphone asks for false, the closed camera for true.
        local()->SetOpenMic(true);
        local()->SetOpenCamera(false);
        CVideoCtrl* guest = addTile("guest", 3, 1, true, false);
        setOrder({guest});
        Presses presses;
        const std::string id = self ? "me" : "guest";
        for (const int type : {int(ButtonMic), int(ButtonCamera)}) {
            // The row is looked up again for every button, since the first press may have led to a
            // new paint and left an older pointer behind.
            const AttendeeListProbe::Button* button = AttendeeListProbe::buttonOf(rowOf(list, id), type);
            QVERIFY(button);
            QTest::mouseClick(list, Qt::MouseButton(mouse), Qt::NoModifier, button->rect.center());
        }
        QCOMPARE(presses.mic.size(), size_t(acts ? 1 : 0));
        QCOMPARE(presses.camera.size(), size_t(acts ? 1 : 0));
        if (acts) {
            CVideoCtrl* target = self ? local() : guest;
            QVERIFY(presses.mic.front() == std::make_pair(target, false));
            QVERIFY(presses.camera.front() == std::make_pair(target, true));
        }
    }

    // A device the attendee does not have takes no press.
    void missingDeviceTakesNoPress()
    {
        AttendeeMyWidget* list = makeList();
        // As host the viewer may switch a guest's camera, so the role is not what stops the press.
        // The button is still on the row, marked as not present.
        setLocalRole(1);
        CVideoCtrl* guest = addTile("guest", 3, 1);
        guest->SetHasCamera(false);
        setOrder({guest});
        Presses presses;
        const AttendeeListProbe::Row* row = rowOf(list, "guest");
        QVERIFY(row && !buttonOf(row, ButtonCamera)->present);
        QVERIFY(AttendeeListProbe::press(list, "guest", ButtonCamera));
        QVERIFY(presses.camera.empty());
    }

    // The attendee leaves between the paint and the press: nothing is sent
    // for the deleted record, and the next paint leaves the row out.
    void pressAfterTheAttendeeLeft()
    {
        AttendeeMyWidget* list = makeList();
        setLocalRole(1);
        CVideoCtrl* gone = addTile("gone");
        CVideoCtrl* stays = addTile("stays");
        setOrder({gone, stays});
        const AttendeeListProbe::Row* row = rowOf(list, "gone");
        QVERIFY(row);
        // The spot is taken while the attendee still exists. The press after the deletion then
        // hits the row as last painted, while the order holds a pointer to a freed record; the
        // list must not read through that pointer.
        const QPoint spot = buttonOf(row, ButtonMore)->rect.center();
        Presses presses;
        hub().DeleteVideoCtrlByUserID("gone");
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, spot);
        // The painted row can no longer be asked, so its rectangle is rebuilt by hand: the second
        // slot, directly below the local attendee.
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier,
                          buttonSpot(*list, QRect(0, kRowHeight, 360, kRowHeight), ButtonMic));
        QVERIFY(presses.more.empty() && presses.mic.empty());
        // The order still names the deleted record until the worker sorts again.
        QVERIFY(!rowOf(list, "gone"));
        // The remaining attendee moves up from the third slot to the second, so the deleted one
        // leaves no gap.
        QCOMPARE(rowOf(list, "stays")->rect.top(), kRowHeight);
    }

    // While the meeting forbids screenshots, a host sees a tip on the rows of
    // attendees whose client reports the screenshot ability (it can capture
    // the screen despite the ban); hovering it explains.
    void screenshotTip_data()
    {
        // The tip needs three things together: a host or administrator as viewer, a ban in force
        // and a client with the ability. The last three rows each take one of them away.
        QTest::addColumn<int>("viewerRole");
        QTest::addColumn<bool>("forbid");
        QTest::addColumn<bool>("able");
        QTest::addColumn<bool>("tip");
        QTest::newRow("host, able client") << 1 << true << true << true;
        QTest::newRow("administrator, able client") << 2 << true << true << true;
        QTest::newRow("host, client without the ability") << 1 << true << false << false;
        QTest::newRow("host, no ban") << 1 << false << true << false;
        QTest::newRow("attendee") << 3 << true << true << false;
    }
    void screenshotTip()
    {
        QFETCH(int, viewerRole);
        QFETCH(bool, forbid);
        QFETCH(bool, able);
        QFETCH(bool, tip);
        AttendeeMyWidget* list = makeList();
        setLocalRole(viewerRole);
        CZelSignalHelper::GetInstance()->SetForbidSceenShot(forbid);
        // Built by hand because addTile() has no parameter for the screenshot ability.
        CVideoCtrl* tile = new CVideoCtrl;
        tile->SetUserId("old");
        FullCustomerInfo info;
        info.customer_id = 7001;
        info.device_id = "old";
        info.role = 3;
        info.identity = 1;
        info.screenshot_ability = able ? 1 : 0;
        tile->SetFullCustomerInfo(info);
        // Forty wide characters overflow the name's room, so the tip stands at its furthest place,
        // right after the full width given to the name: 48 + 140 + 4 = 192 px from the row's left
        // edge.
        tile->SetNickName(QString(40, QChar(0x8001)));
        hub().AddVideoCtrl("old", tile);
        setOrder({tile});
        const AttendeeListProbe::Row* row = rowOf(list, "old");
        QVERIFY(row);
        QCOMPARE(!row->tipRect.isEmpty(), tip);
        QVERIFY(!list->screenShotTip()->isVisible());
        if (!tip)
            return;
        // The name gives the tip its room: 140 px instead of 145.
        QCOMPARE(row->tipRect.left(), row->rect.left() + 48 + 140 + 4);
        // A copy, because the icon's place is still needed after later paints, including the one
        // that no longer draws it.
        const QRect icon = row->tipRect;
        QTest::mouseMove(list, icon.center());
        QTRY_VERIFY(list->screenShotTip()->isVisible());
        // QRect::bottom() is the last pixel row inside the rectangle, so bottom() + 1 equal to the
        // icon's top means the tip rests on the icon with neither gap nor overlap.
        QCOMPARE(list->screenShotTip()->geometry().bottom() + 1, icon.top());
        QTest::mouseMove(list, QPoint(icon.center().x(), icon.bottom() + 20));
        QTRY_VERIFY(!list->screenShotTip()->isVisible());
        // The ban ends while the tip shows: the next move off the icon hides it.
        QTest::mouseMove(list, icon.center());
        QTRY_VERIFY(list->screenShotTip()->isVisible());
        CZelSignalHelper::GetInstance()->SetForbidSceenShot(false);
        // Painted without the ban, the row has no tip rectangle any more. Hiding the tip therefore
        // must not depend on finding the icon that the mouse has left.
        AttendeeListProbe::paint(list);
        QTest::mouseMove(list, QPoint(icon.center().x(), icon.bottom() + 20));
        QTRY_VERIFY(!list->screenShotTip()->isVisible());
    }

    // ---- names -----------------------------------------------------------------

    void namesArePlainAndCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << "<b>粗</b>" << "<b>粗</b>";
        QTest::newRow("empty") << "" << "";
        // A line break and a tab become one space each, which keeps the name on a single line.
        QTest::newRow("line break") << "甲\n乙\t丙" << "甲 乙 丙";
        // A null expected text means that the exact result is not fixed, as it depends on the
        // font; the test then checks the form of the cut name instead.
        QTest::newRow("overlong") << QString(5000, QChar(0x738B)) << QString();
    }
    void namesArePlainAndCut()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        AttendeeMyWidget* list = makeList();
        CVideoCtrl* tile = addTile("named", 3, 1, false, false, QStringLiteral("x"));
        // The name is set after the tile was added because addTile() would turn the empty one into
        // the id.
        tile->SetNickName(name);
        setOrder({tile});
        const AttendeeListProbe::Row* row = rowOf(list, "named");
        QVERIFY(row);
        // The second condition keeps the empty name in the exact comparison even if its expected
        // text is null; it would otherwise be asked to end in "...".
        if (!shown.isNull() || name.isEmpty())
            QCOMPARE(row->name, shown);
        else
            QVERIFY(row->name.endsWith(QLatin1String("...")) && row->name.size() < 30);
    }

    // Markup in a name is painted as the characters it is written with: the
    // row of "<b>粗</b>" reaches further than the row of "粗" by the tags'
    // width. Rendered markup would leave a bold 粗 no wider than the plain one.
    void markupInANameIsPaintedAsWritten()
    {
        AttendeeMyWidget* list = makeList();
        CVideoCtrl* marked = addTile("marked", 3, 1, false, false, QStringLiteral("<b>粗</b>"));
        CVideoCtrl* plain = addTile("plain", 3, 1, false, false, QStringLiteral("粗"));
        setOrder({marked, plain});
        const AttendeeListProbe::Row* markedRow = rowOf(list, "marked");
        QVERIFY(markedRow);
        const QRect markedRect = markedRow->rect;
        const AttendeeListProbe::Row* plainRow = rowOf(list, "plain");
        QVERIFY(plainRow);
        const QRect plainRect = plainRow->rect;
        const QImage shot = list->grab().toImage();
        // Left of the row buttons, right of the avatar.
        const auto textOf = [list](const QRect& row) {
            // In a list 360 wide this covers x 60 to 259 and so ends before the microphone button
            // at 262. Three pixels are left off at the top and at the bottom to keep the row's
            // edges out of the measurement.
            return QRect(60, row.top() + 3, list->width() - 160, row.height() - 6);
        };
        const WindowChecks::Ink markedInk = WindowChecks::inkIn(shot, textOf(markedRect), 120);
        const WindowChecks::Ink plainInk = WindowChecks::inkIn(shot, textOf(plainRect), 120);
        // Without ink in the plain row its bounds would mean nothing, and the comparison below
        // could pass although no name was painted.
        QVERIFY(plainInk.pixels > 0);
        QFont font = MakeDefaultFont(14);
        font.setPixelSize(14);
        const int tags = QFontMetrics(font).horizontalAdvance(QStringLiteral("<b></b>"));
        // Two thirds of the tags' measured width are enough, as painted ink does not end exactly
        // where the font's advance does. Rendered markup would give a difference near zero and
        // still fail clearly.
        QVERIFY2(markedInk.bounds.right() - plainInk.bounds.right() >= tags * 2 / 3,
                 qPrintable(QStringLiteral("%1 against %2, tags %3")
                                .arg(markedInk.bounds.right())
                                .arg(plainInk.bounds.right())
                                .arg(tags)));
    }

    // The character that made the text too wide stays before "...".
    void cutKeepsTheOverflowingCharacter()
    {
        QFont font = MakeDefaultFont(14);
        font.setPixelSize(14);
        const QFontMetrics fm(font);
        const QString name = QStringLiteral("张三李四王五赵六孙七周八吴九郑十冯十一陈十二");
        const FittedName fitted = fitName(name, fm, 145);
        QVERIFY(fitted.text.endsWith(QLatin1String("...")));
        QCOMPARE(fitted.width, 145);
        const QString kept = fitted.text.chopped(3);
        // The cut reserves room for the dots twice. If a character were 14 px wide and the dots
        // 12, eight characters would need 112 + 24 = 136 and fit into 145, while nine would need
        // 126 + 24 = 150; the ninth overflows and is still kept. The two checks below pin exactly
        // that border.
        const int dots = 2 * fm.horizontalAdvance(QStringLiteral("..."));
        QVERIFY(fm.horizontalAdvance(kept) + dots > 145);
        QVERIFY(fm.horizontalAdvance(kept.chopped(1)) + dots <= 145);
        QVERIFY(name.startsWith(kept));

        // Each of these characters takes two UTF-16 units, so a cut in the middle of one would
        // leave half a pair. An even length ending in a low surrogate shows that the cut fell
        // between characters.
        const QString faces = QString::fromUtf8("😀").repeated(200);
        const QString cut = fitName(faces, fm, 145).text.chopped(3);
        QVERIFY(!cut.isEmpty() && cut.size() % 2 == 0 && cut.back().isLowSurrogate());
    }

    // ---- empty pages, search ---------------------------------------------------

    void placeholders_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("all, nothing found") << int(AttendeeMyWidget::AllAttendees) << true << "没有搜索结果";
        QTest::newRow("all, no order yet") << int(AttendeeMyWidget::AllAttendees) << false << "";
        QTest::newRow("microphones, none on") << int(AttendeeMyWidget::MicOn) << false << "没有未静音的参会者";
        QTest::newRow("microphones, nothing found") << int(AttendeeMyWidget::MicOn) << true << "没有搜索结果";
        QTest::newRow("contacts, none") << int(AttendeeMyWidget::UnJoined) << false << "没有未入会的参会者";
        QTest::newRow("contacts, nothing found") << int(AttendeeMyWidget::UnJoined) << true << "没有搜索结果";
    }
    void placeholders()
    {
        QFETCH(int, mode);
        QFETCH(bool, search);
        QFETCH(QString, text);
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::Mode(mode));
        setLocalRole(1);
        if (mode == AttendeeMyWidget::UnJoined) {
            if (search) {
                // A contact exists but the search result is empty, which separates "nothing found"
                // from "no contacts at all".
                addContact(QStringLiteral("o1"), ZELCHAT_STATUS_CALLING);
                hub().m_bSearchZelChatUnJoinList = true;
            }
        } else {
            // setOrder() is of no use here, as it puts the local attendee into the list and the
            // page would not be empty. Both search flags are set together so that this branch
            // serves the attendee page and the microphone page.
            QGlobalData::AttendeeSnapshot snapshot;
            snapshot.bSearchAttendeeList = search;
            snapshot.bSearchAttendeeMicOnList = search;
            hub().SetAttendeeSnapshot(snapshot);
        }
        AttendeeListProbe::paint(list);
        QCOMPARE(list->placeholderText(), text);
        QVERIFY(list->paintedRows().empty() && list->paintedContacts().empty());
        QVERIFY(list->scrollbarRect().isEmpty());
    }

    void searchResultIsPainted()
    {
        AttendeeMyWidget* list = makeList();
        CVideoCtrl* a = addTile("a");
        CVideoCtrl* b = addTile("b");
        setOrder({a, b});
        QGlobalData::AttendeeSnapshot snapshot = hub().GetAttendeeSnapshot();
        snapshot.bSearchAttendeeList = true;
        snapshot.vecSearchAttendee = {b};
        hub().SetAttendeeSnapshot(snapshot);
        emit hub().sigUpdateAttendeeWidget();
        AttendeeListProbe::paint(list);
        QCOMPARE(list->paintedRows().size(), size_t(1));
        QCOMPARE(list->paintedRows().front().userId, std::string("b"));
        // The height, and with it the scroll range, follows the single row found and not the three
        // rows of the full order.
        QCOMPARE(list->allItemHeight(), kRowHeight);
    }

    void microphonePageCountsItsRows()
    {
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::MicOn);
        QSignalSpy count(list, &AttendeeMyWidget::sigUpdateMicOnNum);
        // setOrder() would count the local attendee if an earlier test had left its microphone on.
        local()->SetOpenMic(false);
        setOrder({addTile("on", 3, 1, true), addTile("off", 3, 1, false)});
        // Read without waiting, so the list has to recount while setOrder() is still emitting its
        // signal.
        QCOMPARE(count.last().first().toInt(), 1);
        AttendeeListProbe::paint(list);
        QCOMPARE(list->paintedRows().size(), size_t(1));
        QCOMPARE(list->paintedRows().front().userId, std::string("on"));
    }

    // ---- scrolling ---------------------------------------------------------------

    void partialFirstRowAndOffsetReset()
    {
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::AllAttendees, 200);
        std::vector<CVideoCtrl*> tiles;
        for (int i = 0; i < 19; ++i)
            tiles.push_back(addTile("t" + std::to_string(i)));
        setOrder(tiles);
        QCOMPARE(list->allItemHeight(), 20 * kRowHeight);
        // Twenty rows of 48 px make 960 px in a window of 200. At offset 60 the local attendee's
        // row is completely above the edge and t0 starts at 48 - 60 = -12, so it is painted in
        // part. The huge offset further down is limited to 960 - 200 = 760.
        list->setCurStartPosY(60);
        AttendeeListProbe::paint(list);
        QCOMPARE(list->paintedRows().front().userId, std::string("t0"));
        QCOMPARE(list->paintedRows().front().rect.top(), -12);
        QVERIFY(!list->scrollbarRect().isEmpty());
        list->setCurStartPosY(100000);
        QCOMPARE(list->curStartPosY(), 20 * kRowHeight - 200);

        // The pointers from tiles[2] on dangle after this loop, so the new order uses the first
        // two alone. Three rows make 144 px, less than the window, and the old offset of 760 has
        // to fall back to 0 or the list would look empty.
        for (int i = 2; i < 19; ++i)
            hub().DeleteVideoCtrlByUserID("t" + std::to_string(i));
        setOrder({tiles[0], tiles[1]});
        QCOMPARE(list->curStartPosY(), 0);
    }

    void shortListHasNoScrollbar()
    {
        // Eleven rows need 528 px and overflow the 90 px by far. The missing scrollbar therefore
        // comes from the window being too low for one, not from a lack of rows.
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::AllAttendees, 90);
        std::vector<CVideoCtrl*> tiles;
        for (int i = 0; i < 10; ++i)
            tiles.push_back(addTile("t" + std::to_string(i)));
        setOrder(tiles);
        AttendeeListProbe::paint(list);
        QVERIFY(list->scrollbarRect().isEmpty());
    }

    void wheelScrolls()
    {
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::AllAttendees, 200);
        std::vector<CVideoCtrl*> tiles;
        for (int i = 0; i < 10; ++i)
            tiles.push_back(addTile("t" + std::to_string(i)));
        setOrder(tiles);
        // An angle of -240 is two wheel notches of 120 towards the user and moves the content by
        // 30 px, so 15 px a notch. Eleven rows in a window of 200 leave 328 px to scroll, so the
        // limit plays no part.
        QWheelEvent down(QPointF(50, 50), QPointF(list->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -240),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &down);
        QCOMPARE(list->curStartPosY(), 30);
    }

    // ---- invited contacts -----------------------------------------------------------

    void contactRowsByStatus_data()
    {
        // The recall column says whether the right-hand button is there, and callAgain what it
        // does: while a call is running it cancels that call, after a failed one it calls again. A
        // status outside the known ones gives no text and no buttons.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("recall");
        QTest::addColumn<bool>("callAgain");
        QTest::newRow("joined") << 1 << "已入会" << false << false << false;
        QTest::newRow("calling") << 10 << "正在呼叫中..." << false << true << false;
        QTest::newRow("timed out") << 11 << "呼叫超时" << true << true << true;
        QTest::newRow("cancelled") << 12 << "呼叫被取消" << true << true << true;
        QTest::newRow("refused") << 13 << "已拒绝" << true << true << true;
        QTest::newRow("to be removed") << 14 << "待移除" << false << true << true;
        QTest::newRow("unknown") << 99 << "" << false << false << false;
        QTest::newRow("negative") << -3 << "" << false << false << false;
    }
    void contactRowsByStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, remove);
        QFETCH(bool, recall);
        QFETCH(bool, callAgain);
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::UnJoined);
        setLocalRole(1);
        addContact(QStringLiteral("o1"), status);
        emit hub().sigZelChatUnJoinListUpdate();
        const AttendeeListProbe::Contact* contact = AttendeeListProbe::contactOf(list, QStringLiteral("o1"));
        QVERIFY(contact);
        QCOMPARE(contact->status, text);
        QCOMPARE(!contact->removeRect.isEmpty(), remove);
        QCOMPARE(!contact->recallRect.isEmpty(), recall);
        QCOMPARE(contact->callAgain, callAgain);

        // An ordinary attendee sees the state without buttons.
        setLocalRole(3);
        // Looked up again because the earlier result describes the row as drawn for a host.
        contact = AttendeeListProbe::contactOf(list, QStringLiteral("o1"));
        QCOMPARE(contact->status, text);
        QVERIFY(contact->removeRect.isEmpty() && contact->recallRect.isEmpty());
    }

    // Remove and call again reach the library with the contact; a row
    // without the button takes no press there.
    void contactButtonsAct_data()
    {
        // pressRemove chooses the left or the right button place. An empty call means that the
        // press must reach neither library function. Cancelling a running call goes through the
        // same function as removing a contact.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("pressRemove");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("argument");
        QTest::newRow("remove") << 11 << true << "CZelSignalHelper::ZelChatDelUnJoined" << "o1";
        QTest::newRow("call again") << 13 << false << "CZelSignalHelper::ZelchatInviteJoin" << "o1";
        QTest::newRow("cancel the call") << 10 << false << "CZelSignalHelper::ZelChatDelUnJoined" << "o1";
        QTest::newRow("joined: no button") << 1 << false << "" << "";
        QTest::newRow("unknown status: no button") << 42 << false << "" << "";
        QTest::newRow("to be removed: no remove") << 14 << true << "" << "";
    }
    void contactButtonsAct()
    {
        QFETCH(int, status);
        QFETCH(bool, pressRemove);
        QFETCH(QString, call);
        QFETCH(QString, argument);
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::UnJoined);
        setLocalRole(1);
        addContact(QStringLiteral("o1"), status);
        emit hub().sigZelChatUnJoinListUpdate();
        const AttendeeListProbe::Contact* contact = AttendeeListProbe::contactOf(list, QStringLiteral("o1"));
        QVERIFY(contact);
        // Where the button stands on every row, drawn or not.
        const int right = contact->rect.right();
        const int top = contact->rect.top() + (contact->rect.height() - 1 - 33) / 2 + 17;
        const QPoint spot = pressRemove ? QPoint(right - 120, top) : QPoint(right - 50, top);
        // Drops whatever was recorded while the list was set up, so the count below covers the
        // press alone.
        ZelSim::clearJournal();
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY(ZelSim::settle());
        // Both functions are added up, so a press that triggered the wrong one, or both, is
        // noticed: the sum has to be 1 and the last recorded call of the expected name must carry
        // the contact's id.
        const int calls = ZelSim::callCount(QStringLiteral("CZelSignalHelper::ZelChatDelUnJoined"))
                          + ZelSim::callCount(QStringLiteral("CZelSignalHelper::ZelchatInviteJoin"));
        QCOMPARE(calls, call.isEmpty() ? 0 : 1);
        if (!call.isEmpty())
            QVERIFY(ZelSim::lastCall(call).args.first().toString().contains(argument));
    }

    void contactGoneBeforeThePress()
    {
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::UnJoined);
        setLocalRole(1);
        tagZelChatUnJoinPerson* person = addContact(QStringLiteral("o1"), ZELCHAT_STATUS_TIMEOUT);
        emit hub().sigZelChatUnJoinListUpdate();
        const AttendeeListProbe::Contact* contact = AttendeeListProbe::contactOf(list, QStringLiteral("o1"));
        QVERIFY(contact);
        const QPoint spot = contact->removeRect.center();
        // Taken out of the hub's list before the delete; otherwise cleanup() would delete the
        // contact a second time. No update signal is sent, so the press meets a row painted for a
        // contact that no longer exists.
        hub().m_vecZelChatUnJoin.removeOne(person);
        delete person;
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::ZelChatDelUnJoined")), 0);
    }

    void contactSearchPaintsTheResult()
    {
        AttendeeMyWidget* list = makeList(AttendeeMyWidget::UnJoined);
        // Both contacts have the same status, so the name alone decides which of them the search
        // finds.
        addContact(QStringLiteral("o1"), 10, QStringLiteral("小红"));
        addContact(QStringLiteral("o2"), 10, QStringLiteral("小蓝"));
        hub().SearchZelChatUnJoinListByText(QStringLiteral("蓝"));
        AttendeeListProbe::paint(list);
        QCOMPARE(list->paintedContacts().size(), size_t(1));
        QCOMPARE(list->paintedContacts().front().openId, QStringLiteral("o2"));
        QCOMPARE(list->paintedContacts().front().name, QStringLiteral("小蓝"));
    }

    // ---- the worker replaces the order while the list paints -------------------------

    void paintsWhileTheOrderIsReplaced()
    {
        AttendeeMyWidget* list = makeList();
        std::vector<CVideoCtrl*> tiles;
        for (int i = 0; i < 200; ++i)
            tiles.push_back(addTile("t" + std::to_string(i)));
        setOrder(tiles);
        std::atomic<bool> stop{false};
        // The worker captures its own copy of the vector, so the two threads share no container of
        // the test, just the hub and the atomic flag. The tiles themselves live until cleanup(),
        // after the join; what changes under the painting list is the order, not the records.
        std::thread worker([&stop, tiles] {
            std::vector<CVideoCtrl*> order = tiles;
            while (!stop) {
                std::reverse(order.begin(), order.end());
                QGlobalData::AttendeeSnapshot snapshot;
                snapshot.vecAttendee = order;
                snapshot.vecAttendeeOpenMic = std::vector<CVideoCtrl*>(order.begin(), order.begin() + 20);
                hub().SetAttendeeSnapshot(snapshot);
            }
        });
        // No checking macro may stand between the start of the thread and join(): a failed one
        // returns from the function, and destroying a thread that is still joinable ends the whole
        // program.
        for (int i = 0; i < 300; ++i)
            AttendeeListProbe::paint(list);
        stop = true;
        worker.join();
        // The window of 480 px holds ten rows of 48 px, whichever of the orders the last paint
        // picked up.
        QCOMPARE(list->paintedRows().size(), size_t(10));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstAttendeeList)
#include "tst_attendeelist.moc"
