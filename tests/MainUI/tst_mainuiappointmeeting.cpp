// The scheduling form: its checks before the library is asked, the answers of
// scheduling and changing, the fill from a planned meeting (kept as loaded,
// also when the user's information is reloaded), the random password, and
// input the form must survive.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "../App/MessageCapture.h"

#include "CGlobal.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingTypes.h"
#include "Component/SelectDateTimeWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

namespace {
// Call names as the simulator keeps them, used both to set a result and to look up the last call.
const char* const kNew = "CZelSignalHelper::NewMeetingAppointment";
const char* const kUpdate = "CZelSignalHelper::UpdateMeetingAppointment";

// A failed QVERIFY leaves only this function, not its caller; init calls it last, so nothing there
// runs on without a login.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}


// The start goes in before the end: the form moves the end to one hour after a changed start, so
// an end written first would be overwritten. The fields hold whole minutes, the seconds are
// dropped.
void setStart(MainUiMeetingAppointMeeting& page, const QDateTime& start, const QDateTime& end)
{
    page.fromDateEdit()->setText(start.date().toString(QStringLiteral("yyyy年MM月dd日")));
    page.fromTimeEdit()->setText(start.time().toString(QStringLiteral("hh:mm")));
    page.endDateEdit()->setText(end.date().toString(QStringLiteral("yyyy年MM月dd日")));
    page.endTimeEdit()->setText(end.time().toString(QStringLiteral("hh:mm")));
}

// A planned meeting of one hour that starts on a full minute a little under two hours ahead, in
// milliseconds. At second 1000 the division gives minute 16, plus 120 is 136, times 60000 is
// 8160000. The mute, number and camera values are the ones fillFromARecord expects to find in the
// form; an empty password means a meeting without one.
AppointmentInfoAll record(const std::string& title, const std::string& password, int scope)
{
    AppointmentInfoAll a;
    a.title = title;
    a.password = password;
    const qint64 start = (QDateTime::currentSecsSinceEpoch() / 60 + 120) * 60000;
    a.start_time = start;
    a.end_time = start + 3600000;
    a.detail.join_scope = scope;
    a.detail.mute_mode = 2;
    a.detail.random_number = 0;
    a.detail.camera_on_join = 2;
    return a;
}
} // namespace

// Each test logs in on fresh user data, builds its own form and either fills the fields or loads a
// record with setAppointModify, then presses the OK button. The outcome is read from the toasts,
// the form's signals, the fields and the simulator's record of the library call. Results set in
// ZelSim and the password rule in CGlobal outlive a form, so they are set before the click or the
// form that depends on them, and cleanup puts the rule back. Without a loaded record OK schedules
// a new meeting, with one it changes the meeting of the given number.
class TstMainUiAppointMeeting : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        logIn();
    }
    void cleanup()
    {
        ZelSim::clearSwitches();
        // An empty rule means four digits. storedPasswordAndTheRule counts on that and runs after
        // rows that set "2".
        CGlobal::Instance().SetSignalSysCfgPwdLimit(QString());
        m_data.reset();
    }

    void defaultsAtShow()
    {
        MainUiMeetingAppointMeeting page;
        page.show();
        const QDateTime start = QDateTime::fromString(page.fromDateEdit()->text() + " " + page.fromTimeEdit()->text(),
                                                      QStringLiteral("yyyy年M月d日 hh:mm"));
        QVERIFY(start.isValid());
        // The proposed start is a full hour. Only the time of the end is compared, so a start at
        // 23:00 with an end at 00:00 holds too.
        QCOMPARE(start.time().minute(), 0);
        QCOMPARE(page.endTimeEdit()->text(), start.addSecs(3600).time().toString(QStringLiteral("hh:mm")));
        QCOMPARE(page.passwordEdit()->text().size(), 4);
        QCOMPARE(page.shareCombo()->currentIndex(), 1);
        QVERIFY(!page.forbidCheck()->isChecked());
    }

    // Each row breaks one rule and keeps the others, so the toast tells which check refused.
    // "past" still has a valid length of an hour, and its two minutes stay in the past after the
    // seconds are cut off. An end equal to the start is refused like an earlier one, and a subject
    // of blanks gets another message than an empty one. Rule "2" widens the password to four to
    // six digits.
    void refusedBeforeTheLibrary_data()
    {
        QTest::addColumn<int>("startOffset");   // seconds from now
        QTest::addColumn<int>("length");        // seconds
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        QTest::newRow("past") << -120 << 3600 << "周会" << "" << "1234" << "会议开始时间不能小于当前时间";
        QTest::newRow("end before start") << 7200 << -600 << "周会" << "" << "1234" << "开始时间不能大于等于结束时间";
        QTest::newRow("end at start") << 7200 << 0 << "周会" << "" << "1234" << "开始时间不能大于等于结束时间";
        QTest::newRow("no subject") << 7200 << 3600 << "" << "" << "1234" << "请添加会议主题";
        QTest::newRow("blank subject") << 7200 << 3600 << "   " << "" << "1234" << "会议主题输入格式有误，请重新输入";
        QTest::newRow("short password") << 7200 << 3600 << "周会" << "" << "123" << "参会密码必须为4位";
        QTest::newRow("six not four") << 7200 << 3600 << "周会" << "" << "123456" << "参会密码必须为4位";
        QTest::newRow("short of 4~6") << 7200 << 3600 << "周会" << "2" << "123" << "参会密码必须为4~6位";
    }
    void refusedBeforeTheLibrary()
    {
        QFETCH(int, startOffset);
        QFETCH(int, length);
        QFETCH(QString, subject);
        QFETCH(QString, rule);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        CGlobal::Instance().SetSignalSysCfgPwdLimit(rule);
        MainUiMeetingAppointMeeting page;
        page.show();
        const QDateTime start = QDateTime::currentDateTime().addSecs(startOffset);
        setStart(page, start, start.addSecs(length));
        page.endDateEdit()->setText(start.addSecs(length).date().toString(QStringLiteral("yyyy年MM月dd日")));
        page.endTimeEdit()->setText(start.addSecs(length).time().toString(QStringLiteral("hh:mm")));
        page.titleEdit()->setText(subject);
        // setText cuts to the maximum length. With a limit of 4, "123456" would become the valid
        // "1234" and the row "six not four" would have nothing to refuse.
        page.passwordEdit()->setMaxLength(6);
        page.passwordEdit()->setText(password);
        ToastProbe::clearToasts();
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QVERIFY2(ToastProbe::toastShows(toast), qPrintable(ToastProbe::toastTexts().join('\n')));
        ZEL_COMPARE_CALLS("CZelSignalHelper::NewMeetingAppointment", 0);
        // A refusal leaves the input in place for the user to correct.
        QCOMPARE(page.titleEdit()->text(), subject);
    }

    void emptyTimesAreRefused()
    {
        MainUiMeetingAppointMeeting page;
        page.show();
        page.titleEdit()->setText(QStringLiteral("周会"));
        page.fromTimeEdit()->clear();
        ToastProbe::clearToasts();
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QVERIFY(ToastProbe::toastShows(QStringLiteral("请输入会议开始时间")));
        // Filling the start gets past the first check and also rewrites the end, so the end date
        // can be cleared only after this.
        page.fromTimeEdit()->setText(QStringLiteral("23:00"));
        page.endDateEdit()->clear();
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QVERIFY(ToastProbe::toastShows(QStringLiteral("请输入会议结束时间")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::NewMeetingAppointment", 0);
    }

    // Only result 0 emits the success signal. The scope column is the range the form shows
    // afterwards: 10217 moves it to entry 1, the others leave it at 0.
    void answersOfScheduling_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("scope");
        QTest::newRow("scheduled") << 0 << "预约成功" << 1 << 0;
        QTest::newRow("organisation changed") << 10201 << "因所属组织变更，预约会议已失效" << 0 << 0;
        QTest::newRow("range refused")
            << 10217 << "您只能发起组织内成员可加入的会议，如需调整请联系公司会议管理员" << 0 << 1;
        QTest::newRow("missing") << 10207 << "预约失败" << 0 << 0;
    }
    void answersOfScheduling()
    {
        QFETCH(int, result);
        QFETCH(QString, toast);
        QFETCH(int, successes);
        QFETCH(int, scope);
        if (result != 0)
            ZelSim::setResult(QString::fromLatin1(kNew), result);
        MainUiMeetingAppointMeeting page;
        page.show();
        QSignalSpy done(&page, &MainUiMeetingAppointMeeting::sigAppointMeetingSuccess);
        // Markup in a subject has to reach the library and stay in the field letter for letter.
        page.titleEdit()->setText(QStringLiteral("<b>周会</b>"));
        // Not the random one offered: four random digits turn up in a log by
        // chance now and then.
        page.passwordEdit()->setText(QStringLiteral("586213"));
        ToastProbe::clearToasts();
        // Starts right before the click, so the log searched below is that of the scheduling
        // itself.
        MessageCapture log;
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QVERIFY(ToastProbe::toastShows(toast));
        QCOMPARE(done.count(), successes);
        QCOMPARE(page.scopeCombo()->currentIndex(), scope);
        const QVariantList args = ZelSim::lastCall(QString::fromLatin1(kNew)).args;
        QCOMPARE(args.value(0).toString(), QStringLiteral("<b>周会</b>"));
        // The journal writes <set> in place of the password, so this shows that one was passed
        // without giving its digits.
        QCOMPARE(args.value(3).toString(), QStringLiteral("<set>"));
        QCOMPARE(args.value(4).toBool(), false);
        QCOMPARE(args.value(13).toInt(), 0);
        // Read from the field and not repeated from above, because setText cuts to the field's
        // limit: with a limit of 4 the form holds and sends 5862.
        QVERIFY(!log.contains(page.passwordEdit()->text()));
        QCOMPARE(page.titleEdit()->text(), QStringLiteral("<b>周会</b>"));
    }

    // 10207, a plain failure when scheduling, here leads back to the meeting's details without a
    // toast and with true as second argument; a success returns with false. Any other failure,
    // such as 5, keeps the user on the form.
    void answersOfChanging_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("shortUrl");
        QTest::addColumn<int>("returns");
        QTest::newRow("changed") << 0 << "修改成功" << false << 1;
        QTest::newRow("missing") << 10207 << "" << true << 1;
        QTest::newRow("failed") << 5 << "修改失败，请稍后重试" << false << 0;
    }
    void answersOfChanging()
    {
        QFETCH(int, result);
        QFETCH(QString, toast);
        QFETCH(bool, shortUrl);
        QFETCH(int, returns);
        ZelSim::setResult(QString::fromLatin1(kUpdate), result);
        MainUiMeetingAppointMeeting page;
        AppointmentInfoAll a = record("周会", "1234", 0);
        page.setAppointModify(8101, &a);
        page.show();
        QSignalSpy back(&page, &MainUiMeetingAppointMeeting::sigReturnAppointPlantDetailed);
        ToastProbe::clearToasts();
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::lastCall(QString::fromLatin1(kUpdate)).args.value(0).toInt(), 8101);
        // An empty text stands for no toast at all, not for a toast without words.
        if (toast.isEmpty())
            QCOMPARE(ToastProbe::toastTexts(), QStringList());
        else
            QVERIFY(ToastProbe::toastShows(toast));
        // Polled, since the way back may come after the click has been handled.
        QTRY_COMPARE(back.count(), returns);
        if (returns)
            QCOMPARE(back.at(0), (QList<QVariant>{8101, shortUrl}));
    }

    // Changing meetings one after the other: the password limit is the
    // rule's, or the stored password's when that is longer, never the
    // longest one seen. A stored password longer than the rule, kept as it
    // is, lets another change be saved; a new one follows the rule.
    void storedPasswordAndTheRule()
    {
        MainUiMeetingAppointMeeting page;   // rule: 4 digits
        AppointmentInfoAll longer = record("周会", "123456", 0);
        page.setAppointModify(31, &longer);
        // The stored password has six digits and the rule asks for four, so the longer of the two
        // sets the limit; at 4 the field would cut it to 1234.
        QCOMPARE(page.passwordEdit()->maxLength(), 6);
        page.show();
        page.titleEdit()->setText(QStringLiteral("周会改"));
        ToastProbe::clearToasts();
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        // The six digits break the rule but are the stored ones, so a change of the subject alone
        // goes through.
        QVERIFY(!ToastProbe::toastShows(QStringLiteral("参会密码必须为4位")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateMeetingAppointment", 1);
        QCOMPARE(ZelSim::lastCall(QString::fromLatin1(kUpdate)).args.value(1).toString(), QStringLiteral("周会改"));

        AppointmentInfoAll shorter = record("评审", "1234", 0);
        page.setAppointModify(32, &shorter);
        // Back to 4 although the form has just shown a limit of 6: the limit is worked out anew
        // for each meeting.
        QCOMPARE(page.passwordEdit()->maxLength(), 4);

        // Loading the long record again raises the limit to 6, so the new password below fits
        // uncut and is refused by the rule, not shortened by the field.
        page.setAppointModify(33, &longer);
        page.passwordEdit()->setText(QStringLiteral("654321"));
        ToastProbe::clearToasts();
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QVERIFY(ToastProbe::toastShows(QStringLiteral("参会密码必须为4位")));
        // Still the one call from the first change; the refused one never reached the library.
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateMeetingAppointment", 1);
    }

    // Result 10207 makes the form go back to the details, which may happen after the click. The
    // page is on the heap so that it can be destroyed in between.
    void lateReturnAfterThePageIsGone()
    {
        ZelSim::setResult(QString::fromLatin1(kUpdate), 10207);
        auto* page = new MainUiMeetingAppointMeeting;
        AppointmentInfoAll a = record("周会", "", 0);
        page->setAppointModify(3, &a);
        page->show();
        QTest::mouseClick(page->okButton(), Qt::LeftButton);
        delete page;
        bool passed = false;
        // Keeps the event loop running for 400 ms after the delete, so that a return still pending
        // would fire now. The test passes if nothing touches the destroyed page.
        QTimer::singleShot(400, [&passed] { passed = true; });
        QTRY_VERIFY(passed);
    }

    void fillFromARecord()
    {
        MainUiMeetingAppointMeeting page;
        AppointmentInfoAll with = record("周会", "654321", 1);
        page.setAppointModify(7, &with);
        QVERIFY(page.passwordCheck()->isChecked());
        QCOMPARE(page.passwordEdit()->text(), QStringLiteral("654321"));
        QCOMPARE(page.muteCombo()->currentIndex(), 2);
        QCOMPARE(page.numberCombo()->currentIndex(), 1);
        QVERIFY(!page.numberCombo()->isEnabled());
        QVERIFY(page.videoCheck()->isChecked());
        // The page has not been shown yet, so isVisible() would be false for every child;
        // isVisibleTo asks whether the button would show along with the page.
        QVERIFY(page.backButton()->isVisibleTo(&page));
        // The same form is filled a second time: the password of the first meeting must not linger
        // in the field.
        AppointmentInfoAll without = record("周会", "", 1);
        page.setAppointModify(8, &without);
        QVERIFY(!page.passwordCheck()->isChecked());
        QVERIFY(page.passwordEdit()->text().isEmpty());
        QVERIFY(!page.passwordEdit()->isEnabled());
        QSignalSpy back(&page, &MainUiMeetingAppointMeeting::sigReturnAppointPlantDetailed);
        page.show();
        QTest::mouseClick(page.backButton(), Qt::LeftButton);
        // The number is that of the meeting loaded last, 8 and not 7.
        QCOMPARE(back.at(0), (QList<QVariant>{8, true}));
    }

    // The reloaded user information must not put the default range over the
    // range of the meeting being changed.
    void userInfoKeepsTheEditedRange()
    {
        MainUiMeetingAppointMeeting page;
        // Range 1 differs from the 0 a new form shows for this user, so an overwritten range would
        // be noticed.
        AppointmentInfoAll a = record("周会", "", 1);
        page.setAppointModify(9, &a);
        page.show();
        QCOMPARE(page.scopeCombo()->currentIndex(), 1);
        emit QGlobalDataSignals::Instance().sigSignalUpdateUserInfo();
        QCOMPARE(page.scopeCombo()->currentIndex(), 1);
    }

    // A subject stored longer than the form lets one type is kept and sent whole.
    void longStoredSubjectIsKept()
    {
        // Twenty characters, four more than the 16 the form lets one type. Cutting on load would
        // shorten the stored subject as soon as anything else was saved.
        const QString subject = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
        MainUiMeetingAppointMeeting page;
        AppointmentInfoAll a = record(subject.toStdString(), "", 0);
        page.setAppointModify(10, &a);
        page.show();
        QCOMPARE(page.titleEdit()->text(), subject);
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::lastCall(QString::fromLatin1(kUpdate)).args.value(1).toString(), subject);
    }

    void typedSubjectIsBounded()
    {
        MainUiMeetingAppointMeeting page;
        page.show();
        page.titleEdit()->setText(QString(10000, QLatin1Char('x')));
        QCOMPARE(page.titleEdit()->text().size(), 16);
        // A line break within the subject is dropped, not turned into a blank.
        page.titleEdit()->setText(QStringLiteral("周\n会"));
        QCOMPARE(page.titleEdit()->text(), QStringLiteral("周会"));
    }

    // Under rule "2", which accepts four to six typed digits, the drawn password has the full six.
    void passwordSwitchDrawsANewOne_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("digits");
        QTest::newRow("four") << "" << 4;
        QTest::newRow("six") << "2" << 6;
    }
    void passwordSwitchDrawsANewOne()
    {
        QFETCH(QString, rule);
        QFETCH(int, digits);
        CGlobal::Instance().SetSignalSysCfgPwdLimit(rule);
        MainUiMeetingAppointMeeting page;
        page.show();
        MessageCapture log;
        // Switched off first: setChecked(true) on a box already checked emits no toggled signal,
        // so no new password would be drawn.
        page.passwordCheck()->setChecked(false);
        QVERIFY(page.passwordEdit()->text().isEmpty());
        page.passwordCheck()->setChecked(true);
        const QString pwd = page.passwordEdit()->text();
        QCOMPARE(pwd.size(), digits);
        QVERIFY(std::all_of(pwd.begin(), pwd.end(), [](QChar c) { return c.isDigit(); }));
        QVERIFY(!log.contains(pwd));
    }

    // With random numbers switched off the form is left with the fixed number, entry 1, and locks
    // both the choice and the early-entry box. The switch is set before the form is built.
    void fixedNumbersOnly()
    {
        CGlobal::Instance().SetSignalSysCfgUseRandomMeetingID(QStringLiteral("0"));
        MainUiMeetingAppointMeeting page;
        page.show();
        QCOMPARE(page.numberCombo()->currentIndex(), 1);
        QVERIFY(!page.numberCombo()->isEnabled());
        QVERIFY(!page.earlyCheck()->isChecked());
        QVERIFY(!page.earlyCheck()->isEnabled());
        // cleanup resets only the password rule, so this switch is put back here.
        CGlobal::Instance().SetSignalSysCfgUseRandomMeetingID(QStringLiteral("1"));
    }

    // The ban checks the watermark and locks it. Lifting the ban only unlocks it: the mark stays
    // on until the user takes it off.
    void screenshotBanLocksTheWatermark()
    {
        MainUiMeetingAppointMeeting page;
        page.show();
        page.forbidCheck()->setChecked(true);
        QVERIFY(page.watermarkCheck()->isChecked());
        QVERIFY(!page.watermarkCheck()->isEnabled());
        page.forbidCheck()->setChecked(false);
        QVERIFY(page.watermarkCheck()->isEnabled());
        QVERIFY(page.watermarkCheck()->isChecked());
    }

    // One form shows meeting after meeting: a second meeting without
    // screenshots shows the watermark on, as the first one did.
    void screenshotBanKeepsTheWatermarkFromMeetingToMeeting()
    {
        MainUiMeetingAppointMeeting page;
        AppointmentInfoAll first = record("评审", "", 0);
        first.detail.screenshot_ban = 1;
        first.detail.watermark = 1;
        page.setAppointModify(21, &first);
        AppointmentInfoAll second = record("周会", "", 0);
        second.detail.screenshot_ban = 1;
        // The record says no watermark, yet the ban forces it on. The ban box is already checked
        // from the first meeting, so checking it again emits no toggled signal; a form that relied
        // on that signal alone would show the 0 from the record.
        second.detail.watermark = 0;
        page.setAppointModify(22, &second);
        QVERIFY(page.forbidCheck()->isChecked());
        QVERIFY(page.watermarkCheck()->isChecked());
        QVERIFY(!page.watermarkCheck()->isEnabled());
        // Neither the ban nor the watermark is set here, so loading has to unlock the box and also
        // clear it, unlike lifting the ban by hand.
        AppointmentInfoAll third = record("周会", "", 0);
        page.setAppointModify(23, &third);
        QVERIFY(!page.watermarkCheck()->isChecked());
        QVERIFY(page.watermarkCheck()->isEnabled());
    }

    // The field pressed last decides which pair the picker fills, and date and time are filled
    // together whichever of the two was pressed. Single digits are padded: 2, 3, 9 and 5 become
    // 02月03日 and 09:05.
    void pickerFillsThePressedPair()
    {
        MainUiMeetingAppointMeeting page;
        page.show();
        QTest::mousePress(page.endTimeEdit(), Qt::LeftButton);
        QVERIFY(page.picker()->isVisible());
        emit page.picker()->sigDateTimeSelected(2031, 2, 3, 9, 5, 0);
        QCOMPARE(page.endDateEdit()->text(), QStringLiteral("2031年02月03日"));
        QCOMPARE(page.endTimeEdit()->text(), QStringLiteral("09:05"));
        QTest::mousePress(page.fromDateEdit(), Qt::LeftButton);
        // All values at -1 mean that nothing is chosen, which empties both fields of the pair.
        emit page.picker()->sigDateTimeSelected(-1, -1, -1, -1, -1, -1);
        QVERIFY(page.fromDateEdit()->text().isEmpty());
        QVERIFY(page.fromTimeEdit()->text().isEmpty());
        page.hide();
        QVERIFY(!page.picker()->isVisible());
    }

    // The end stays one hour after the start, carried over day and month: 31 January 23:30 gives 1
    // February 00:30. The check comes after both fields are set, as each change moves the end.
    void endFollowsTheStart()
    {
        MainUiMeetingAppointMeeting page;
        page.show();
        page.fromDateEdit()->setText(QStringLiteral("2031年01月31日"));
        page.fromTimeEdit()->setText(QStringLiteral("23:30"));
        QCOMPARE(page.endDateEdit()->text(), QStringLiteral("2031年02月01日"));
        QCOMPARE(page.endTimeEdit()->text(), QStringLiteral("00:30"));
    }

    // Scrolling down the form with the pointer over its choices scrolls the
    // form and changes none of them.
    void wheelOverTheChoicesScrollsTheForm()
    {
        MainUiMeetingAppointMeeting page;
        page.resize(670, 420);   // shorter than the form, as in the main window
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page, TestWaits::kHangMs));
        QScrollBar* bar = page.scrollArea()->verticalScrollBar();
        // Without room to scroll, the comparisons in the loop could not hold.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(page.scopeCombo()->currentText(), QStringLiteral("所有人"));
        for (QComboBox* box : {page.numberCombo(), page.muteCombo(), page.scopeCombo(), page.shareCombo()}) {
            const QString before = box->currentText();
            // Read anew for each box, because the form has already moved on with the one before.
            const int scrolled = bar->value();
            // -120 is one notch of the wheel towards the user, which on a combo box would normally
            // step to the next entry.
            TestSupport::wheelOver(box, -120);
            QCOMPARE(box->currentText(), before);
            QVERIFY2(bar->value() > scrolled, qPrintable(box->objectName()));
        }
        QCOMPARE(page.scopeCombo()->currentText(), QStringLiteral("所有人"));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiAppointMeeting)
#include "tst_mainuiappointmeeting.moc"
