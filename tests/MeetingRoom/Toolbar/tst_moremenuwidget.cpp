// The menu of actions on one attendee: which rows the local user's role and
// the attendee's state offer, where they sit, and that a press hands the
// record back once and closes the menu.
#include "MeetingRoom/Toolbar/MoreMenuItem.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "QGlobalFunc.h"

#include "TestSupport.h"
#include "WindowChecks.h"
#include "ZelMeetingDLL.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The part of a contact record the tests vary. The braces in the tables fill the fields by
// position, as in Target{1, 3, false, 0} for localRole, role, self and identity, and leave the
// rest at their defaults, so a field moved or inserted among these changes the meaning of the rows
// without an error. In the tables role 1 is the host, 2 an administrator and 3 an attendee;
// identity 0 is audience and 1 a guest.
struct Target {
    int localRole = 3;
    int role = 3;
    bool self = false;
    int identity = 1;
    bool camera = false;
    bool mic = false;
    bool allLook = false;
    bool lockLook = false;
    bool focusOnly = false;
    bool changeable = true;
};

// Builds the record the menu is given. The user id is the same for every target, and the press
// test compares it with the one handed back.
MORE_MENU_CONTACT_INFO recordOf(const Target& t)
{
    MORE_MENU_CONTACT_INFO info;
    info.qstrUserID = QStringLiteral("u20001");
    info.iCustomerID = 30001;
    info.iLocalRole = t.localRole;
    info.iRole = t.role;
    info.bIsSelf = t.self;
    info.iIdentity = t.identity;
    info.bOpenCamera = t.camera;
    info.bOpenMic = t.mic;
    info.bAllLook = t.allLook;
    info.bLockLook = t.lockLook;
    info.bFocusOnly = t.focusOnly;
    info.bIdentityChangeable = t.changeable;
    return info;
}

// The rows a signal belongs to, by the text they show.
using MenuSignal = void (MoreMenuWidget::*)(MORE_MENU_CONTACT_INFO&);

} // namespace

// QTest keeps the table's values in QVariant-like storage by type, which needs Target known to the
// meta-type system. The macro specialises a template in the global namespace, so it has to stand
// outside the unnamed one.
Q_DECLARE_METATYPE(Target)

class TstMoreMenuWidget : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. Both flags live in a singleton, so without this a
    // test that sets a breakout or a whiteboard would change the rows of those after it. The first
    // flag is negative: true means that no breakout is running.
    void init()
    {
        CGlobal::Instance().SetDiscussNotRunning(true);
        CGlobal::Instance().SetOtherShareBoard(false);
    }

    void rowsByRoleAndState_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("hasViewer");
        QTest::addColumn<QStringList>("rows");
        // One variable serves several rows. It is assigned a whole new Target each time, so that a
        // flag set for one row doesn't carry over to the next.
        Target t;
        QTest::newRow("attendee on an audience member")
            << Target{3, 3, false, 0} << true << QStringList{"发消息"};
        t = Target{3, 3, false, 1};
        t.camera = true;
        QTest::newRow("attendee on a guest with camera") << t << false << QStringList{"发消息", "锁定看TA"};
        t = Target{3, 3, true, 1};
        QTest::newRow("attendee on the own tile")
            << t << false << QStringList{"取消静音", "打开摄像头", "改名"};
        // The fullest menu: with camera and microphone open and an audience in the meeting, all
        // ten rows are offered. The press test uses the same target to reach each of them.
        t = Target{1, 3, false, 1};
        t.camera = true;
        t.mic = true;
        QTest::newRow("host on a guest with audience in the meeting")
            << t << true
            << QStringList{"静音",   "关闭摄像头", "发消息",   "转让主持人", "设为管理员",
                           "设为观众", "改名",       "全员看TA", "锁定看TA",   "请出会议"};
        QTest::newRow("host on an audience member")
            << Target{1, 3, false, 0} << true
            << QStringList{"邀请发言", "发消息", "转让主持人", "设为管理员", "设为嘉宾", "改名", "请出会议"};
        // An administrator isn't offered the administrator row again, and has no identity row
        // either, although he is a guest and there is an audience.
        QTest::newRow("host on an administrator")
            << Target{1, 2, false, 1} << true
            << QStringList{"邀请发言", "打开摄像头", "发消息", "转让主持人", "改名", "请出会议"};
        // The rows an administrator gets on the host are those he gets on another administrator:
        // nobody of his own rank or above can be put out. On an attendee the last row is there.
        QTest::newRow("administrator on the host")
            << Target{2, 1, false, 1} << true << QStringList{"邀请发言", "打开摄像头", "发消息", "改名"};
        QTest::newRow("administrator on an administrator")
            << Target{2, 2, false, 1} << true << QStringList{"邀请发言", "打开摄像头", "发消息", "改名"};
        QTest::newRow("administrator on an attendee")
            << Target{2, 3, false, 0} << true << QStringList{"邀请发言", "发消息", "设为嘉宾", "改名", "请出会议"};
        // The same target as the host on an audience member above, with hasViewer false: 设为嘉宾 is
        // the one row that goes.
        QTest::newRow("no audience in the meeting")
            << Target{1, 3, false, 0} << false
            << QStringList{"邀请发言", "发消息", "转让主持人", "设为管理员", "改名", "请出会议"};
        // An identity that is neither 0 nor 1 gets no identity row and no camera row; the others
        // stay, as does the menu itself.
        QTest::newRow("identity outside the table")
            << Target{1, 3, false, 7} << true
            << QStringList{"邀请发言", "发消息", "转让主持人", "设为管理员", "改名", "请出会议"};
        t = Target{1, 3, false, 1};
        t.camera = true;
        t.allLook = true;
        t.focusOnly = true;
        t.changeable = false;
        QTest::newRow("the attendee everybody sees")
            << t << true
            << QStringList{"邀请发言", "关闭摄像头", "发消息", "转让主持人", "设为管理员", "改名", "取消全员看TA",
                           "请出会议"};
        // The camera is closed here, yet the lock can be undone: an open camera matters for
        // offering a look, not for cancelling one.
        t = Target{3, 3, false, 1};
        t.lockLook = true;
        QTest::newRow("the attendee the user locked on") << t << false << QStringList{"发消息", "取消锁定看TA"};
    }
    void rowsByRoleAndState()
    {
        QFETCH(Target, target);
        QFETCH(bool, hasViewer);
        QFETCH(QStringList, rows);
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info = recordOf(target);
        menu.setHasViewer(hasViewer);
        menu.setCurrentContactAndStatus(info);
        // Compares texts and order. A mismatch ends the test here, so the lookups below run with
        // texts the menu really shows.
        QCOMPARE(menu.visibleItems(), rows);

        // The rows follow each other, 12 px below the top and above the bottom.
        int y = 12;
        for (const QString& text : rows) {
            MoreMenuItem* row = menu.itemByText(text);
            QVERIFY(row);
            QCOMPARE(row->pos(), QPoint(0, y));
            QCOMPARE(row->height(), MoreMenuWidget::kItemHeight);
            y += MoreMenuWidget::kItemHeight;
        }
        // After n rows y is 12 + n * kItemHeight, so the height comes to 24 + n * kItemHeight:
        // hidden rows leave no gap and the menu shrinks with them.
        QCOMPARE(menu.size(), QSize(150, y + 12));
    }

    // The menu shows an edge around its own ground.
    void theMenuShowsItsEdge()
    {
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info = recordOf(Target{1, 3, false, 1});
        menu.setCurrentContactAndStatus(info);
        menu.show();
        // The checks below look at what is painted, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&menu, TestWaits::kHangMs));
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::blendingEdges(&menu, 4, 40, false));
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(&menu));
    }

    // While a breakout discussion runs nobody is made administrator.
    void noAdministratorDuringBreakout()
    {
        CGlobal::Instance().SetDiscussNotRunning(false);
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info = recordOf(Target{1, 3, false, 1});
        menu.setCurrentContactAndStatus(info);
        QVERIFY(!menu.visibleItems().contains(QStringLiteral("设为管理员")));
        // A row that must still be there: the check before it would also pass on an empty menu.
        QVERIFY(menu.visibleItems().contains(QStringLiteral("转让主持人")));
    }

    // A whiteboard share hides both look rows unless the look is active.
    void lookRowsWhileAWhiteboardIsShared_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QStringList>("looks");
        // The camera is open and the local user is host, which without the share offers both
        // looks, so an empty list is the share's doing.
        QTest::newRow("not active") << false << QStringList{};
        QTest::newRow("active") << true << QStringList{"取消全员看TA", "取消锁定看TA"};
    }
    void lookRowsWhileAWhiteboardIsShared()
    {
        QFETCH(bool, active);
        QFETCH(QStringList, looks);
        CGlobal::Instance().SetOtherShareBoard(true);
        Target t{1, 3, false, 1};
        t.camera = true;
        t.allLook = active;
        t.lockLook = active;
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info = recordOf(t);
        menu.setCurrentContactAndStatus(info);
        QStringList shown;
        // 看TA is part of the offering and of the cancelling texts of both looks, so neither form
        // can slip through.
        for (const QString& text : menu.visibleItems())
            if (text.contains(QStringLiteral("看TA")))
                shown << text;
        QCOMPARE(shown, looks);
    }

    // Every row carries its picture, in either palette.
    void rowsShowTheirIcon_data()
    {
        QTest::addColumn<bool>("lightSkin");
        QTest::newRow("dark") << false;
        QTest::newRow("light") << true;
    }
    void rowsShowTheirIcon()
    {
        QFETCH(bool, lightSkin);
        const bool saved = QGlobalFunc::m_bIsNewSkin;
        QGlobalFunc::m_bIsNewSkin = lightSkin;
        {
            // The menu lives in a block of its own, so it is built, painted and destroyed before
            // the palette flag is put back.
            MoreMenuWidget menu;
            Target t{1, 3, false, 1};
            t.camera = true;
            MORE_MENU_CONTACT_INFO info = recordOf(t);
            menu.setHasViewer(true);
            menu.setCurrentContactAndStatus(info);
            for (const QString& text : menu.visibleItems()) {
                MoreMenuItem* row = menu.itemByText(text);
                const QImage img = row->grab().toImage();
                // A pixel near the corner stands for the row's ground. The icon is looked for in
                // the 20 by 20 square from (16, 8), left of the text, and the first pixel that
                // differs is enough; both loops then stop.
                const QRgb background = img.pixel(2, 2);
                bool drawn = false;
                for (int y = 8; y < 28 && !drawn; ++y)
                    for (int x = 16; x < 36 && !drawn; ++x)
                        drawn = img.pixel(x, y) != background;
                QVERIFY2(drawn, qPrintable(text));
            }
        }
        QGlobalFunc::m_bIsNewSkin = saved;
    }

    // A press hands the record over once, closes the menu and reports the
    // close once; the microphone and camera rows hand over the wished state.
    void pressHandsTheRecordOver_data()
    {
        // The number is the index into rowSignals in the test below: a row added here needs its
        // signal at the same place there, and the two counts of 10 raised.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("signal");
        QTest::newRow("microphone") << "静音" << 0;
        QTest::newRow("camera") << "关闭摄像头" << 1;
        QTest::newRow("message") << "发消息" << 2;
        QTest::newRow("host") << "转让主持人" << 3;
        QTest::newRow("administrator") << "设为管理员" << 4;
        QTest::newRow("audience") << "设为观众" << 5;
        QTest::newRow("rename") << "改名" << 6;
        QTest::newRow("all look") << "全员看TA" << 7;
        QTest::newRow("lock look") << "锁定看TA" << 8;
        QTest::newRow("remove") << "请出会议" << 9;
    }
    void pressHandsTheRecordOver()
    {
        QFETCH(QString, text);
        QFETCH(int, signal);
        const MenuSignal rowSignals[] = {
            &MoreMenuWidget::sigMenuOpenMicClicked,       &MoreMenuWidget::sigMenuCloseCameraClicked,
            &MoreMenuWidget::sigMenuSendMessageClicked,   &MoreMenuWidget::sigMenuTransferHostClicked,
            &MoreMenuWidget::sigMenuSetAdministratorClicked, &MoreMenuWidget::sigIdentityClicked,
            &MoreMenuWidget::sigMenuRenameClicked,        &MoreMenuWidget::sigMenuAllLookAtHimClicked,
            &MoreMenuWidget::sigMenuLockLookAtHimClicked, &MoreMenuWidget::sigMenuKickOutAtteneeClicked};
        QString handedOver;
        // Both start as true, the state in the record, so the false expected after a microphone or
        // camera press can come only from the slot.
        bool micWish = true;
        bool cameraWish = true;
        MoreMenuWidget menu;
        Target t{1, 3, false, 1};
        t.camera = true;
        t.mic = true;
        MORE_MENU_CONTACT_INFO info = recordOf(t);
        menu.setHasViewer(true);
        menu.setCurrentContactAndStatus(info);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu, TestWaits::kHangMs));

        // The record is passed by reference, which a signal spy cannot keep.
        int counts[10] = {};
        // The ten signals are all counted, not just the expected one, so a row wired to a
        // neighbour's signal shows up. The index is captured by value because the loop variable is
        // gone when the signal fires.
        for (int i = 0; i < 10; ++i)
            connect(&menu, rowSignals[i], this, [&counts, i](MORE_MENU_CONTACT_INFO&) { ++counts[i]; });
        int closed = 0;
        connect(&menu, &MoreMenuWidget::sigMoreMenuHide, this, [&closed](MORE_MENU_CONTACT_INFO&) { ++closed; });
        // Copies the fields out while the reference is valid. Sender and receiver share a thread,
        // so the slot runs inside the click and the checks after it need no waiting.
        connect(&menu, rowSignals[signal], this, [&](MORE_MENU_CONTACT_INFO& r) {
            handedOver = r.qstrUserID;
            micWish = r.bOpenMic;
            cameraWish = r.bOpenCamera;
        });
        MoreMenuItem* row = menu.itemByText(text);
        QVERIFY(row);
        // The point lies in the row to the right of the icon square, where a user would hit the
        // text.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 17));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(counts[i], i == signal ? 1 : 0);
        QCOMPARE(handedOver, QStringLiteral("u20001"));
        QVERIFY(!menu.isVisible());
        QCOMPARE(closed, 1);
        // Record in: both open. Microphone pressed: false and true come back; camera pressed: true
        // and false; rename or another row: true and true. The pressed row thus flips its own
        // state and leaves the other alone.
        QCOMPARE(micWish, signal != 0);
        QCOMPARE(cameraWish, signal != 1);
        // The menu keeps the wish until it opens again.
        QCOMPARE(menu.currentContact().bOpenMic, signal != 0);
    }

    // Losing the focus closes the menu, which reports it once.
    void focusLostCloses()
    {
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info = recordOf(Target{1, 3, false, 1});
        menu.setCurrentContactAndStatus(info);
        int closed = 0;
        connect(&menu, &MoreMenuWidget::sigMoreMenuHide, this, [&closed](MORE_MENU_CONTACT_INFO&) { ++closed; });
        menu.show();
        menu.activateWindow();
        menu.setFocus();
        // Activation is up to the window system and may come late. The menu must really hold the
        // focus first, or there would be none to lose below.
        QTRY_VERIFY(menu.hasFocus());
        // A second window of the application takes the activation over; it has to outlive the wait
        // for the menu to hide.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!menu.isVisible());
        // Counted after the menu is gone, so a second report made while closing would be seen.
        QCOMPARE(closed, 1);
    }
};

// The test class is declared in a .cpp, so the meta-object code moc makes for it is included
// below; without it the Q_OBJECT class would not link.
ZEL_TEST_MAIN(TstMoreMenuWidget)
#include "tst_moremenuwidget.moc"
