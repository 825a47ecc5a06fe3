// One entry of the planned list: its layout, the detail click, and the
// start (with the appointment's settings looked up) or entry it hands to
// the meeting controller, at most once in 3 s.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "MainUI/MainUIMeetingToAttendBlankWgt.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "ZelAccountHelper.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// The tests call this with a ScopedUserData already in place. The two controller calls are
// silenced once the log-in has settled; the tests then read from the journal which of them was
// made and with what arguments.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    // No meeting window: the requests are only journalled.
    ZelSim::setSilent(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"));
    ZelSim::setSilent(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
}

// The program-wide click clock as if the last accepted click was long ago.
void clickClockLongAgo()
{
    // Both clocks are static and outlive the items, so a click in one test could block a click in
    // the next. 10000 ms back lies well outside the 3000 ms in which a further click is refused.
    MainUiMeetingPlannedWgt::s_llLastClickMs = MainUiMeetingPlannedWgt::NowMs() - 10000;
    MainUiMeetingPlannedWgt::s_llLastEnterMs = MainUiMeetingPlannedWgt::NowMs() - 10000;
}

// Gives the item a meeting that begins in an hour and lasts 1800 s. The number has the spaces of
// its display form, which the checks on what reaches the controller depend on. Action 1 starts the
// meeting, 2 enters it.
void fill(MainUiMeetingPlannedWgt& item, const std::string& code, int action)
{
    const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
    item.SetMeetingInfo("333 444 555", code, "1234", start, start.addSecs(1800));
    item.SetActionType(action);
}
} // namespace

// The tests of the button share one path: sign in, set the click clock back, fill the item, click,
// settle, read the journal. settle() has to come before the reading, because a look-up may be
// answered only after the click has returned.
class TstMainUiPlanned : public QObject {
    Q_OBJECT

private slots:
    void titleChangesTheHeight()
    {
        MainUiMeetingPlannedWgt item(nullptr, 1);
        item.ShowTitleDayAndDate(true);
        QCOMPARE(item.height(), 126);
        // isHidden() reads the widget's own flag. The item is never shown here, so isVisible()
        // would be false in both states. The title accounts for 126 - 82 = 44 px of the height.
        QVERIFY(!item.titleArea()->isHidden());
        item.ShowTitleDayAndDate(false);
        QCOMPARE(item.height(), 82);
        QVERIFY(item.titleArea()->isHidden());
        QCOMPARE(item.width(), 620);
    }

    // A short and a long number, so that the mark's place is checked against different lengths of
    // the line.
    void recurringMarkFollowsTheTimeLine_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("short") << "123456";
        QTest::newRow("long") << "123456789012";
    }
    void recurringMarkFollowsTheTimeLine()
    {
        QFETCH(QString, number);
        MainUiMeetingPlannedWgt item(nullptr, 1);
        item.SetIsCycleMeeting(true);
        item.SetDateTime(QStringLiteral("10:00-11:00  ") + number);
        QVERIFY(!item.cycleMark()->isHidden());
        QLabel* line = item.dateTimeLabel();
        // The expected place is taken from the label as it was laid out, not from fixed numbers: a
        // label at x 20 with a width of 150 puts the mark at 178.
        QCOMPARE(item.cycleMark()->x(), line->x() + line->width() + 8);
        QCOMPARE(item.cycleMark()->y(), line->y() - 1);
        QCOMPARE(item.titleLabel()->y(), line->height() + 6);
        item.SetIsCycleMeeting(false);
        item.SetDateTime(number);
        QVERIFY(item.cycleMark()->isHidden());
    }

    void actionTypeNamesTheButton()
    {
        MainUiMeetingPlannedWgt item(nullptr, 1);
        QCOMPARE(item.actionButton()->text(), QStringLiteral("开始"));
        item.SetActionType(2);
        QCOMPARE(item.actionButton()->text(), QStringLiteral("加入"));
        // Type 2 is in force before this, so the 1 read back shows that an unknown type falls back
        // to starting instead of keeping the last type.
        item.SetActionType(7);
        QCOMPARE(item.actionButton()->text(), QStringLiteral("开始"));
        QCOMPARE(item.ActionType(), 1);
    }

    // The press is at x 300. A release at 300 opens the detail and one at 301 does not, so there
    // is no tolerance for a small drag.
    void releaseAtThePressOpensTheDetail_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("emitted");
        QTest::newRow("same place") << 0 << 1;
        QTest::newRow("one pixel away") << 1 << 0;
    }
    void releaseAtThePressOpensTheDetail()
    {
        QFETCH(int, dx);
        QFETCH(int, emitted);
        MainUiMeetingPlannedWgt item(nullptr, 42);
        item.show();
        QSignalSpy spy(&item, &MainUiMeetingPlannedWgt::meetingPlannedWgtSignalScheduleDetail);
        QTest::mousePress(&item, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
        QTest::mouseRelease(&item, Qt::LeftButton, Qt::NoModifier, QPoint(300 + dx, 100));
        QCOMPARE(spy.count(), emitted);
        // Without a signal the spy is empty and at(0) would be out of range. 42 is the id given to
        // the constructor.
        if (emitted)
            QCOMPARE(spy.at(0).at(0).toInt(), 42);
    }

    void startHandsTheLookedUpSettingsOn()
    {
        TestSupport::ScopedUserData data;
        logIn();
        clickClockLongAgo();
        // The id and the code belong to the same appointment. The look-up goes by the code; the
        // start that follows carries both, the id as argument 4 and the code as argument 5.
        MainUiMeetingPlannedWgt item(nullptr, 8103);
        fill(item, "apt-8103", 1);
        QTest::mouseClick(item.actionButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2")).args.value(0).toString(),
                 QStringLiteral("apt-8103"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 1);
        // value() gives an invalid QVariant past the end of the list, so a call with too few
        // arguments fails a comparison below instead of reading out of range.
        const QVariantList args = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SponsorMeetingReg")).args;
        QCOMPARE(args.value(3).toInt(), 1);   // members of the organisation only, as scheduled
        QCOMPARE(args.value(4).toInt(), 8103);
        QCOMPARE(args.value(5).toString(), QStringLiteral("apt-8103"));
        // The number in display form reaches the controller as digits alone.
        QCOMPARE(CGlobal::Instance().m_strCurRoomID, std::string("333444555"));
    }

    void failedLookUpStartsNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("scripted");
        // Two ways to fail: a request scripted to return 500, and an unknown code with nothing
        // scripted (0), where the service's own answer is the failure. The user sees the same
        // toast for both.
        QTest::newRow("service error") << "apt-8101" << 500;
        QTest::newRow("no such meeting") << "apt-none" << 0;
    }
    void failedLookUpStartsNothing()
    {
        QFETCH(QString, code);
        QFETCH(int, scripted);
        TestSupport::ScopedUserData data;
        logIn();
        if (scripted)
            ZelSim::setResult(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2"), scripted);
        clickClockLongAgo();
        MainUiMeetingPlannedWgt item(nullptr, 8101);
        fill(item, code.toStdString(), 1);
        // A toast left over from an earlier row would satisfy the check below.
        ToastProbe::clearToasts();
        QTest::mouseClick(item.actionButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        QVERIFY(ToastProbe::toastShows(QStringLiteral("获取会议数据失败，请重试")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 0);
    }

    void clicksWithinThreeSecondsCount_data()
    {
        QTest::addColumn<bool>("sinceStart");
        // The limit holds across items. In this row the first click is accepted and the second, on
        // another item, is refused: one start. In the next row the clock already reads the
        // present, so both are refused and the count is 0.
        QTest::newRow("two items, one after the other") << false;
        QTest::newRow("right after the program started") << true;
    }
    void clicksWithinThreeSecondsCount()
    {
        QFETCH(bool, sinceStart);
        TestSupport::ScopedUserData data;
        logIn();
        clickClockLongAgo();
        // Only this clock moves to the present. s_llLastEnterMs stays 10 s back, so this one is
        // enough to refuse a start.
        if (sinceStart)
            MainUiMeetingPlannedWgt::s_llLastClickMs = MainUiMeetingPlannedWgt::NowMs();
        MainUiMeetingPlannedWgt first(nullptr, 8101);
        MainUiMeetingPlannedWgt second(nullptr, 8103);
        fill(first, "apt-8101", 1);
        fill(second, "apt-8103", 1);
        QTest::mouseClick(first.actionButton(), Qt::LeftButton);
        QTest::mouseClick(second.actionButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", sinceStart ? 0 : 1);
    }

    // Action 2 goes straight to the controller: no look-up and no start, and "333 444 555" arrives
    // without its spaces.
    void othersEnterTheMeeting()
    {
        TestSupport::ScopedUserData data;
        logIn();
        clickClockLongAgo();
        MainUiMeetingPlannedWgt item(nullptr, 8102);
        fill(item, "apt-8102", 2);
        QTest::mouseClick(item.actionButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 0);
        ZEL_COMPARE_CALLS("MeetingApi_GetAppointInfoByUnicodeV2", 0);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::EnterMeetingReg")).args.value(0).toString(),
                 QStringLiteral("333444555"));
    }

    void placeholderStates_data()
    {
        // setType() takes a bool, so the int column adds a third state: -1 skips the call and
        // shows what the constructor leaves, 1 passes true and 0 passes false.
        QTest::addColumn<int>("type");   // -1: never set
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("css");
        QTest::newRow("fresh") << -1 << "暂无会议" << "";
        QTest::newRow("empty") << 1 << "没有要参加的会议" << "black";
        QTest::newRow("error") << 0 << "数据加载失败" << "intel-error";
    }
    void placeholderStates()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, css);
        MainUIMeetingToAttendBlankWgt blank;
        if (type >= 0)
            blank.setType(type == 1);
        QCOMPARE(blank.textLabel()->text(), text);
        QCOMPARE(blank.imageLabel()->property("css").toString(), css);
        QCOMPARE(blank.size(), QSize(646, 514));
    }
};

// With Q_OBJECT in a .cpp file, the moc output has to be included after the class, as is done
// below.
ZEL_TEST_MAIN(TstMainUiPlanned)
#include "tst_mainuiplanned.moc"
