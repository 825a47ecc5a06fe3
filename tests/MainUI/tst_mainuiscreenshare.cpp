// The "屏幕共享" page: the code field takes six letters or digits, the start
// button sends only a complete code to the meeting controller and rests for
// a while, a start during a meeting waits for the meeting's end with the
// code of the click, and the library's join is relayed while the page shows.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "MainUI/MainUIScreenShareWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/SelectButton.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalSpy>

namespace {
const char* kScenario = R"({
  "accounts": [ { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户",
                  "customerId": "90001" } ],
  "savedAccount": "demo",
  "rooms": [
    { "number": "300000001", "topic": "投屏会话", "owner": "u10009", "shareCode": "Ab12C3",
      "attendees": [ { "userId": "t1", "nickname": "会议室大屏", "terminal": true } ] }
  ]
})";

const QString kEnter = QStringLiteral("CZelSignalHelper::EnterMeetingWithShareCode");

// The codes the controller asked the library to enter by, in order.
QStringList enteredCodes()
{
    QStringList out;
    for (const ZelSim::Call& call : ZelSim::calls(kEnter))
        out << call.args.value(0).toString();
    return out;
}

bool controlsEnabled(MainUIScreenShareWgt& page)
{
    return page.startButton()->isEnabled() && page.codeEdit()->isEnabled() && page.voiceCheck()->isEnabled();
}

bool controlsDisabled(MainUIScreenShareWgt& page)
{
    return !page.startButton()->isEnabled() && !page.codeEdit()->isEnabled() && !page.voiceCheck()->isEnabled();
}

// Key presses with the text, as a keyboard or an input method sends them.
void typeCode(MainUIScreenShareWgt& page, const QString& text)
{
    page.codeEdit()->clear();
    page.codeEdit()->setFocus();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(page.codeEdit(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, page.codeEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A meeting the application manager knows of, for the page to wait for.
struct InMeeting {
    InMeeting()
    {
        manager = new NorvaneAppManager(nullptr);
        manager->m_bInMeeting = true;
        QGlobalDataProcess::Instance().m_pAppManager = manager;
    }
    ~InMeeting()
    {
        QGlobalDataProcess::Instance().m_pAppManager = nullptr;
        delete manager;
    }
    NorvaneAppManager* manager;
};
} // namespace

class TstMainUiScreenShare : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<MainUIScreenShareWgt> m_page;

    MainUIScreenShareWgt& page() { return *m_page; }

private slots:
    // One stand-in for the class: the controller listens to it from its
    // creation on, as in the program.
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        MeetingController::Instance();
    }
    void cleanupTestCase()
    {
        ZelSim::settle();
        QVERIFY(QGlobalFunc::WaitJoinMeetingNameSaved());
        m_data.reset();
    }

    void init()
    {
        ZelSim::clearSwitches();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
        // The entry is answered nowhere here: only what was asked counts.
        ZelSim::setSilent(kEnter);
        MeetingController::Instance()->SetJoinByShareCode(QString(), false);
        QGlobalData::Instance().m_bJoinByShareCode = false;
        m_page = std::make_unique<MainUIScreenShareWgt>();
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get(), TestWaits::kHangMs));
        ToastProbe::clearToasts();
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        m_page.reset();
        ToastProbe::clearToasts();
        ZelSim::settle();
    }

    void formAsDrawn()
    {
        QCOMPARE(page().codeEdit()->placeholderText(), QStringLiteral("请输入6位投屏码"));
        QCOMPARE(page().startButton()->text(), QStringLiteral("开始共享"));
        QCOMPARE(page().startButton()->geometry(), QRect(200, 260, 272, 42));
        QCOMPARE(page().codeEdit()->geometry(), QRect(200, 200, 272, 42));
        QVERIFY(!page().voiceCheck()->isVisible());
        QVERIFY(!page().voiceCheck()->isChecked());
        // Shown: the field has the keyboard.
        QTRY_VERIFY(page().codeEdit()->hasFocus());
        // A press on the page's background takes it away.
        QTest::mouseClick(&page(), Qt::LeftButton, {}, QPoint(20, 500));
        QVERIFY(!page().codeEdit()->hasFocus());
    }

    void typingKeepsSixLettersOrDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters and digits") << "aB3dE9" << "aB3dE9";
        QTest::newRow("too long") << "abc123xyz" << "abc123";
        QTest::newRow("signs between") << "a-b c_1.2" << "abc12";
        QTest::newRow("other scripts") << QStringLiteral("投屏a１2") << "a2";
    }
    void typingKeepsSixLettersOrDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        typeCode(page(), typed);
        QCOMPARE(page().codeEdit()->text(), kept);
    }

    // Only a whole code is sent; anything else says what is missing and
    // leaves the page as it was.
    void incompleteCodesAreNotSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tip");
        QTest::newRow("empty") << "" << "请输入投屏码";
        QTest::newRow("five characters") << "Ab12C" << "请输入6位投屏码";
        QTest::newRow("one character") << "7" << "请输入6位投屏码";
    }
    void incompleteCodesAreNotSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tip);
        typeCode(page(), typed);
        QTest::mouseClick(page().startButton(), Qt::LeftButton);
        QTRY_VERIFY(ToastProbe::toastShows(tip));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingWithShareCode", 0);
        QVERIFY(controlsEnabled(page()));
        QCOMPARE(page().codeEdit()->text(), typed);
        QVERIFY(!page().isPending());
    }

    // A whole code goes to the controller; the controls rest, then come back.
    void wholeCodeEntersTheTerminalsMeeting()
    {
        QScopedValueRollback<int> lock(MainUIScreenShareWgt::s_iControlsLockMs, 300);
        typeCode(page(), QStringLiteral("Ab12C3"));
        QTest::mouseClick(page().startButton(), Qt::LeftButton);
        QCOMPARE(enteredCodes(), QStringList{QStringLiteral("Ab12C3")});
        QVERIFY(controlsDisabled(page()));
        QVERIFY(MeetingController::Instance()->IsJoinByShareCode());
        QTRY_VERIFY(controlsEnabled(page()));
        QVERIFY(!page().isPending());
    }

    // A click during a meeting waits. Media rooms left while the meeting
    // goes on (a move into a breakout group) do not start it; the end of
    // the meeting does, with the code of the click, not the field's.
    void startDuringAMeetingWaitsForItsEnd()
    {
        QScopedValueRollback<int> lock(MainUIScreenShareWgt::s_iControlsLockMs, 100);
        InMeeting meeting;
        typeCode(page(), QStringLiteral("Ab12C3"));
        QTest::mouseClick(page().startButton(), Qt::LeftButton);
        QVERIFY(page().isPending());
        QVERIFY(controlsDisabled(page()));
        QTRY_VERIFY(controlsEnabled(page()));
        page().InitContorl();
        typeCode(page(), QStringLiteral("zz9"));

        ZelSim::post(WM_RTC_EXIT_ROOM, 0, 0);
        QVERIFY(ZelSim::settle());
        QCoreApplication::processEvents();
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingWithShareCode", 0);
        QVERIFY(page().isPending());

        // The room's exit: the controller closes the meeting and the
        // manager's flag goes down.
        emit QGlobalDataSignals::Instance().sigExitMeetingRoom(MEETING_END_LEAVE);
        QVERIFY(!meeting.manager->m_bInMeeting);
        QTRY_COMPARE(enteredCodes(), QStringList{QStringLiteral("Ab12C3")});
        QVERIFY(!page().isPending());
        QVERIFY(controlsDisabled(page()));
        QCOMPARE(page().codeEdit()->text(), QStringLiteral("zz9"));
        // The controller's clean-up after the end did not undo the entry.
        QVERIFY(MeetingController::Instance()->IsJoinByShareCode());
        QVERIFY(QGlobalData::Instance().m_bJoinByShareCode);
    }

    // After a meeting that ended before its media room was reported left,
    // the report starts the waiting share; another report adds nothing.
    void mediaRoomLeftAfterTheEndStartsOnce()
    {
        InMeeting meeting;
        typeCode(page(), QStringLiteral("Ab12C3"));
        QTest::mouseClick(page().startButton(), Qt::LeftButton);
        QVERIFY(page().isPending());
        meeting.manager->m_bInMeeting = false;
        ZelSim::post(WM_RTC_EXIT_ROOM, 0, 0);
        ZelSim::post(WM_RTC_EXIT_ROOM, 0, 0);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(enteredCodes(), QStringList{QStringLiteral("Ab12C3")});
        QCoreApplication::processEvents();
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingWithShareCode", 1);
    }

    // A report that the media room was left while nothing waits gives the
    // controls back at once.
    void mediaRoomLeftGivesTheControlsBack()
    {
        typeCode(page(), QStringLiteral("Ab12C3"));
        QTest::mouseClick(page().startButton(), Qt::LeftButton);
        QVERIFY(controlsDisabled(page()));
        ZelSim::post(WM_RTC_EXIT_ROOM, 0, 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(controlsEnabled(page()));
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingWithShareCode", 1);
    }

    // The library's join is relayed as 65546 with its record while the page
    // shows; not while it is hidden (a join started elsewhere), nor without
    // a record.
    void joinIsRelayedOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("record");
        QTest::newRow("shown") << true << true;
        QTest::newRow("hidden") << false << true;
        QTest::newRow("no record") << true << false;
    }
    void joinIsRelayedOnlyWhileShown()
    {
        QFETCH(bool, shown);
        QFETCH(bool, record);
        ZelSim::clearSwitches();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        page().setVisible(shown);
        QSignalSpy relayed(&page(), &MainUIScreenShareWgt::sigScreenShareJoin);
        if (record) {
            MeetingController::Instance()->SetJoinByShareCode(QStringLiteral("Ab12C3"), false);
            QVERIFY(MeetingController::Instance()->MyJoinByShareCode());
        } else {
            ZelSim::post(WM_JOINED_MEETING, 0, 0);
        }
        QVERIFY(ZelSim::settle());
        if (record)
            QTRY_VERIFY(MeetingController::Instance()->GetActiveMeetingDialog());
        QCOMPARE(relayed.count(), shown && record ? 1 : 0);
        if (!relayed.isEmpty()) {
            QCOMPARE(relayed.first().at(0).toInt(), int(APP_MSG_SCREEN_SHARE_JOIN));
            QVERIFY(relayed.first().at(1).value<uintptr_t>() != 0);
        }
        if (MeetingController::Instance()->GetActiveMeetingDialog()) {
            MeetingController::Instance()->slotCloseMeetingRoom(MEETING_END_LEAVE);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiScreenShare)
#include "tst_mainuiscreenshare.moc"
