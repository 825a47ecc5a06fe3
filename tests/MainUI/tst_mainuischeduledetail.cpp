// The detail page of a scheduled meeting: rows and buttons for the creator
// and for others, the time row, the chips, the invitation address and its
// short form, sharing, starting, joining and cancelling, and bad records.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Component/ContactWgt.h"
#include "Dialog/mainui_cancelappointment.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "MainUI/MeetingInviteInfo.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelMeetingTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

namespace {
// A record created by this id gets the creator's view of the page; the tests use 90002 for a
// meeting of someone else. The scenario rows name the same account as the string "90001", so the
// two must be changed together.
constexpr qint64 kMe = 90001;   // the demo account

// The login is processed, pending work is settled and only then is the logon state read. QVERIFY
// returns from this helper alone: after a failure here a test that called it goes on running,
// though it is already marked as failed.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// Builds a complete record in local time on one day, 10:00 to 11:30. Title and theme differ on
// purpose, so a test can tell which of the two reached a label or an invitation. Tests change
// single fields afterwards; fields not set here keep the defaults of the type.
AppointmentInfoAll record(qint64 creator, int attendees = 2)
{
    AppointmentInfoAll rec;
    rec.appointment_id = 8101;
    rec.meeting_number = "123456789";
    rec.title = "周会";
    rec.password = "1234";
    rec.start_time = QDateTime(QDate(2026, 5, 7), QTime(10, 0)).toMSecsSinceEpoch();
    rec.end_time = QDateTime(QDate(2026, 5, 7), QTime(11, 30)).toMSecsSinceEpoch();
    rec.detail.creator_customer_id = creator;
    rec.detail.appointment_code = "code-8101";
    rec.detail.theme = "周会主题";
    // Ids run from 90010 upwards, so no generated attendee is the demo account or 90002. With 0
    // attendees the list stays empty.
    for (int i = 0; i < attendees; ++i)
        rec.detail.attendees.push_back(AppointmentAttendee{90010 + i, "参会者" + std::to_string(i)});
    return rec;
}

QString text(const QWidget& page, const char* name)
{
    auto* label = page.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Gives null when the page has no such button. Most callers use the result at once, so a changed
// object name shows up there as a crash, not as a failed comparison.
QPushButton* button(const QWidget& page, const char* name)
{
    return page.findChild<QPushButton*>(QLatin1String(name));
}

// What the invitation dialog would receive.
struct InviteCatcher {
    // A copy of its own, so the fields can be compared after the signal has returned.
    MeetingInviteInfo last;
    int count = 0;
    QMetaObject::Connection connection;
    InviteCatcher()
    {
        // The connection has no receiver object that could end it, and the lambda holds this. It
        // has to be cut by hand, and the catcher must stay where it was built.
        connection = QObject::connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShareMeetingInviteInfo,
                                      [this](void* p) {
                                          // The signal carries an untyped pointer, so the compiler
                                          // does not check this cast. The type here must be the
                                          // one the sender points to.
                                          last = *static_cast<MeetingInviteInfo*>(p);
                                          ++count;
                                      });
    }
    // Without this, the next share in the same process would write into a catcher that no longer
    // exists.
    ~InviteCatcher() { QObject::disconnect(connection); }
};

// Only the "appointments" entry of the demo scenario is replaced; insert overwrites an existing
// key, and the rest of the document stays as it was.
QByteArray scenario(const QJsonArray& appointments)
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    doc.insert("appointments", appointments);
    return QJsonDocument(doc).toJson();
}

// Makes one scenario meeting with a single attendee, which is why the page later reads "1人". The
// start is relative to now, so the meeting lies ahead whenever the test runs.
QJsonObject planned(int id, const QString& organizer, int startMinutes)
{
    // Title, code and number come from the id: 601 gives "计划601", "k601" and 601 % 10 = 1, hence
    // "710000001". Two ids with the same last digit would share a number.
    return QJsonObject{{"id", id},
                       {"number", QStringLiteral("71000000%1").arg(id % 10)},
                       {"title", QStringLiteral("计划%1").arg(id)},
                       {"organizer", organizer},
                       {"startMinutesFromNow", startMinutes},
                       {"code", QStringLiteral("k%1").arg(id)},
                       {"password", "4321"},
                       {"attendees", QJsonArray{QJsonObject{{"id", 90002}, {"name", "李四"}}}}};
}
} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and init() and cleanup()
// run around each row. Pages are locals of the test, so they are destroyed before cleanup() drops
// the user data.
class TstMainUiScheduleDetail : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // The data scope exists before the login starts. If a check in init() fails, the framework
    // does not run the test itself.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        logIn();
    }
    // The reset matters for the next init(): make_unique builds the new scope before the
    // assignment would release an old one, so without it two scopes would overlap.
    void cleanup()
    {
        // An answerer set by a test may hold references to its locals, which are gone by now; one
        // left in place would be called with them by the next dialog.
        ModalRunner::clearAnswerer();
        m_data.reset();
    }

    // The visible buttons close up around the same centre: four run from 140 to 440 and two from
    // 240 to 340, and both rows have their middle at 290. A recurring meeting offers its creator
    // neither change nor cancel.
    void buttonsFollowTheViewer_data()
    {
        QTest::addColumn<qint64>("creator");
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QStringList>("shown");   // name@x, left to right
        QTest::newRow("creator single") << kMe << QString()
                                        << QStringList{"pushButtonUpdate@140", "pushButtonCancel@240",
                                                       "pushButtonShare@340", "pushButtonStart@440"};
        QTest::newRow("creator recurring") << kMe << QStringLiteral("每周一")
                                           << QStringList{"pushButtonShare@240", "pushButtonStart@340"};
        QTest::newRow("attendee") << qint64(90002) << QString()
                                  << QStringList{"pushButtonShare@240", "schedule_joinMeeting@340"};
    }
    void buttonsFollowTheViewer()
    {
        QFETCH(qint64, creator);
        QFETCH(QString, cycle);
        QFETCH(QStringList, shown);
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        page.initDialog();
        // An empty rule text means a single meeting; a text such as "每周一" makes the page a
        // recurring one.
        page.SetCycleInfo(cycle, "r1", 0, false);
        const AppointmentInfoAll rec = record(creator);
        QVERIFY(page.SetAppointInfo(&rec, false));
        // isVisible() is false for every child of a hidden window, so the page must be shown
        // before the buttons are read.
        page.show();
        QStringList visible;
        for (const char* name :
             {"pushButtonUpdate", "pushButtonCancel", "pushButtonShare", "pushButtonStart", "schedule_joinMeeting"}) {
            QPushButton* b = button(page, name);
            QVERIFY(b);
            // Hidden buttons are skipped, so the list holds just what the viewer sees, in the
            // order of the names above. That order has to match the expected rows.
            if (b->isVisible()) {
                visible << QStringLiteral("%1@%2").arg(QLatin1String(name)).arg(b->x());
                QCOMPARE(b->y(), 514);
            }
        }
        QCOMPARE(visible, shown);
        QCOMPARE(page.appointId(), 8101);
        // The mute and scope rows belong to the creator's view; an attendee does not see them.
        const bool bCreator = creator == kMe;
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("autoMuteLabel"))->isVisible(), bCreator);
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("labelMeetingScopeInfo"))->isVisible(), bCreator);
        QCOMPARE(button(page, "pushButtonBack")->text(),
                 cycle.isEmpty() ? QStringLiteral("会议详情") : QStringLiteral("周期会议详情"));
        // A recurring meeting has one more row on top, which moves everything below it down by 30.
        const int base = cycle.isEmpty() ? 90 : 120;
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("meetingNum"))->y(), base);
        // The creator's extra rows take 160: 360 - 200 here and 323 - 163 below. So the count sits
        // at 90 + 360 = 450 for a creator's single meeting, at 120 + 360 = 480 for a recurring one
        // and at 90 + 200 = 290 for an attendee.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("attendeeCountLabel"))->y(), base + (bCreator ? 360 : 200));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("labelForbidScreenShotInfo"))->y(),
                 base + (bCreator ? 323 : 163));
    }

    // The end shows its date only when it differs from the start's. An end at 00:30 the next day
    // is just 14.5 hours after the start but still needs the full form.
    void timeRow_data()
    {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("shown");
        QTest::newRow("same day") << QDateTime(QDate(2026, 5, 7), QTime(11, 30))
                                  << QStringLiteral("2026年05月07日 10:00 - 11:30");
        QTest::newRow("across midnight") << QDateTime(QDate(2026, 5, 8), QTime(0, 30))
                                         << QStringLiteral("2026年05月07日 10:00 - 2026年05月08日 00:30");
    }
    void timeRow()
    {
        QFETCH(QDateTime, end);
        QFETCH(QString, shown);
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        page.initDialog();
        // With no record yet, both sides of the dash are empty.
        QCOMPARE(text(page, "startTimeLabel"), QStringLiteral(" - "));
        AppointmentInfoAll rec = record(kMe);
        rec.end_time = end.toMSecsSinceEpoch();
        QVERIFY(page.SetAppointInfo(&rec, false));
        QCOMPARE(text(page, "startTimeLabel"), shown);
    }

    // An unlisted value is treated differently by field: share right 5 and scope 2 read as "所有人",
    // while mute mode 7 leaves the label as it was.
    void settingsRows_data()
    {
        QTest::addColumn<int>("mute");
        QTest::addColumn<int>("share");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("muteText");
        QTest::addColumn<QString>("shareText");
        QTest::addColumn<QString>("scopeText");
        QTest::newRow("defaults") << 0 << 1 << 0 << "不静音" << "所有人" << "所有人";
        QTest::newRow("on joining") << 1 << 0 << 1 << "加入会议自动静音" << "主持人和管理员" << "组织内成员";
        QTest::newRow("after six") << 2 << 5 << 2 << "超过6人后自动静音" << "所有人" << "所有人";
        // The expected text is not derived from 7: it is what SetAutoMute(2) wrote at the start of
        // the test.
        QTest::newRow("unknown keeps") << 7 << 1 << 0 << "超过6人后自动静音" << "所有人" << "所有人";
    }
    void settingsRows()
    {
        QFETCH(int, mute);
        QFETCH(int, share);
        QFETCH(int, scope);
        QFETCH(QString, muteText);
        QFETCH(QString, shareText);
        QFETCH(QString, scopeText);
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // The first two rows also prove by this that a record overwrites the old text.
        page.SetAutoMute(2);   // what a previous meeting left
        AppointmentInfoAll rec = record(kMe);
        rec.detail.mute_mode = mute;
        rec.detail.share_right = share;
        rec.detail.join_scope = scope;
        // Watermark 1 and camera mode 2 must both appear as checked, while the screenshot setting
        // is left at its default and must appear unchecked.
        rec.detail.watermark = 1;
        rec.detail.camera_on_join = 2;
        // An empty password is shown as "无", not as a blank row.
        rec.password.clear();
        QVERIFY(page.SetAppointInfo(&rec, false));
        QCOMPARE(text(page, "autoMuteLabel"), muteText);
        QCOMPARE(text(page, "labelShareRightInfo"), shareText);
        QCOMPARE(text(page, "labelMeetingScopeInfo"), scopeText);
        QCOMPARE(text(page, "passwordLabel"), QStringLiteral("无"));
        QCOMPARE(text(page, "attendeeCountLabel"), QStringLiteral("2人"));
        // The check marks are drawn by style sheet, so the state can be read only from the name of
        // the icon in it.
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("labelShareWaterInfo"))
                    ->styleSheet()
                    .contains(QStringLiteral("mainui_checked.svg")));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("labelMeetingCloseCameraInfo"))
                    ->styleSheet()
                    .contains(QStringLiteral("mainui_checked.svg")));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("labelForbidScreenShotInfo"))
                    ->styleSheet()
                    .contains(QStringLiteral("mainui_unchecked.svg")));
    }

    // The cells are layout items, not chips: three people give 3 chips and 7 other items, which
    // fill the row up to 10. Eleven people give 11 items with nothing added, and wider right and
    // bottom margins.
    void chipsTenToARow_data()
    {
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::newRow("three") << 3 << 10 << 0 << 5;
        QTest::newRow("ten") << 10 << 10 << 0 << 5;
        QTest::newRow("eleven") << 11 << 11 << 16 << 12;
    }
    void chipsTenToARow()
    {
        QFETCH(int, people);
        QFETCH(int, cells);
        QFETCH(int, right);
        QFETCH(int, bottom);
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        const AppointmentInfoAll rec = record(kMe, people);
        QVERIFY(page.SetAppointInfo(&rec, false));
        auto* area = page.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        // The page may replace the content of the scroll area when a record is set, so the widget
        // is fetched only after SetAppointInfo().
        QWidget* outer = area->widget();
        QVERIFY(outer);
        QCOMPARE(outer->objectName(), QStringLiteral("outerContactContainer"));
        auto* grid = qobject_cast<QGridLayout*>(outer->findChild<QWidget*>(QStringLiteral("contactContainer"))->layout());
        QCOMPARE(grid->count(), cells);
        QCOMPARE(grid->contentsMargins(), QMargins(6, 6, right, bottom));
        const QList<ContactWgt*> chips = outer->findChildren<ContactWgt*>();
        QCOMPARE(chips.size(), people);
        QCOMPARE(chips.first()->size(), QSize(36, 36));
        // The last chip sits at row 0, column people - 1 up to ten, so three people end in column
        // 2 and ten in column 9; the eleventh starts row 1 at column 0. The expression holds for
        // up to 11 people, so a larger row needs a new one.
        QCOMPARE(grid->itemAtPosition(people > 10 ? 1 : 0, people > 10 ? 0 : people - 1)->widget(), chips.last());
    }

    // A wheel turn over the chips at their ends stays with them: the page
    // around does not scroll; between the ends the chips scroll.
    void chipWheelAtTheEndsKeepsThePage()
    {
        logIn();
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // Sixty people make six rows of ten, enough for the chips to need a scroll bar of their
        // own.
        const AppointmentInfoAll rec = record(kMe, 60);
        QVERIFY(page.SetAppointInfo(&rec, false));
        page.show();
        // Scroll ranges are settled only after the window has been laid out, so the test waits for
        // the window and then for both ranges.
        QVERIFY(QTest::qWaitForWindowExposed(&page, TestWaits::kHangMs));
        auto* outer = page.findChild<QScrollArea*>(QStringLiteral("scrollAreaPlantAppointDetail"));
        auto* chips = page.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        // The range has to exceed 40, otherwise setValue(40) would be clamped or leave the page at
        // its lower end.
        QTRY_VERIFY(outer->verticalScrollBar()->maximum() > 40);
        QTRY_VERIFY(chips->verticalScrollBar()->maximum() > 0);
        // At 40 the page can move both ways, so a wheel turn that leaked through in either
        // direction would change the value.
        outer->verticalScrollBar()->setValue(40);
        auto turn = [chips](int dy) { TestSupport::wheelOver(chips->viewport(), dy); };
        // Upwards while the chips are at their top: neither area may move.
        turn(120);
        QCOMPARE(chips->verticalScrollBar()->value(), 0);
        QCOMPARE(outer->verticalScrollBar()->value(), 40);
        // Downwards with room left: the chips move and the page does not.
        turn(-120);
        QVERIFY(chips->verticalScrollBar()->value() > 0);
        QCOMPARE(outer->verticalScrollBar()->value(), 40);
        // Now the lower end, where a further downward turn must again stay with the chips.
        chips->verticalScrollBar()->setValue(chips->verticalScrollBar()->maximum());
        turn(-120);
        QCOMPARE(chips->verticalScrollBar()->value(), chips->verticalScrollBar()->maximum());
        QCOMPARE(outer->verticalScrollBar()->value(), 40);
    }

    // Every value of the invitation address is percent-encoded, so a subject,
    // name or password cannot rewrite the other parameters.
    void shortLinkQueryKeepsEveryValue()
    {
        // Holds the characters that carry meaning in a query: a plus, the separator, the equals
        // sign, the fragment mark and a space. Taken raw, its "&pwd=x" would add a parameter.
        const QString hostile = QStringLiteral("a+b&pwd=x#frag y");
        QGlobalFunc::SaveJoinMeetingName(QStringLiteral("张 三+&="));
        // Written by a thread of its own: the link is made after it wrote.
        QVERIFY(QGlobalFunc::WaitJoinMeetingNameSaved());
        AppointmentInfoAll rec = record(kMe);
        rec.title = hostile.toStdString();
        rec.password = "p+&=# q";
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // The page is shown before the record is set because a short form is accepted only by a
        // visible page; the wait at the end depends on it.
        page.show();
        QVERIFY(page.SetAppointInfo(&rec, true));
        // The second argument of SetAppointInfo() asks for the short link, and that must lead to
        // exactly one request.
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetShortURL", 1);
        const ZelSim::Call call = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::GetShortURL"));
        const QString sent = call.args.at(0).toString();
        QCOMPARE(call.args.at(1).toInt(), 1);
        QCOMPARE(sent, page.longLink());
        // Strict parsing does not repair a stray character as the tolerant mode would, so
        // isValid() really judges the encoding.
        const QUrl url(sent, QUrl::StrictMode);
        QVERIFY(url.isValid());
        // A raw "#" in the subject would have cut off the rest of the address as a fragment.
        QVERIFY(!url.hasFragment());
        QCOMPARE(url.toString(QUrl::RemoveQuery),
                 QString::fromStdString(CGlobal::Instance().m_strInviteWebUrl));
        const QUrlQuery query(url);
        const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
        // A subject that broke out of its value would show up here as a sixth item.
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.at(0), qMakePair(QStringLiteral("meetingId"), QStringLiteral("123456789")));
        QCOMPARE(items.at(1), qMakePair(QStringLiteral("nickname"), QStringLiteral("张 三+&=")));
        QCOMPARE(items.at(2), qMakePair(QStringLiteral("pwd"), QStringLiteral("p+&=# q")));
        QCOMPARE(items.at(3), qMakePair(QStringLiteral("title"), hostile));
        QCOMPARE(items.at(4), qMakePair(QStringLiteral("appointmentId"), QStringLiteral("8101")));
        // The raw text is checked too, because QUrlQuery leaves a plus sign alone: decoded, a bare
        // "+" looks the same as "%2B". The mapping is + to %2B, & to %26, = to %3D, # to %23 and
        // the space to %20.
        QVERIFY(sent.contains(QStringLiteral("title=a%2Bb%26pwd%3Dx%23frag%20y")));
        QTRY_VERIFY(!page.shortLink().isEmpty());
    }

    // A short link asked for one meeting never lands on the page of the
    // meeting shown after it.
    void shortLinkOfAnEarlierMeetingIsDropped()
    {
        const AppointmentInfoAll first = record(kMe);
        AppointmentInfoAll second = record(kMe);
        second.appointment_id = 8102;
        second.meeting_number = "987654321";
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        page.show();
        // The delay keeps the first answer outstanding while the second meeting is put on the
        // page.
        ZelSim::setDelay(QStringLiteral("CZelSignalHelper::GetShortURL"), 100);
        QVERIFY(page.SetAppointInfo(&first, true));
        // Passing false asks for no link, so the only answer that can arrive belongs to the first
        // meeting.
        QVERIFY(page.SetAppointInfo(&second, false));
        QVERIFY(ZelSim::settle());
        QCOMPARE(page.shortLink(), QString());
        // Asked for the second meeting now: its answer is taken.
        QVERIFY(page.SetAppointInfo(&second, true));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!page.shortLink().isEmpty());
        // The first and the last record asked for a link, the middle one did not.
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetShortURL", 2);
    }

    // The short form is taken only while the page is shown; an answer after
    // the page closed or was destroyed is dropped.
    void shortLinkAfterThePageClosed()
    {
        // Declared outside the inner block, because the page is destroyed at the end of that block
        // and the record must still be there.
        const AppointmentInfoAll rec = record(kMe);
        {
            MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
            page.show();
            ZelSim::setDelay(QStringLiteral("CZelSignalHelper::GetShortURL"), 100);
            QVERIFY(page.SetAppointInfo(&rec, true));
            // Hidden before the delayed answer arrives, so the answer finds a page that no longer
            // takes it.
            page.hide();
            QVERIFY(ZelSim::settle());
            QCOMPARE(page.shortLink(), QString());
            InviteCatcher invite;
            // Showing the page again does not bring the dropped answer back, but the record is
            // still there and can be shared.
            page.show();
            button(page, "pushButtonShare")->click();
            QCOMPARE(invite.count, 1);
            QCOMPARE(invite.last.link, page.longLink());   // no short form: the long address
            // Leaves a second request open on purpose when the page goes out of scope.
            QVERIFY(page.SetAppointInfo(&rec, true));
        }
        QVERIFY(ZelSim::settle());   // the page is gone when its answer comes
    }

    // The first row gives the page a link of its own, which wins over the short form; the second
    // gives none and falls back to the short form. An end of 0 stands for a series without an end,
    // and any other end is shown by its date only.
    void shareChoosesTheLinkAndRecurrence_data()
    {
        QTest::addColumn<QString>("meetingLink");
        QTest::addColumn<qint64>("cycleEnd");
        QTest::addColumn<QString>("recurrence");
        QTest::newRow("given link, no end") << QStringLiteral("https://m.example/j/1") << qint64(0)
                                            << QStringLiteral("无截止时间，每周一");
        const QDateTime end(QDate(2026, 6, 30), QTime(12, 0));
        QTest::newRow("short link, end") << QString() << end.toMSecsSinceEpoch()
                                         << QStringLiteral("截止到2026-06-30，每周一");
    }
    void shareChoosesTheLinkAndRecurrence()
    {
        QFETCH(QString, meetingLink);
        QFETCH(qint64, cycleEnd);
        QFETCH(QString, recurrence);
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // Has to be visible before the record is set, or no short link would ever arrive to wait
        // for.
        page.show();
        page.initDialog();
        page.SetCycleInfo(QStringLiteral("每周一"), "series-1", cycleEnd, true);
        const AppointmentInfoAll rec = record(90002);
        QVERIFY(page.SetAppointInfo(&rec, true));
        page.setMeetingLink(meetingLink);
        // Waited for in both rows: the first row then proves that the given link wins although a
        // short one is present.
        QTRY_VERIFY(!page.shortLink().isEmpty());
        InviteCatcher invite;
        button(page, "pushButtonShare")->click();
        emit QGlobalDataSignals::Instance().sigShowShareScheduleMeetingDlg();   // from the recurrence page
        // One invitation from the button and one from the signal, both through the same page.
        QCOMPARE(invite.count, 2);
        QCOMPARE(invite.last.link, meetingLink.isEmpty() ? page.shortLink() : meetingLink);
        QCOMPARE(invite.last.recurrence, recurrence);
        QCOMPARE(invite.last.number, QStringLiteral("123456789"));
        QCOMPARE(invite.last.password, QStringLiteral("1234"));
        // The subject is the theme of the record, not its title "周会".
        QCOMPARE(invite.last.subject, QStringLiteral("周会主题"));
        QCOMPARE(invite.last.start, QDateTime::fromMSecsSinceEpoch(rec.start_time));
    }

    void recurrenceViewCarriesTheSeries()
    {
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // The number 42 is only a recognisable value, which must come through to the signal
        // unchanged.
        page.SetCycleInfo(QStringLiteral("每天"), "series-9", 42, true);
        const AppointmentInfoAll rec = record(kMe);
        QVERIFY(page.SetAppointInfo(&rec, false));
        QStringList texts;
        qint64 end = 0;
        qint64 start = 0;
        int shown = 0;
        // The lambda writes to locals by reference, so the connection is cut as soon as the click
        // has been handled.
        const auto c = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShowMeetingCycle, this,
                               [&](QString theme, QString rule, int64_t e, QString id, int64_t s) {
                                   ++shown;
                                   texts = QStringList{theme, rule, id};
                                   end = e;
                                   start = s;
                               });
        button(page, "pbOpenCycleInfo")->click();
        disconnect(c);
        QCOMPARE(shown, 1);
        // The extra parentheses keep the commas of the list from being read as further macro
        // arguments.
        QCOMPARE(texts, (QStringList{QStringLiteral("周会主题"), QStringLiteral("每天"), QStringLiteral("series-9")}));
        QCOMPARE(end, qint64(42));
        // The start comes from the record, the other series values from SetCycleInfo().
        QCOMPARE(start, qint64(rec.start_time));
    }

    void startIsHeldForTwoSeconds()
    {
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        const AppointmentInfoAll rec = record(kMe);
        QVERIFY(page.SetAppointInfo(&rec, false));
        page.show();
        QPushButton* start = button(page, "pushButtonStart");
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"));
        start->click();
        // The button is disabled within the click itself, so a quick second click finds it already
        // off.
        QVERIFY(!start->isEnabled());
        const ZelSim::Call log = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::WriteLog"));
        QCOMPARE(log.args.value(0).toString(),
                 QStringLiteral("User Click CViewConferenceBookingDlg::OnBnClickedBtnSponsor"));
        start->click();   // disabled: nothing
        // Still one log line: click() does nothing on a disabled button, so the second start never
        // reached the handler.
        QCOMPARE(ZelSim::calls(QStringLiteral("CZelRTCHelper::WriteLog")).size(), 1);
        // The wait ends as soon as the button is enabled again; the timeout only bounds a hang.
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), TestWaits::kHangMs);
    }

    void joinWritesItsLine()
    {
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // Created by someone else, so the page offers joining and not starting.
        const AppointmentInfoAll rec = record(90002);
        QVERIFY(page.SetAppointInfo(&rec, false));
        page.show();
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        page.joinButton()->click();
        // Joining logs a line of its own, ending in "Enter" where starting ends in "Sponsor".
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::WriteLog")).args.value(0).toString(),
                 QStringLiteral("User Click CViewConferenceBookingDlg::OnBnClickedBtnEnter"));
    }

    // The answers are dialog results as Qt defines them: 1 is accepted, 0 is rejected.
    void cancelAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("confirmed") << 1 << 1;
        QTest::newRow("declined") << 0 << 0;
    }
    void cancelAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, cancelled);
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        const AppointmentInfoAll rec = record(kMe);
        QVERIFY(page.SetAppointInfo(&rec, false));
        int asked = 0;
        // Stands in for the user: it counts only the expected dialog class, so another dialog
        // popping up would leave asked at 0, and its return value becomes the result of the
        // dialog.
        ModalRunner::setAnswerer([&](QDialog* d) {
            asked += qobject_cast<mainui_cancelappointment*>(d) ? 1 : 0;
            return answer;
        });
        QSignalSpy cancel(&page, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalCancel);
        QSignalSpy gray(&page, &MainUi_Meeting_ScheduleMeetingWgt::showGrayWindow);
        QSignalSpy ungray(&page, &MainUi_Meeting_ScheduleMeetingWgt::hideGrayWindow);
        button(page, "pushButtonCancel")->click();
        QCOMPARE(asked, 1);
        // The gray window is raised and taken away once whatever the answer, so a declined dialog
        // does not leave the window covered.
        QCOMPARE(gray.count(), 1);
        QCOMPARE(ungray.count(), 1);
        QCOMPARE(cancel.count(), cancelled);
        if (cancelled)
            QCOMPARE(cancel.at(0).at(0).toInt(), 8101);
    }

    void copyPutsTheGroupedNumber()
    {
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        const AppointmentInfoAll rec = record(kMe);
        QVERIFY(page.SetAppointInfo(&rec, false));
        // Earlier toasts are removed first, so that the check below can be met only by this click.
        ToastProbe::clearToasts();
        button(page, "pbCopy")->click();
        // The number is copied in groups of three, as it is read out, and not as the bare
        // "123456789" of the record.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("123 456 789"));
        QVERIFY(ToastProbe::toastShows(QStringLiteral("复制成功")));
    }

    void backAndChangeCarryTheId()
    {
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        const AppointmentInfoAll rec = record(kMe);
        QVERIFY(page.SetAppointInfo(&rec, false));
        QSignalSpy back(&page, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalBack);
        int changes = 0;
        // Read after the signal has returned, so the record handed out has to live longer than the
        // click.
        AppointmentInfoAll* held = nullptr;
        connect(&page, &MainUi_Meeting_ScheduleMeetingWgt::sigScheduleMeetingSignalUpdate, this,
                [&](int id, AppointmentInfoAll* p) {
                    ++changes;
                    held = p;
                    // Inside a lambda QCOMPARE leaves only the lambda; the test goes on but is
                    // marked as failed.
                    QCOMPARE(id, 8101);
                });
        button(page, "pbBack")->click();
        button(page, "pushButtonBack")->click();
        button(page, "pushButtonUpdate")->click();
        // Both back buttons send the same signal with the id of the meeting.
        QCOMPARE(back.count(), 2);
        QCOMPARE(back.at(1).at(0).toInt(), 8101);
        QCOMPARE(changes, 1);
        QVERIFY(held);
        QCOMPARE(held->appointment_id, qint64(8101));
    }

    void notStartedIsToastedOnlyWhenShown()
    {
        // The page is never shown here, and that is the condition under test: the message reaches
        // it but must not raise a toast.
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        ToastProbe::clearToasts();
        ZelSim::post(WM_MEETING_NOT_START);
        QVERIFY(ZelSim::settle());
        QVERIFY(!ToastProbe::toastShows(QStringLiteral("会议未开始，请与会议发起人确认")));
    }

    // A text cut at its limit never keeps half of a character beyond the
    // basic plane, on the page or in the invitation address.
    void cutsKeepWholeCharacters_data()
    {
        using Page = MainUi_Meeting_ScheduleMeetingWgt;
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::newRow("subject") << "title" << Page::kMaxShownText;
        QTest::newRow("theme") << "theme" << Page::kMaxShownText;
        QTest::newRow("password") << "password" << Page::kMaxShortText;
        QTest::newRow("invited name") << "name" << Page::kMaxShortText;
        QTest::newRow("subject in the address") << "link" << Page::kMaxQueryText;
    }
    void cutsKeepWholeCharacters()
    {
        using Page = MainUi_Meeting_ScheduleMeetingWgt;
        QFETCH(QString, field);
        QFETCH(int, limit);
        // One letter first, so every limit falls between the halves of a face.
        const QString text = QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(600);
        // Every text field gets the same long string, and each row then looks at one of them.
        AppointmentInfoAll rec;
        rec.title = rec.password = rec.detail.theme = text.toStdString();
        rec.detail.attendees.push_back(AppointmentAttendee{1, text.toStdString()});
        // Called without a page, so this tests the cutting itself and no label.
        const Page::ShownRecord shown = Page::ReadRecord(rec);
        QString got;
        if (field == QLatin1String("title"))
            got = shown.title;
        else if (field == QLatin1String("theme"))
            got = shown.theme;
        else if (field == QLatin1String("password"))
            got = shown.password;
        else if (field == QLatin1String("name"))
            got = shown.names.value(0);
        else
            got = QUrlQuery(QUrl(Page::BuildLongLink(QStringLiteral("https://m.example.com/i"), QString(), QString(),
                                                     QString(), text, 1)))
                      .queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded);
        // A face takes two UTF-16 units. For a limit of 64, one letter and 31 faces make 63 units
        // and the 64th would be half a face, so the cut drops back to limit - 1. This holds for
        // even limits below the 1201 units of the text.
        QCOMPARE(got, text.left(limit - 1));
    }

    // Records as the service may send them: nothing, empty, huge and broken
    // texts, markup from other people, a huge attendee list.
    void badRecordsAreShownSafely()
    {
        MainUi_Meeting_ScheduleMeetingWgt page(nullptr, 0);
        // A null record is refused before a link is requested, even though one was asked for, and
        // the page keeps id 0.
        QVERIFY(!page.SetAppointInfo(nullptr, true));
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetShortURL", 0);
        QCOMPARE(page.appointId(), 0);

        AppointmentInfoAll empty;
        // A record with nothing in it is accepted, unlike a null one, and its gaps are shown as
        // "无" and "0人".
        QVERIFY(page.SetAppointInfo(&empty, false));
        QCOMPARE(text(page, "passwordLabel"), QStringLiteral("无"));
        QCOMPARE(text(page, "attendeeCountLabel"), QStringLiteral("0人"));

        AppointmentInfoAll bad = record(kMe, 0);
        // Two to the power of 40 does not fit the int that the page reports, and the page must
        // then answer 0.
        bad.appointment_id = qint64(1) << 40;
        // Markup first, then a very long run, then two bytes that cannot occur in UTF-8.
        bad.title = "<b>粗体</b><img src=x>" + std::string(300000, 'T') + "\xff\xfe";
        bad.meeting_number = std::string(100000, '9');
        // The first byte announces a two-byte character, but the second is an ordinary bracket and
        // does not complete it.
        bad.password = "\xc3\x28" + std::string(5000, 'p');
        // Twenty entries share one id, and each name ends after two bytes of a three-byte
        // character. The entry added next has no name at all.
        bad.detail.attendees.assign(20, AppointmentAttendee{1, "<i>x</i>\xe4\xbd"});
        bad.detail.attendees.push_back(AppointmentAttendee{2, std::string()});
        page.show();
        QVERIFY(page.SetAppointInfo(&bad, true));
        QCOMPARE(page.appointId(), 0);
        auto* title = page.findChild<QLabel*>(QStringLiteral("titleLabel"));
        // As plain text the tags are displayed letter by letter and not interpreted, so nobody's
        // name or title can format the page or load an image.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QVERIFY(title->text().startsWith(QStringLiteral("<b>粗体</b>")));
        // The meeting number alone has 100000 digits, so the address stays this short only if each
        // value is cut before it is added.
        QVERIFY(page.longLink().size() < 4000);
        // 20 + 1: repeated ids are not merged, and the empty name still gets its chip.
        QCOMPARE(page.findChildren<ContactWgt*>().size(), 21);
        for (ContactWgt* chip : page.findChildren<ContactWgt*>())
            QCOMPARE(chip->findChild<QLabel*>(QStringLiteral("surnameLabel"))->textFormat(), Qt::PlainText);
        // Lets the answer to the short link request arrive while the page still exists.
        QVERIFY(ZelSim::settle());
    }

    // Opened from the lists: the web look-up fills the page; a failed one
    // leaves the lists with a notice; a list refreshed while the page shows a
    // meeting that was cancelled leaves nothing dangling.
    void openedFromTheLists()
    {
        // Meeting 601 belongs to the demo account, so its page has the start and change buttons
        // used below; 602 belongs to someone else.
        QVERIFY(ZelSim::loadScenario(scenario({planned(601, "90001", 60), planned(602, "90002", 90)})));
        logIn();
        MainUiMyMeetingManagerFrm manager;
        manager.show();
        MainUiMeetingMyMeetingFrm* lists = manager.listsFrm();
        // The list fills asynchronously, so its items may be touched only after this wait.
        QTRY_COMPARE(lists->plannedItems().size(), 2);
        // Emits the signal of the item directly, which tests the wiring from the list to the page
        // without depending on where the item is drawn.
        emit lists->plannedItems().at(0)->meetingPlannedWgtSignalScheduleDetail(601);
        MainUi_Meeting_ScheduleMeetingWgt* page = manager.scheduleDetail();
        QVERIFY(page->isVisible());
        QVERIFY(!lists->isVisible());
        QCOMPARE(page->appointId(), 601);
        QCOMPARE(text(*page, "attendeeCountLabel"), QStringLiteral("1人"));
        ZEL_COMPARE_CALLS("MeetingApi_GetAppointInfoByUnicodeV2", 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetShortURL", 1);
        QTRY_VERIFY(!page->shortLink().isEmpty());

        // The meeting is cancelled elsewhere and the list pulled again.
        QVERIFY(ZelSim::loadScenario(scenario({planned(602, "90002", 90)})));
        logIn();
        lists->PullAppointList(true);
        // The lists have forgotten the meeting while the page still shows it, so a pointer into
        // their records would now dangle.
        QVERIFY(!lists->GetAppointAttendV2(601));
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"));
        button(*page, "pushButtonStart")->click();   // reads the page's own record
        button(*page, "pushButtonUpdate")->click();
        InviteCatcher invite;
        button(*page, "pushButtonShare")->click();
        // The number still comes from meeting 601, whose last digit gave the final 1.
        QCOMPARE(invite.last.number, QStringLiteral("710000001"));
        button(*page, "pbBack")->click();
        QVERIFY(!page->isVisible());
        QVERIFY(lists->isVisible());

        ToastProbe::clearToasts();
        // This code has a notice of its own, saying that the meeting does not exist; 500 below
        // gets the general one that asks for a retry. Neither opens the page.
        ZelSim::setResult(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2"), 10207);
        lists->on_scheduleDetail_clicked(602);
        QVERIFY(ToastProbe::toastShows(QStringLiteral("会议不存在")));
        QVERIFY(!page->isVisible());
        ZelSim::setResult(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2"), 500);
        lists->on_scheduleDetail_clicked(602);
        QVERIFY(ToastProbe::toastShows(QStringLiteral("获取会议数据失败，请重试")));
        lists->on_scheduleDetail_clicked(4242);   // not in the list: nothing
        QVERIFY(lists->isVisible());
    }

    // Cancelling from the page asks the library; the item leaves the list
    // only when the library agreed.
    void cancelFromTheLists_data()
    {
        // A scripted result of 0 stands for success; anything else makes the library refuse.
        QTest::addColumn<int>("scripted");
        QTest::addColumn<QString>("notice");
        QTest::newRow("cancelled") << 0 << QStringLiteral("取消成功");
        QTest::newRow("refused") << 500 << QStringLiteral("取消失败");
    }
    void cancelFromTheLists()
    {
        QFETCH(int, scripted);
        QFETCH(QString, notice);
        // Both meetings belong to the demo account, because only the creator is offered the cancel
        // button.
        QVERIFY(ZelSim::loadScenario(scenario({planned(601, "90001", 60), planned(602, "90001", 90)})));
        logIn();
        MainUiMyMeetingManagerFrm manager;
        manager.show();
        MainUiMeetingMyMeetingFrm* lists = manager.listsFrm();
        QTRY_COMPARE(lists->plannedItems().size(), 2);
        lists->on_scheduleDetail_clicked(601);
        MainUi_Meeting_ScheduleMeetingWgt* page = manager.scheduleDetail();
        QVERIFY(page->isVisible());
        if (scripted)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::DeleteAppointment"), scripted);
        // Confirms whatever dialog comes up, so the click on cancel runs straight through to the
        // library.
        ModalRunner::setAnswerer([](QDialog*) { return 1; });
        ToastProbe::clearToasts();
        button(*page, "pushButtonCancel")->click();
        ZEL_COMPARE_CALLS("CZelSignalHelper::DeleteAppointment", 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::DeleteAppointment")).args.value(0).toInt(), 601);
        QVERIFY(ToastProbe::toastShows(notice));
        // After a success the page gives way to the lists; after a refusal it stays open, so the
        // user can try again.
        QCOMPARE(page->isVisible(), scripted != 0);
        QCOMPARE(lists->isVisible(), scripted == 0);
        QTRY_COMPARE(lists->plannedItems().size(), scripted ? 2 : 1);
        // The record must go together with its item: both are gone after a success and both are
        // kept after a refusal.
        QCOMPARE(lists->GetAppointAttendV2(601) != nullptr, scripted != 0);
    }
};

// The class has Q_OBJECT in a source file, so the moc output has to be included below, after the
// full class definition, or its meta-object code would be missing at link time.
ZEL_TEST_MAIN(TstMainUiScheduleDetail)
#include "tst_mainuischeduledetail.moc"
