// The personal meeting room page, reached from the main window's settings:
// the room's number and link, the rights panel over the main window, and the
// defaults of meetings the user starts: shown from the store without writing
// anything back, and each choice of the user stored at once.
#include "SettingsWindowFixture.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Component/MessageTip.h"
#include "Component/WidgetMacTitle.h"
#include "MainUI/MainUi_Setting_MeetingRoomWgt.h"
#include "MainUI/MainUi_Setting_MeetingRoom_RoomWgt2.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>

#include <cmath>

namespace {
// Amy has every field the page and the rights panel show, with blanks around the company that must
// not appear. Bob has neither company, link, capacity, expiry nor duration, which brings out the
// texts for missing values.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "password": "Secret-1", "userId": "u1", "nickname": "Amy", "customerId": "501",
                  "company": "  甲公司  ", "roomUrl": "https:\/\/meet.example\/r\/amy", "capacity": 50,
                  "rightExpired": 1767225600, "singleDuration": 120 },
                { "account": "bob", "password": "Bob-1234", "userId": "u2", "nickname": "Bob", "customerId": "502" } ]
})";

// Calls that store a meeting-room default.
const QStringList kStores{
    QStringLiteral("CGlobal::SetLocalMeetingMute"),        QStringLiteral("CGlobal::SaveLocalMeetingMute"),
    QStringLiteral("CGlobal::SetLocalMeetingNotRemind"),   QStringLiteral("CGlobal::SetRemindReceiver"),
    QStringLiteral("CGlobal::SaveLocalMeetingTips"),       QStringLiteral("CGlobal::SetLocalMeetingShareDesktop"),
    QStringLiteral("CGlobal::SaveLocalMeetingAllowCancelMute"), QStringLiteral("CGlobal::SetShareWatermark"),
    QStringLiteral("CGlobal::SetForbidScreenShot"),        QStringLiteral("CGlobal::SetEnableMeetingMinutes"),
    QStringLiteral("CGlobal::SaveLocalMeetingRange"),
};
} // namespace

class TstMainUiSettingMeetingRoom : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<SettingsWindowFixture> m_window;

    // The login finishes only while events are processed, hence settle() before the check. A
    // failing QVERIFY leaves just this helper: the failure is recorded, but the calling test runs
    // on.
    void logIn(const char* account, const char* password)
    {
        CZelAccountHelper::GetInstance()->LoginV2(account, password, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    }

    // Null means that the settings did not open or that the navigation led to another kind of
    // page.
    MainUi_Setting_MeetingRoomWgt* openPage()
    {
        if (!m_window->open())
            return nullptr;
        return qobject_cast<MainUi_Setting_MeetingRoomWgt*>(m_window->choose(MainUISettingWgt::NavMeetingRoom));
    }

    // Adds up the calls of every name in kStores, so 0 proves that none of them ran; any other
    // total does not tell which one did.
    static int stores()
    {
        int n = 0;
        for (const QString& call : kStores)
            n += ZelSim::callCount(call);
        return n;
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QString error;
        QVERIFY2(ZelSim::loadScenario(kScenario, &error), qPrintable(error));
        // Tests here click the minutes switch, whose row the value 2 hides. The value must be set
        // before the page is built.
        CGlobal::Instance().m_iSessionCloudType = 1;
        // The login precedes the window so that the page opens for amy. The journal is cleared
        // after both, leaving only what the test itself causes.
        logIn("amy", "Secret-1");
        m_window = std::make_unique<SettingsWindowFixture>();
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        m_window.reset();
        ToastProbe::clearToasts();
        // Set by hand in init(), so put back by hand here for the next test.
        CGlobal::Instance().m_iSessionCloudType = 0;
        ZelSim::reset();
        m_data.reset();
    }

    void showsThePersonalRoomAndCopiesItsLink()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        const QString room = QString::fromStdString(CZelSignalHelper::GetInstance()->GetUserRoomID());
        QVERIFY(!room.isEmpty());
        QCOMPARE(page->meetingIdLabel()->text(), room);
        // The escaped slashes of the scenario arrive as plain ones.
        QCOMPARE(page->meetingLinkLabel()->text(), QStringLiteral("https://meet.example/r/amy"));
        // Only that the user's data was asked for matters; how often the page asks is left open.
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetSignalUserInfoByCustomerID")) >= 1);

        ToastProbe::ShownToasts shown;
        QTest::mouseClick(page->copyLinkButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("https://meet.example/r/amy"));
        QVERIFY(shown.texts().contains(QStringLiteral("邀请链接已复制到剪切板")));
    }

    void withoutALogInTheNumberStaysEmpty()
    {
        // init() has logged amy in, so that login is taken back, and settled, before the page is
        // opened for the first time.
        CZelAccountHelper::GetInstance()->ProcessLogin(10);
        QVERIFY(ZelSim::settle());
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        QVERIFY(page->meetingIdLabel()->text().isEmpty());
        QVERIFY(page->meetingLinkLabel()->text().isEmpty());
        // The rights panel must open without an account too and fall back to its text for no
        // organisation.
        QTest::mouseClick(page->viewRightsButton(), Qt::LeftButton);
        QVERIFY(page->rightsPanel()->isVisible());
        QCOMPARE(page->rightsPanel()->orgText(), QStringLiteral("无"));
    }

    // Showing the stored defaults writes nothing back, also for a stored
    // value the page has no row for.
    void fillingThePageStoresNothing_data()
    {
        QTest::addColumn<int>("mute");
        QTest::addColumn<int>("receiver");
        QTest::addColumn<int>("range");
        // The second row uses values outside each box's rows, above the end for mute and range and
        // below zero for the receiver.
        QTest::newRow("in range") << 2 << 1 << 1;
        QTest::newRow("out of range") << 7 << -4 << 5;
    }
    void fillingThePageStoresNothing()
    {
        QFETCH(int, mute);
        QFETCH(int, receiver);
        QFETCH(int, range);
        CGlobal& settings = CGlobal::Instance();
        // These setters are among the very calls that stores() counts, so they run before the
        // journal is cleared.
        settings.SetLocalMeetingMute(mute);
        settings.SetRemindReceiver(receiver);
        settings.SetLocalMeetingShareDesktop(0);
        settings.SaveLocalMeetingAllowCancelMute(false);
        settings.SetEnableMeetingMinutes(true);
        settings.SetShareWatermark(false, "501");
        settings.SetForbidScreenShot(true, "501");
        settings.SaveLocalMeetingRange(range);
        ZelSim::clearJournal();
        // The spy is in place before the page opens, because filling the range box is the moment
        // when a stray announcement could go out.
        QSignalSpy announced(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSaveMeetingRange);

        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        // The mute box has rows 0 to 2, so 2 selects the last and 7 gives -1, no selection. In the
        // same way receiver -4 and range 5 select nothing and are not forced to a valid row.
        QCOMPARE(page->muteModeBox()->currentIndex(), mute < 3 ? mute : -1);
        QCOMPARE(page->reminderBox()->currentIndex(), receiver >= 0 ? receiver : -1);
        QCOMPARE(page->joinRangeBox()->currentIndex(), range < 2 ? range : -1);
        QVERIFY(!page->allowShareSwitch()->isChecked());
        QVERIFY(!page->allowUnmuteSwitch()->isChecked());
        QVERIFY(page->minutesSwitch()->isChecked());
        QVERIFY(page->forbidScreenShotSwitch()->isChecked());
        // Screenshots forbidden: the watermark shows on and locked.
        QVERIFY(page->watermarkSwitch()->isChecked());
        QVERIFY(!page->watermarkSwitch()->isEnabled());
        // Shown again, still nothing is written.
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavMeetingRoom);
        // The second showing fills the boxes again, so this total covers both the first fill and
        // the refill.
        QCOMPARE(stores(), 0);
        QCOMPARE(announced.count(), 0);
        QCOMPARE(settings.GetLocalMeetingMute(), mute);
        QCOMPARE(settings.GetRemindReceiver(), receiver);
        QCOMPARE(settings.LoadLocalMeetingRange(), range);
        // The watermark was stored as off and merely looks on because of the screenshot ban. The
        // store must keep the user's own choice.
        QVERIFY(!settings.LoadShareWatermark("501"));
    }

    void reminderChoicesAreStored()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        CGlobal& settings = CGlobal::Instance();
        QVERIFY(pickRow(page->reminderBox(), 3));   // 不通知
        // The last row is not stored as receiver 3: it sets the separate "do not remind" value to
        // 1, with the receiver at 2.
        QCOMPARE(settings.GetLocalMeetingNotRemind(), 1);
        QCOMPARE(settings.GetRemindReceiver(), 2);
        // Both values are saved in one call, the "do not remind" value first and the receiver
        // second.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalMeetingTips")).args, (QVariantList{1, 2}));
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavMeetingRoom);
        // With receiver 2 still stored, the row could also be number 2; the "do not remind" value
        // has to win when the page is filled again.
        QCOMPARE(page->reminderBox()->currentText(), QStringLiteral("不通知"));

        QVERIFY(pickRow(page->reminderBox(), 1));   // 主持人
        // Choosing a receiver has to clear the "do not remind" value as well, or the next showing
        // would go back to the last row.
        QCOMPARE(settings.GetLocalMeetingNotRemind(), 0);
        QCOMPARE(settings.GetRemindReceiver(), 1);

        QVERIFY(pickRow(page->muteModeBox(), 2));
        QCOMPARE(settings.GetLocalMeetingMute(), 2);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalMeetingMute")), 1);
    }

    void switchesAreStoredAtOnce()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        CGlobal& settings = CGlobal::Instance();
        // The state is read first and its opposite expected, so the test does not depend on what
        // the defaults are.
        const bool share = page->allowShareSwitch()->isChecked();
        QTest::mouseClick(page->allowShareSwitch(), Qt::LeftButton);
        QCOMPARE(settings.GetLocalMeetingShareDesktop(), share ? 0 : 1);
        // The choice goes to the signal helper too, not just into the settings; both hold it as 0
        // or 1.
        QCOMPARE(CZelSignalHelper::GetInstance()->m_iShareDesktop, share ? 0 : 1);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalMeetingShareDesktop")), 1);

        const bool unmute = page->allowUnmuteSwitch()->isChecked();
        QTest::mouseClick(page->allowUnmuteSwitch(), Qt::LeftButton);
        QCOMPARE(settings.IsLocalMeetingAllowCancelMute(), !unmute);

        const bool minutes = page->minutesSwitch()->isChecked();
        QTest::mouseClick(page->minutesSwitch(), Qt::LeftButton);
        QCOMPARE(settings.IsEnableMeetingMinutes(), !minutes);
        // The switch changes the stored default and the value for the current meeting together.
        QCOMPARE(settings.IsCurrentEnableMeetingMinutes(), !minutes);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalMeetingMinutes")), 1);
    }

    void forbiddingScreenshotsLocksTheWatermarkOn()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        CGlobal& settings = CGlobal::Instance();
        QCheckBox* watermark = page->watermarkSwitch();
        // The watermark must start off, so that finding it on below can be put down to the ban.
        QVERIFY(!watermark->isChecked());
        QTest::mouseClick(page->forbidScreenShotSwitch(), Qt::LeftButton);
        QVERIFY(watermark->isChecked());
        QVERIFY(!watermark->isEnabled());
        // The ban stores both settings, under amy's customer number 501. The check with 502 shows
        // that the number keeps the accounts apart.
        QVERIFY(settings.LoadShareWatermark("501"));
        QVERIFY(settings.LoadForbidScreenShot("501"));
        // Another account keeps its own choices.
        QVERIFY(!settings.LoadForbidScreenShot("502"));

        QTest::mouseClick(page->forbidScreenShotSwitch(), Qt::LeftButton);
        QVERIFY(watermark->isEnabled());
        // Lifting the ban only unlocks the watermark. It stays on, and stored as on, until the
        // user turns it off.
        QVERIFY(watermark->isChecked());
        QVERIFY(settings.LoadShareWatermark("501"));
        QVERIFY(!settings.LoadForbidScreenShot("501"));
        // A disabled check box ignores clicks, so this one also proves that the lock is really
        // gone.
        QTest::mouseClick(watermark, Qt::LeftButton);
        QVERIFY(!settings.LoadShareWatermark("501"));
    }

    void theTipExplainsTheScreenshotBan()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        QEvent enter(QEvent::Enter);
        // The event goes straight to the icon, so the tip's appearance does not depend on where
        // the real pointer is.
        QApplication::sendEvent(page->forbidScreenShotTipIcon(), &enter);
        QVERIFY(page->watermarkTip()->isVisible());
        QCOMPARE(page->watermarkTip()->tipsContents(), QStringLiteral("开启此功能，将同步开启会议水印"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(page->forbidScreenShotTipIcon(), &leave);
        QVERIFY(!page->watermarkTip()->isVisible());
    }

    void privateCloudHidesTheMinutesRow()
    {
        CGlobal& settings = CGlobal::Instance();
        settings.SetEnableMeetingMinutes(true);
        // Overrides the value of init() before the page is built, which is when the row has to be
        // left out of view.
        settings.m_iSessionCloudType = 2;
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        QVERIFY(!page->minutesSwitch()->isVisible());
        // Hiding the row must not switch the setting off.
        QVERIFY(settings.IsEnableMeetingMinutes());
    }

    // The page's join range moves the start panel's, which stores it; a
    // range announced elsewhere moves the page's row without a new store.
    void joinRangeFollowsTheOtherControls()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        QSignalSpy announced(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSaveMeetingRange);
        QVERIFY(pickRow(page->joinRangeBox(), 1));
        // Exactly one announcement: moving the start panel's control must not come back to this
        // page as a second one.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().value(0).toInt(), 1);
        QCOMPARE(CGlobal::Instance().LoadLocalMeetingRange(), 1);

        emit QGlobalDataSignals::Instance().sigSaveMeetingRange(0);
        QCOMPARE(page->joinRangeBox()->currentIndex(), 0);
        // The spy also records the signal emitted by the test. Two is therefore the user's choice
        // plus that one, and a third would mean that the page had announced the change again.
        QCOMPARE(announced.count(), 2);
    }

    void rightsPanelShowsTheAccountOverTheGreyedWindow()
    {
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        // The panel is created by the first click on the button, so until then the page has none.
        QVERIFY(!page->rightsPanel());
        QTest::mouseClick(page->viewRightsButton(), Qt::LeftButton);
        MainUi_Setting_MeetingRoom_RoomWgt2* panel = page->rightsPanel();
        QVERIFY(panel && panel->isVisible());
        // The panel belongs to the main window and not to the page, which lets it lie over the
        // whole window together with the grey cover.
        QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(m_window->main.get()));
        QVERIFY(m_window->main->isGrayShown());
        QCOMPARE(panel->orgText(), QStringLiteral("甲公司"));
        QCOMPARE(panel->capacityText(), QStringLiteral("50方（共享组织容量）"));
        QCOMPARE(panel->durationText(), QStringLiteral("120分钟"));
        QString expected;
        // The expected text comes from the library's own conversion, so the check holds in any
        // time zone.
        CZelSignalHelper::GetInstance()->UtcTimeToLocalTime(1767225600UL, expected);
        QCOMPARE(panel->expiredText(), expected);
        // Each half is rounded down by itself. With 1000 and 401 px this gives 500 - 200 = 300,
        // whereas (1000 - 401) / 2 would be 299.
        QCOMPARE(panel->x(), m_window->main->width() / 2 - panel->width() / 2);

        QTest::mouseClick(panel->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(!m_window->main->isGrayShown());

        // Kept and filled anew: another account without organisation.
        QTest::mouseClick(page->viewRightsButton(), Qt::LeftButton);
        // The second opening reuses the same object, so the pointer taken above stays valid for
        // the checks that follow.
        QCOMPARE(page->rightsPanel(), panel);
        logIn("bob", "Bob-1234");
        // The panel was open during bob's login, so it is closed and opened again: filling it anew
        // is expected of the opening.
        QTest::mouseClick(panel->titleStrip()->closeButton(), Qt::LeftButton);
        QTest::mouseClick(page->viewRightsButton(), Qt::LeftButton);
        QCOMPARE(panel->orgText(), QStringLiteral("无"));
        // Bob's account names no capacity and no duration; the panel then shows 300方 without the
        // remark about a shared capacity, and 不限制.
        QCOMPARE(panel->capacityText(), QStringLiteral("300方"));
        QCOMPARE(panel->durationText(), QStringLiteral("不限制"));
    }

    // A validity the service cannot mean gives no date and no conversion.
    void unusableValidityShowsNoDate_data()
    {
        QTest::addColumn<double>("expiry");
        QTest::newRow("negative") << -1.0;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << double(INFINITY);
        // This is a finite number, so a test for infinity alone would let it through. Converting a
        // double beyond the target's range to an integer is undefined in C++, so the range has to
        // be checked before the conversion.
        QTest::newRow("beyond the type") << 1e300;
    }
    void unusableValidityShowsNoDate()
    {
        QFETCH(double, expiry);
        QVERIFY(ZelSim::setRightExpired(expiry));
        MainUi_Setting_MeetingRoomWgt* page = openPage();
        QVERIFY(page);
        // Cleared just before the panel opens, so the count of 0 below speaks of filling the panel
        // alone.
        ZelSim::clearJournal();
        QTest::mouseClick(page->viewRightsButton(), Qt::LeftButton);
        QVERIFY(page->rightsPanel()->isVisible());
        QVERIFY(page->rightsPanel()->expiredText().isEmpty());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::UtcTimeToLocalTime")), 0);
        // Only the date is left empty. The other fields of the same account are still filled, here
        // with amy's 120 minutes.
        QCOMPARE(page->rightsPanel()->durationText(), QStringLiteral("120分钟"));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiSettingMeetingRoom)
#include "tst_mainuisettingmeetingroom.moc"
