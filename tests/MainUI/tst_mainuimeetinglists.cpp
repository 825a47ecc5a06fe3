// Building the planned and past lists from their records: date titles, day
// texts, the starter line, refreshing one planned item, removing planned and
// past meetings, and a rebuild after meetings were cancelled.
#include "TestSupport.h"

#include "MainUI/MainUIMeetingToAttendBlankWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MeetingListDateTitle.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// Each test loads its scenario first and then logs in, so the account and the lists come from that
// scenario. ProcessLogin only starts the login: settle has to run its answers through before
// IsUserLogon can be checked.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);   // customer 90001
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// Minutes from now to that day (from today) at that time.
int minutesTo(int days, const QTime& time)
{
    // The division drops the odd seconds and the + 1 makes up for them, so the start falls up to a
    // minute after the wanted time and not before it. At 09:58:30, asking for 10:00 tomorrow gives
    // 86490 s, 1441 whole minutes, and returns 1442, which is 10:00:30. Times well away from
    // midnight therefore stay on the wanted day.
    const QDateTime at(QDate::currentDate().addDays(days), time);
    return int(QDateTime::currentDateTime().secsTo(at) / 60) + 1;
}

// The default organizer is the customer that logIn signs in, so an entry counts as the user's own
// meeting unless another organizer is passed. Number, title and code are all built from the id: id
// 3 gives "71000003" and "计划3".
QJsonObject planned(int id, int startMinutes, const QString& organizer = QStringLiteral("90001"))
{
    return QJsonObject{{"id", id},
                       {"number", QStringLiteral("7100000%1").arg(id)},
                       {"title", QStringLiteral("计划%1").arg(id)},
                       {"organizer", organizer},
                       {"startMinutesFromNow", startMinutes},
                       {"code", QStringLiteral("k%1").arg(id)}};
}

// The starter's name is the same for every entry, whoever the starter is. A difference in the
// shown starter line can thus come only from the starter id.
QJsonObject past(int id, int minutesAgo, const QString& starter)
{
    return QJsonObject{{"id", id},
                       {"title", QStringLiteral("过去%1").arg(id)},
                       {"starter", starter},
                       {"starterName", QStringLiteral("王五")},
                       {"startMinutesAgo", minutesAgo},
                       {"link", "https://n.example/x.xlsx"}};
}

// Starts from the demo scenario and replaces just its two meeting arrays, so the account that
// logIn needs stays in place. Leaving out the history gives an empty past list, not the demo's
// own.
QByteArray scenario(const QJsonArray& appointments, const QJsonArray& history = {})
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    doc.insert("appointments", appointments);
    doc.insert("history", history);
    return QJsonDocument(doc).toJson();
}

QString weekday(const QDate& day)
{
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, hence Monday first here and the - 1 in
    // the lookup.
    static const char* const names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    return QString::fromUtf8(names[day.dayOfWeek() - 1]);
}

// The planned list looks ahead: today and tomorrow have their own words, and a later day goes by
// its weekday. A meeting three days from now is expected under its weekday name alone.
QString dayText(const QDate& day)
{
    const QDate today = QDate::currentDate();
    if (day == today)
        return QStringLiteral("今天");
    if (day == today.addDays(1))
        return QStringLiteral("明天");
    return weekday(day);
}

// The past list looks back, so its second special day is yesterday, and older days show month and
// day instead of a weekday.
QString pastDayText(const QDate& day)
{
    const QDate today = QDate::currentDate();
    if (day == today)
        return QStringLiteral("今天");
    if (day == today.addDays(-1))
        return QStringLiteral("昨天");
    return day.toString(QStringLiteral("MM月dd日"));
}

// The past list as rows: "T:<day text>" for a date title, "<id>" for an item.
QStringList pastRows(const MainUiMeetingMyMeetingFrm& frame)
{
    // Reads the rows from the layout because its order is the order on screen, with titles and
    // items interleaved. Without a container the result is an empty list, and layout entries that
    // are neither a title nor an item are passed over.
    QStringList rows;
    QWidget* container = frame.historyContainer();
    if (!container)
        return rows;
    QLayout* layout = container->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (auto* title = qobject_cast<MeetingListDateTitle*>(w))
            rows << QStringLiteral("T:") + title->firstLabel()->text();
        else if (auto* item = qobject_cast<MainUiMeetingHistoryWgt*>(w))
            rows << QString::number(item->GetID());
    }
    return rows;
}

// Works out the days from the clock, so the expectation holds near midnight too. At 00:03:30,
// meetings 2, 3 and 4 minutes ago start at 00:01:30, 00:00:30 and 23:59:30, so the third one gets
// a title for yesterday. The date kept in last begins as a null date, which differs from any real
// day, so the first entry gets a title.
QStringList expectedPastRows(const QList<QPair<int, int>>& idAndMinutesAgo)
{
    QStringList rows;
    QDate last;
    for (const auto& p : idAndMinutesAgo) {
        const QDate day = QDateTime::currentDateTime().addSecs(-60 * p.second).date();
        if (day != last)
            rows << QStringLiteral("T:") + pastDayText(day);
        last = day;
        rows << QString::number(p.first);
    }
    return rows;
}

// Keeps the order the page reports, so comparing with a list of ids checks order as well as
// content.
QList<int> plannedIds(const MainUiMeetingMyMeetingFrm& frame)
{
    QList<int> ids;
    for (MainUiMeetingPlannedWgt* item : frame.plannedItems())
        ids << item->GetAppointID();
    return ids;
}
} // namespace

class TstMainUiMeetingLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Qt Test runs init before each test function and each data row, and cleanup after it, even
    // when it failed. The assignment here builds the new object before letting go of an old one;
    // the reset in cleanup is what keeps two from existing at once.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    // Two meetings on one day and a third on a later one: the first of each
    // day heads it; every item knows its day and date.
    void plannedDateTitles()
    {
        // The records go in as 3, 1, 2 and are expected as 1, 2, 3, which is the order of their
        // starts.
        QVERIFY(ZelSim::loadScenario(scenario({planned(3, minutesTo(3, QTime(10, 0))),
                                               planned(1, minutesTo(1, QTime(10, 0))),
                                               planned(2, minutesTo(1, QTime(11, 0)), QStringLiteral("90002"))})));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        const QList<MainUiMeetingPlannedWgt*> items = frame.plannedItems();
        QCOMPARE(plannedIds(frame), (QList<int>{1, 2, 3}));
        // Meetings 1 and 2 both fall on tomorrow, so only 1 carries the title; 3 is alone on its
        // day and carries its own.
        QCOMPARE(items.at(0)->IsTitleShown(), true);
        QCOMPARE(items.at(1)->IsTitleShown(), false);
        QCOMPARE(items.at(2)->IsTitleShown(), true);
        // isHidden reports that the line itself was hidden, whatever the state of its parents, so
        // it does not depend on the window being on screen.
        QVERIFY(items.at(0)->line()->isHidden());
        // The labels are checked on item 2 as well, though its title is not shown: they have to be
        // filled in already for the moment it becomes the first of its day.
        for (MainUiMeetingPlannedWgt* item : items) {
            const QDate day = item->StartTime().date();
            QCOMPARE(item->titleDayLabel()->text(), dayText(day));
            QCOMPARE(item->titleDateLabel()->text(), QStringLiteral("|  ") + day.toString(QStringLiteral("MM月dd日")));
        }
        QCOMPARE(items.at(0)->ActionType(), 1);   // own meeting: start
        QCOMPARE(items.at(1)->ActionType(), 2);   // someone else's: join
    }

    // Subjects are set by other people: shown as text, never as markup;
    // empty, broken and over-long ones are shown safely.
    void plannedSubjectsArePlainText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("markup") << QStringLiteral("<b>粗体</b><img src=x>");
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << QString(5000, QLatin1Char('W'));
    }
    void plannedSubjectsArePlainText()
    {
        QFETCH(QString, title);
        QJsonObject entry = planned(1, minutesTo(1, QTime(9, 0)));
        entry.insert("title", title);
        QVERIFY(ZelSim::loadScenario(scenario({entry})));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        QCOMPARE(frame.plannedItems().size(), 1);
        QLabel* label = frame.plannedItems().at(0)->titleLabel();
        // A label left on Qt's automatic format would guess from the text and render the "markup"
        // row as rich text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(frame.plannedItems().at(0)->dateTimeLabel()->textFormat(), Qt::PlainText);
        // The long title may be shortened for display, so it only has to get this far. Titles of
        // up to 100 characters must appear unchanged, tags included.
        QVERIFY(title.size() > 100 || label->text() == title);
    }

    void dayTextToday()
    {
        const QTime now = QTime::currentTime();
        // The meeting starts about five minutes from now. Up to 23:50 that is still today; later
        // it could slip into tomorrow and carry another day text.
        if (now > QTime(23, 50))
            QSKIP("too close to midnight for a meeting later today");
        QVERIFY(ZelSim::loadScenario(scenario({planned(1, 5)})));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        QCOMPARE(frame.plannedItems().size(), 1);
        QCOMPARE(frame.plannedItems().at(0)->titleDayLabel()->text(), QStringLiteral("今天"));
    }

    // Cancelled meetings leave the list when it is built again from fewer
    // records: no item of theirs stays behind.
    void rebuildFromFewerRecordsDropsTheRest()
    {
        // With this base the four meetings start at 9, 10 and 11 o'clock tomorrow and at 9 o'clock
        // the day after, so 1 and 4 head their days at first.
        const int day = minutesTo(1, QTime(9, 0));
        QVERIFY(ZelSim::loadScenario(
            scenario({planned(1, day), planned(2, day + 60), planned(3, day + 120), planned(4, day + 1440)})));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        QCOMPARE(plannedIds(frame), (QList<int>{1, 2, 3, 4}));
        QVERIFY(ZelSim::loadScenario(scenario({planned(2, day + 60), planned(4, day + 1440)})));
        logIn();
        frame.PullAppointList(true);
        // The records are already replaced when the pull returns, while the item widgets get time
        // to go, so only the second check waits.
        QCOMPARE(frame.plannedRecordCount(), 2);
        QTRY_COMPARE(plannedIds(frame), (QList<int>{2, 4}));
        QCOMPARE(frame.plannedItems().at(0)->titleLabel()->text(), QStringLiteral("计划2"));
        // Meeting 2 stood below meeting 1 and had no title; with 1 gone it is the first of
        // tomorrow and has to take the title over.
        QVERIFY(frame.plannedItems().at(0)->IsTitleShown());
        QVERIFY(frame.plannedItems().at(1)->IsTitleShown());
    }

    void removingThePlannedHeadOfADay()
    {
        const int day = minutesTo(1, QTime(9, 0));
        QVERIFY(ZelSim::loadScenario(scenario({planned(1, day), planned(2, day + 60)})));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // Establishes the starting point: 2 shares its day with 1, so the title seen on it after
        // the removal must have moved there.
        QVERIFY(!frame.plannedItems().at(1)->IsTitleShown());
        frame.DeletePlantAppoint(1);
        QTRY_COMPARE(plannedIds(frame), QList<int>{2});
        QVERIFY(frame.plannedItems().at(0)->IsTitleShown());
        // The record goes along with the item, so a lookup by id now gives null.
        QVERIFY(!frame.GetAppointAttendV2(1));
        frame.DeletePlantAppoint(77);   // not listed: nothing
        QCOMPARE(plannedIds(frame), QList<int>{2});
        frame.DeletePlantAppoint(2);
        // Removing the last planned meeting brings the placeholder up within the call, hence no
        // waiting here.
        QVERIFY(frame.toAttendBlankPage());
        QCOMPARE(frame.toAttendBlankPage()->textLabel()->text(), QStringLiteral("没有要参加的会议"));
    }

    void refreshingOnePlannedItem()
    {
        const int day = minutesTo(1, QTime(9, 0));
        QVERIFY(ZelSim::loadScenario(scenario({planned(1, day), planned(2, day + 60)})));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // The pointer leads to the record the page itself holds, so the edits below change what
        // UpdatePlantAppoint reads when it fills the item again.
        AppointmentInfoAll* record = frame.GetAppointAttendV2(2);
        QVERIFY(record);
        record->title = "改过的主题";
        record->recurrence_id = "r";
        record->recurrence_text = "每天";
        // Hidden first to show that updating an item also brings the page back on screen.
        frame.hide();
        frame.UpdatePlantAppoint(2);
        QVERIFY(frame.isVisible());
        MainUiMeetingPlannedWgt* item = frame.plannedItems().at(1);
        QCOMPARE(item->titleLabel()->text(), QStringLiteral("改过的主题"));
        // The refresh must keep the item's place in its day: 1 still heads it, so 2 stays without
        // a title, while the recurrence set above makes the cycle mark appear.
        QVERIFY(!item->IsTitleShown());
        QVERIFY(!item->cycleMark()->isHidden());
        QCOMPARE(item->ActionType(), 1);
        frame.UpdatePlantAppoint(99);   // unknown: the lists just show
        QCOMPARE(plannedIds(frame), (QList<int>{1, 2}));
    }

    // Past meetings: one title per day, paging on without a second title for
    // the same day, the user's own meetings marked "(我)".
    void pastListTitlesAndStarter()
    {
        // Usually 900 to 902 fall on today and 903 two days earlier. Split into pages of two, the
        // boundary lies between 901 and 902, inside one day, which is where a repeated title would
        // show up.
        const QList<QPair<int, int>> rows{{900, 2}, {901, 3}, {902, 4}, {903, 2 * 1440 + 5}};
        QJsonArray history;
        for (const auto& r : rows)
            history.append(past(r.first, r.second, r.first == 901 ? QStringLiteral("90002")
                                                                  : QStringLiteral("90001")));
        QVERIFY(ZelSim::loadScenario(scenario({}, history)));
        logIn();
        // The 2 is the page size of the past list. It has to be set before the click below pulls
        // the first page, which then holds 900 and 901.
        ZelSim::setListPageSize(20, 2);
        MainUiMeetingMyMeetingFrm frame;
        // The window is kept low so that even two rows overflow it and the scroll bar gets a range
        // to move in.
        frame.resize(700, 120);
        frame.show();
        frame.historyButton()->click();
        QCOMPARE(pastRows(frame), expectedPastRows(rows.mid(0, 2)));
        QScrollBar* bar = frame.scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // A scroll bar reports only real changes of its value. Stepping one off the end first
        // makes sure that the next line counts as reaching the end.
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        // Waits on the number of rows first; the comparison after it then reports which rows
        // differ.
        QTRY_COMPARE(pastRows(frame).size(), expectedPastRows(rows).size());
        QCOMPARE(pastRows(frame), expectedPastRows(rows));
        const QList<MainUiMeetingHistoryWgt*> items =
            frame.historyContainer()->findChildren<MainUiMeetingHistoryWgt*>(QString(), Qt::FindDirectChildrenOnly);
        for (MainUiMeetingHistoryWgt* item : items) {
            const bool mine = item->GetID() != 901;
            QCOMPARE(item->starterLabel(), mine ? QStringLiteral("王五(我)") : QStringLiteral("王五"));
        }
        auto* first = qobject_cast<MeetingListDateTitle*>(frame.historyContainer()->layout()->itemAt(0)->widget());
        QVERIFY(first);
        QVERIFY(first->line()->isHidden());
    }

    // Removing the only past meeting of a day takes its title too; removing
    // the last one shows the empty placeholder.
    void removingPastMeetings()
    {
        // Three meetings on three different days, so each has its own title, and each removal has
        // to take away two rows.
        const QList<QPair<int, int>> rows{{900, 2}, {903, 2 * 1440 + 5}, {904, 4 * 1440 + 5}};
        QJsonArray history;
        for (const auto& r : rows)
            history.append(past(r.first, r.second, QStringLiteral("90001")));
        QVERIFY(ZelSim::loadScenario(scenario({}, history)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        frame.historyButton()->click();
        QCOMPARE(pastRows(frame), expectedPastRows(rows));
        // Takes out the middle day first, so both neighbours and their titles must survive.
        frame.DeleteHistory(903);
        QTRY_COMPARE(pastRows(frame), expectedPastRows({rows.at(0), rows.at(2)}));
        frame.DeleteHistory(900);
        QTRY_COMPARE(pastRows(frame), expectedPastRows({rows.at(2)}));
        auto* head = qobject_cast<MeetingListDateTitle*>(frame.historyContainer()->layout()->itemAt(0)->widget());
        QVERIFY(head);
        // 904 headed the third day and is now at the top, so its title has to drop the separating
        // line it no longer needs.
        QVERIFY(head->line()->isHidden());
        frame.DeleteHistory(555);   // not listed: nothing
        QCOMPARE(frame.historyRecordCount(), 1);
        frame.DeleteHistory(904);
        QVERIFY(frame.blankPage());
        QCOMPARE(frame.historyRecordCount(), 0);
    }
};

ZEL_TEST_MAIN(TstMainUiMeetingLists)
#include "tst_mainuimeetinglists.moc"
