// The date-time picker of the scheduling form.
#include "KitTestSupport.h"

#include "Component/SelectDateTimeWidget.h"
#include "QGlobalDataSignals.h"
#include "Component/WindowKind.h"

#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace {

// Drives the date-time picker with mouse and wheel events and reads the outcome from style sheets,
// enabled cells, container positions, getSelectedDateTime() and the sigDateTimeSelected signal.
// The settings store is moved to a temporary directory before the first test, and the language is
// cleared before each one, so captions do not depend on the user's setup. Helpers find widgets by
// object name, position or text. Tests about fixed moments use years far ahead or long past, while
// those about the present read the clock and skip when it stands too close to a boundary. The day
// and column styles are compared as whole strings.
const QString kSelected = QStringLiteral("border:1px solid #1b90ff; border-radius: 4px;color:#2B2F37;");
const QString kGray = QStringLiteral("border:0px;color:#BCBDBF;");
const QString kActive = QStringLiteral("border:0px;color:#2B2F37;");
// Looked for inside the OK button's style sheet, so the rest of that style may vary.
const QString kOkActiveColour = QStringLiteral("color: #5998FF;");
const QString kOkInactiveColour = QStringLiteral("color: #838487;");

// The 42 day cells in reading order.
QList<QPushButton*> dayCells(SelectDateTimeWidget& picker)
{
    auto* pGrid = picker.findChild<QWidget*>(QStringLiteral("widgetMonthDay"));
    // Direct children only, so that buttons nested deeper do not get in among the day cells.
    QList<QPushButton*> cells = pGrid->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Child order says nothing about place on the grid. Sorted by y and then x, a cell's index is
    // its row times 7 plus its column, which monthCell() and the grid test rely on.
    std::sort(cells.begin(), cells.end(), [](QPushButton* a, QPushButton* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return cells;
}

QPushButton* columnButton(SelectDateTimeWidget& picker, const char* container, int value)
{
    auto* pContainer = picker.findChild<QWidget*>(QLatin1String(container));
    // The buttons carry two digits, so 5 is searched for as "05". A value without a button, such
    // as -1, ends in a null return, and callers use the result unchecked.
    const QString text = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    for (QPushButton* pBtn : pContainer->findChildren<QPushButton*>())
        if (pBtn->text() == text)
            return pBtn;
    return nullptr;
}

QPushButton* named(SelectDateTimeWidget& picker, const char* name)
{
    return picker.findChild<QPushButton*>(QLatin1String(name));
}

// Judges the look alone. Tests pair it with isPushButtonOKActive() or with a click, so that look
// and behaviour cannot drift apart unnoticed.
bool okLooksActive(SelectDateTimeWidget& picker)
{
    return named(picker, "pushButtonOK")->styleSheet().contains(kOkActiveColour);
}

// Cell of a shown-month day, found by text among the enabled or current-month cells.
QPushButton* monthCell(SelectDateTimeWidget& picker, int year, int month, int day)
{
    // QDate counts Monday as 1, so this is the number of cells before the 1st. April 2101 begins
    // on a Friday: lead is 4, and the 30th is at index 4 + 30 - 1 = 33. The largest index for a
    // real date is 6 + 31 - 1 = 36, inside the 42 cells.
    int lead = QDate(year, month, 1).dayOfWeek() - 1;
    return dayCells(picker).at(lead + day - 1);
}

// Today-relative tests are meaningless across midnight.
bool nearMidnight()
{
    const QTime t = QTime::currentTime();
    // Rules out a few minutes on either side: 23:57:30 and 00:00:30 count as near midnight, 23:56
    // does not.
    return t > QTime(23, 57) || t < QTime(0, 1);
}

} // namespace

class TstSelectDateTimeWidget : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

    // An invalid variant removes the key, which makes "never set" a case of its own, apart from
    // any stored text.
    void setLanguage(const QVariant& value)
    {
        QSettings settings(QStringLiteral("Norvane"), QStringLiteral("KesTrove"));
        if (value.isValid())
            settings.setValue(QStringLiteral("language"), value);
        else
            settings.remove(QStringLiteral("language"));
        // Writes the change out now instead of leaving it for the event loop.
        settings.sync();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Test mode alone would put the store under ~/.qttest; keep it in a
        // directory that disappears with the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings settings(QStringLiteral("Norvane"), QStringLiteral("KesTrove"));
        // Stops here if the redirection did not take effect, because init() and setLanguage()
        // would otherwise change the user's real settings.
        QVERIFY2(settings.fileName().startsWith(m_settingsDir.path()), qPrintable(settings.fileName()));
        QVERIFY(!settings.fileName().startsWith(QDir::homePath() + QStringLiteral("/.config")));
    }

    // Runs before each data row as well, so a language stored by caption() cannot leak into tests
    // that expect the Chinese caption.
    void init() { setLanguage(QVariant()); }

    void dateRules_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("leap");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("daysBefore");
        // Divisible by 100 but not by 400, so February has 28 days; 2000 in the next row is
        // divisible by 400 and has 29.
        QTest::newRow("1900 feb") << 1900 << 2 << false << 28 << 31;
        QTest::newRow("2000 feb") << 2000 << 2 << true << 29 << 31;
        QTest::newRow("2024 mar") << 2024 << 3 << true << 31 << 29;
        QTest::newRow("2027 feb") << 2027 << 2 << false << 28 << 31;
        QTest::newRow("2100 mar") << 2100 << 3 << false << 31 << 28;
        // The month before January is December, hence 31.
        QTest::newRow("january") << 2025 << 1 << false << 31 << 31;
        QTest::newRow("april") << 2026 << 4 << false << 30 << 31;
        // A month outside 1 to 12 gives 0 for its own length and for the length of the month
        // before.
        QTest::newRow("month 0") << 2026 << 0 << false << 0 << 0;
        QTest::newRow("month 13") << 2026 << 13 << false << 0 << 0;
        QTest::newRow("month -1") << 2026 << -1 << false << 0 << 0;
    }
    void dateRules()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, leap);
        QFETCH(int, days);
        QFETCH(int, daysBefore);
        QCOMPARE(isLeapYear(year), leap);
        QCOMPARE(thisMonthDays(year, month), days);
        QCOMPARE(lastMonthDays(year, month), daysBefore);
    }

    void weekdayMatchesCalendar_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("1900-01-01") << QDate(1900, 1, 1);
        QTest::newRow("1900-02-28") << QDate(1900, 2, 28);
        QTest::newRow("1900-03-01") << QDate(1900, 3, 1);
        QTest::newRow("2000-02-29") << QDate(2000, 2, 29);
        QTest::newRow("2024-12-31") << QDate(2024, 12, 31);
        QTest::newRow("2026-12-12") << QDate(2026, 12, 12);
        QTest::newRow("2100-08-01") << QDate(2100, 8, 1);
    }
    void weekdayMatchesCalendar()
    {
        QFETCH(QDate, date);
        // getweekend() counts from Sunday as 0, while QDate gives Sunday as 7; the remainder maps
        // 7 to 0 and leaves Monday to Saturday at 1 to 6. 2100-08-01 is a Sunday: 7 % 7 = 0.
        QCOMPARE(getweekend(date.year(), date.month(), date.day()), date.dayOfWeek() % 7);
    }

    void weekdayOfExtremeYearsStaysInRange_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("max") << INT_MAX;
        QTest::newRow("min") << INT_MIN;
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
    }
    void weekdayOfExtremeYearsStaysInRange()
    {
        QFETCH(int, year);
        for (int month : {1, 2, 12}) {
            const int w = getweekend(year, month, 1);
            // In C++ the remainder of a negative number is negative or zero, so years below 1
            // could yield a weekday under 0. At INT_MIN and INT_MAX a step to a neighbouring year
            // would also overflow.
            QVERIFY2(w >= 0 && w <= 6, qPrintable(QString::number(w)));
        }
        // December has 31 days in any year, so the answer must hold even where the year before
        // cannot be represented.
        QVERIFY(lastMonthDays(year, 1) == 31);
    }

    void constructionBuildsTheColumns()
    {
        SelectDateTimeWidget picker;
        QVERIFY(picker.isHidden());
        // Its white card alone: the window is opaque.
        QCOMPARE(picker.size(), QSize(380, 318));
        QVERIFY(picker.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!picker.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(WindowKind::kindOf(&picker), WindowKind::Kind::Menu);
        QVERIFY(named(picker, "pushButtonDaySample")->isHidden());
        QVERIFY(named(picker, "pushButtonHour")->isHidden());

        const QList<QPushButton*> cells = dayCells(picker);
        QCOMPARE(cells.size(), 42);
        QCOMPARE(cells.first()->geometry(), QRect(10, 5, 36, 29));
        // Cells are 36 by 29 and start at (10, 5); the seventh column is at 10 + 216 = 226 and the
        // sixth row at 5 + 145 = 150.
        QCOMPARE(cells.last()->geometry(), QRect(10 + 36 * 6, 5 + 29 * 5, 36, 29));

        auto* pHours = picker.findChild<QWidget*>(QStringLiteral("widgetHourContainer"));
        auto* pMinutes = picker.findChild<QWidget*>(QStringLiteral("widgetMinuteContainer"));
        // Both columns stack buttons 35 high: 24 * 35 = 840 for the hours and 60 * 35 = 2100 for
        // the minutes.
        QCOMPARE(pHours->geometry(), QRect(0, 0, 54, 840));
        QCOMPARE(pMinutes->geometry(), QRect(0, 0, 54, 2100));
        QCOMPARE(pHours->findChildren<QPushButton*>().size(), 24);
        QCOMPARE(pMinutes->findChildren<QPushButton*>().size(), 60);
        // Value times 35 gives a button's top, here 805. The scroll positions tested further down
        // are the same products with a minus sign.
        QCOMPARE(columnButton(picker, "widgetHourContainer", 23)->geometry(), QRect(6, 35 * 23, 41, 35));
        QCOMPARE(columnButton(picker, "widgetMinuteContainer", 59)->geometry(), QRect(7, 35 * 59, 39, 35));

        const QStringList weekdays = {QStringLiteral("labelMonday"), QStringLiteral("labelTuesday"),
                                      QStringLiteral("labelThursday"), QStringLiteral("labelWednesday"),
                                      QStringLiteral("labelFriday"), QStringLiteral("labelSaturday"),
                                      QStringLiteral("labelSunday")};
        const QStringList texts = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                   QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                   QStringLiteral("日")};
        // Names and texts are paired by index, so the two lists must keep the same order.
        for (int i = 0; i < weekdays.size(); ++i)
            QCOMPARE(picker.findChild<QLabel*>(weekdays.at(i))->text(), texts.at(i));
    }

    void monthGrid_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("leading");      // previous-month cells
        QTest::addColumn<int>("firstLeading"); // first previous-month day shown
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("future");
        QTest::newRow("1st is monday") << 2100 << 3 << 0 << 0 << 31 << true;
        // With the 1st on a Sunday, six cells belong to July. July has 31 days, so the first shown
        // is 31 - 6 + 1 = 26.
        QTest::newRow("1st is sunday") << 2100 << 8 << 6 << 26 << 31 << true;
        QTest::newRow("feb 2100 not leap") << 2100 << 2 << 0 << 0 << 28 << true;
        QTest::newRow("feb 2104 leap") << 2104 << 2 << 4 << 28 << 29 << true;
        // The days before January come from December of the previous year: 31 - 5 + 1 = 27.
        QTest::newRow("january after december") << 2101 << 1 << 5 << 27 << 31 << true;
        // In a month gone by, the month's own days are greyed and disabled too, just like the
        // cells around them.
        QTest::newRow("feb 1900 past") << 1900 << 2 << 3 << 29 << 28 << false;
        QTest::newRow("feb 2000 past") << 2000 << 2 << 1 << 31 << 29 << false;
    }
    void monthGrid()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, leading);
        QFETCH(int, firstLeading);
        QFETCH(int, days);
        QFETCH(bool, future);

        SelectDateTimeWidget picker;
        // No cell carries day 40, so the selected style appears nowhere and one style can be
        // expected for the whole month.
        picker.setDateTime(year, month, 40, 10, 30, 0); // day 40: nothing marked
        const QList<QPushButton*> cells = dayCells(picker);
        int i = 0;
        for (; i < leading; ++i) {
            QCOMPARE(cells.at(i)->text(), QString::number(firstLeading + i));
            QVERIFY(!cells.at(i)->isEnabled());
            QCOMPARE(cells.at(i)->styleSheet(), kGray);
        }
        for (int day = 1; day <= days; ++day, ++i) {
            QCOMPARE(cells.at(i)->text(), QString::number(day));
            QCOMPARE(cells.at(i)->isEnabled(), future);
            QCOMPARE(cells.at(i)->styleSheet(), future ? kActive : kGray);
        }
        // Six leading cells and 31 days use 37 at most, so at least five cells are left for the
        // next month.
        QVERIFY(42 - i >= 5);
        for (int next = 1; i < 42; ++i, ++next) {
            QCOMPARE(cells.at(i)->text(), QString::number(next));
            QVERIFY2(!cells.at(i)->isEnabled(), "next-month cells stay disabled even in the future");
        }
        // Day 40 is not a date, so OK stays inactive even in a future month.
        QVERIFY(!okLooksActive(picker));
    }

    void todayEnabledYesterdayDisabled()
    {
        if (nearMidnight())
            QSKIP("date changes during the test");
        SelectDateTimeWidget picker;
        // With -1 in each field the picker falls back to today's date and leaves the time unset.
        picker.setDateTime(-1, -1, -1, -1, -1, -1);
        const QDate today = QDate::currentDate();
        QPushButton* pToday = monthCell(picker, today.year(), today.month(), today.day());
        QVERIFY(pToday->isEnabled());
        QCOMPARE(pToday->styleSheet(), kSelected);
        // On the 1st, yesterday is in the previous month and monthCell() would be asked for day 0,
        // so the check is left out.
        if (today.day() > 1) {
            QPushButton* pYesterday = monthCell(picker, today.year(), today.month(), today.day() - 1);
            QVERIFY(!pYesterday->isEnabled());
            QCOMPARE(pYesterday->styleSheet(), kGray);
        }
    }

    void allMinusOneSelectsTodayWithoutTime()
    {
        if (nearMidnight())
            QSKIP("date changes during the test");
        SelectDateTimeWidget picker;
        picker.setDateTime(-1, -1, -1, -1, -1, -1);
        int y, mo, d, h, mi, s;
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        const QDate today = QDate::currentDate();
        QCOMPARE(QDate(y, mo, d), today);
        QCOMPARE(h, -1);
        QCOMPARE(mi, -1);
        QCOMPARE(s, -1);
        for (int hour = 0; hour < 24; ++hour)
            QVERIFY(columnButton(picker, "widgetHourContainer", hour)->styleSheet() != kSelected);
        for (int minute = 0; minute < 60; ++minute)
            QVERIFY(columnButton(picker, "widgetMinuteContainer", minute)->styleSheet() != kSelected);
        QVERIFY(!okLooksActive(picker));

        QSignalSpy spy(&picker, &SelectDateTimeWidget::sigDateTimeSelected);
        // A date without a time is incomplete, so the click must not emit anything.
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 0);

        // Late today is still ahead unless it is already 23:59.
        if (QTime::currentTime() >= QTime(23, 58))
            QSKIP("too late for a later minute today");
        picker.show();
        QTest::mouseClick(columnButton(picker, "widgetHourContainer", 23), Qt::LeftButton);
        // The hour alone does not complete the moment; OK turns active after the minute is chosen
        // too.
        QVERIFY(!okLooksActive(picker));
        QTest::mouseClick(columnButton(picker, "widgetMinuteContainer", 59), Qt::LeftButton);
        QVERIFY(okLooksActive(picker));
        QCOMPARE(columnButton(picker, "widgetHourContainer", 23)->styleSheet(), kSelected);
        // Buttons that are not chosen in the time columns have a plain style of their own,
        // different from kActive on the day cells.
        QCOMPARE(columnButton(picker, "widgetHourContainer", 0)->styleSheet(),
                 QStringLiteral("border:0px solid #ffffff;color:#2B2F37;"));
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // The arguments come in the order year, month, day, hour, minute, second.
        const QList<QVariant> args = spy.takeFirst();
        QCOMPARE(QDate(args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt()), today);
        QCOMPARE(args.at(3).toInt(), 23);
        QCOMPARE(args.at(4).toInt(), 59);
        QVERIFY(picker.isHidden());
    }

    void currentMinuteIsPastNextMinuteIsNot()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // The test passes second 0. At 10:15:20 the moment 10:15:00 is past, but exactly at
        // 10:15:00 it would equal the present, so a clock reading of second 0 is skipped.
        if (nearMidnight() || now.time().second() == 0)
            QSKIP("boundary of a day or a minute");
        SelectDateTimeWidget picker;
        QSignalSpy spy(&picker, &SelectDateTimeWidget::sigDateTimeSelected);
        const QDate d = now.date();
        picker.setDateTime(d.year(), d.month(), d.day(), now.time().hour(), now.time().minute(), 0);
        QVERIFY(!picker.isPushButtonOKActive());
        QVERIFY(!okLooksActive(picker));
        picker.show();
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
        QVERIFY(picker.isVisible());

        // Cutting the second to 0 can take back up to 59 seconds, so 120 leave at least 61 before
        // the moment passes. With 60, a start at 10:15:59 would leave one second.
        const QDateTime later = now.addSecs(120);
        picker.setDateTime(later.date().year(), later.date().month(), later.date().day(), later.time().hour(),
                           later.time().minute(), 0);
        QVERIFY(picker.isPushButtonOKActive());
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(5).toInt(), 0);
    }

    void okPassesTheOwnersSecond()
    {
        SelectDateTimeWidget picker;
        QSignalSpy spy(&picker, &SelectDateTimeWidget::sigDateTimeSelected);
        // The second of 42 is set by the caller and must come out of the signal unchanged, as the
        // OK click does not reset it.
        picker.setDateTime(2100, 6, 15, 9, 5, 42);
        QVERIFY(okLooksActive(picker));
        picker.show();
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        const QList<QVariant> args = spy.first();
        QCOMPARE(args.at(0).toInt(), 2100);
        QCOMPARE(args.at(1).toInt(), 6);
        QCOMPARE(args.at(2).toInt(), 15);
        QCOMPARE(args.at(3).toInt(), 9);
        QCOMPARE(args.at(4).toInt(), 5);
        QCOMPARE(args.at(5).toInt(), 42);
        QVERIFY(picker.isHidden());
    }

    void badMomentsAreRefused_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        // The rows for 2101 would lie in the future if their date and time were valid, so a
        // refusal there can come only from the field that is out of range.
        QTest::newRow("29 feb common year") << 2101 << 2 << 29 << 10 << 0;
        QTest::newRow("29 feb 2100") << 2100 << 2 << 29 << 10 << 0;
        QTest::newRow("31 april") << 2101 << 4 << 31 << 10 << 0;
        // A real date, refused because it is past.
        QTest::newRow("year 1900") << 1900 << 3 << 1 << 10 << 0;
        QTest::newRow("year 0") << 0 << 3 << 1 << 10 << 0;
        QTest::newRow("negative year") << -5 << 3 << 1 << 10 << 0;
        QTest::newRow("year min") << INT_MIN << 1 << 1 << 10 << 0;
        QTest::newRow("month 13") << 2101 << 13 << 1 << 10 << 0;
        QTest::newRow("month 0") << 2101 << 0 << 1 << 10 << 0;
        QTest::newRow("month -7") << 2101 << -7 << 1 << 10 << 0;
        QTest::newRow("day 0") << 2101 << 3 << 0 << 10 << 0;
        QTest::newRow("day -3") << 2101 << 3 << -3 << 10 << 0;
        QTest::newRow("hour 24") << 2101 << 3 << 1 << 24 << 0;
        QTest::newRow("hour 99") << 2101 << 3 << 1 << 99 << 0;
        // -1 is the value for an unset hour, so a full date with it counts as incomplete.
        QTest::newRow("hour -1") << 2101 << 3 << 1 << -1 << 0;
        QTest::newRow("minute 60") << 2101 << 3 << 1 << 10 << 60;
        QTest::newRow("minute -2") << 2101 << 3 << 1 << 10 << -2;
        QTest::newRow("minute max") << 2101 << 3 << 1 << 10 << INT_MAX;
    }
    void badMomentsAreRefused()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(int, minute);
        SelectDateTimeWidget picker;
        QSignalSpy spy(&picker, &SelectDateTimeWidget::sigDateTimeSelected);
        picker.setDateTime(year, month, day, hour, minute, 0);
        QVERIFY(!picker.isPushButtonOKActive());
        QVERIFY(!okLooksActive(picker));
        // The picker has to be shown first, or the later check that the refused click left it open
        // would mean nothing.
        picker.show();
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
        QVERIFY(picker.isVisible());

        // The arrows keep working on such input.
        for (const char* arrow : {"pushButtonNextMonth", "pushButtonPrevMonth", "pushButtonNextYear",
                                  "pushButtonPrevYear"})
            QTest::mouseClick(named(picker, arrow), Qt::LeftButton);
        QCOMPARE(dayCells(picker).size(), 42);
        // The columns never leave their viewports.
        auto* pHours = picker.findChild<QWidget*>(QStringLiteral("widgetHourContainer"));
        auto* pMinutes = picker.findChild<QWidget*>(QStringLiteral("widgetMinuteContainer"));
        // Hour 17 and minute 53 are the last ones that scrolling to a selection puts at the top,
        // which gives -595 and -1855 as limits. Hour 99 or minute INT_MAX must not push a column
        // beyond them.
        QVERIFY(pHours->y() <= 0 && pHours->y() >= -35 * 17);
        QVERIFY(pMinutes->y() <= 0 && pMinutes->y() >= -35 * 53);
    }

    void farFutureYearIsAcceptedWithoutOverflow()
    {
        SelectDateTimeWidget picker;
        QSignalSpy spy(&picker, &SelectDateTimeWidget::sigDateTimeSelected);
        picker.setDateTime(INT_MAX, 12, 31, 10, 0, 0);
        QVERIFY(picker.isPushButtonOKActive());
        picker.show();
        // No year after the last one: the arrows stay put instead of wrapping.
        QTest::mouseClick(named(picker, "pushButtonNextYear"), Qt::LeftButton);
        // From December the next month would also need the year after INT_MAX, so the month has to
        // stay 12 as well instead of going to 1 in the same year.
        QTest::mouseClick(named(picker, "pushButtonNextMonth"), Qt::LeftButton);
        int y, mo, d, h, mi, s;
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        QCOMPARE(y, INT_MAX);
        QCOMPARE(mo, 12);
        // The refused arrows leave the selection complete, so OK still emits it.
        QTest::mouseClick(named(picker, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toInt(), INT_MAX);
    }

    void dayMissingAfterMonthChangeUntilClicked()
    {
        SelectDateTimeWidget picker;
        // March has a 31st and April does not. After the arrow there is no cell for the kept day,
        // so nothing is marked and OK goes inactive; the day is not moved to the 30th by itself.
        picker.setDateTime(2101, 3, 31, 10, 0, 0);
        QCOMPARE(monthCell(picker, 2101, 3, 31)->styleSheet(), kSelected);
        QVERIFY(picker.isPushButtonOKActive());
        picker.show();
        QTest::mouseClick(named(picker, "pushButtonNextMonth"), Qt::LeftButton);
        for (QPushButton* pCell : dayCells(picker))
            QVERIFY(pCell->styleSheet() != kSelected);
        QVERIFY(!picker.isPushButtonOKActive());
        QVERIFY(!okLooksActive(picker));

        QTest::mouseClick(monthCell(picker, 2101, 4, 30), Qt::LeftButton);
        QCOMPARE(monthCell(picker, 2101, 4, 30)->styleSheet(), kSelected);
        QVERIFY(okLooksActive(picker));
        int y, mo, d, h, mi, s;
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        QCOMPARE(QDate(y, mo, d), QDate(2101, 4, 30));
    }

    void caption_data()
    {
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("english") << QVariant(QStringLiteral("English")) << QStringLiteral("2100/8");
        QTest::newRow("chinese") << QVariant(QStringLiteral("Chinese")) << QStringLiteral("2100年 8月");
        // The stored value is matched with its case, so "english" gets the Chinese caption, the
        // same as no value.
        QTest::newRow("lower case") << QVariant(QStringLiteral("english")) << QStringLiteral("2100年 8月");
        QTest::newRow("unset") << QVariant() << QStringLiteral("2100年 8月");
    }
    void caption()
    {
        QFETCH(QVariant, language);
        QFETCH(QString, caption);
        // Stored before the picker is built, so the new value is there whenever the picker reads
        // it.
        setLanguage(language);
        SelectDateTimeWidget picker;
        picker.setDate(2100, 8, 1);
        QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("labelYearMonth"))->text(), caption);
    }

    void columnsScrollToTheSelection_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("hourY");
        QTest::addColumn<int>("minuteY");
        QTest::newRow("top") << 0 << 0 << 0 << 0;
        // Hour 5 is at 5 * 35 = 175 and minute 30 at 30 * 35 = 1050; the container moves up by
        // that much to bring the button to the top.
        QTest::newRow("middle") << 5 << 30 << -175 << -1050;
        QTest::newRow("last full page") << 17 << 53 << -595 << -1855;
        // Hour 20 would need -700, but the column stops at -17 * 35 = -595, so the chosen button
        // is shown below the top. Minute 59 stops at -53 * 35 = -1855 in the same way.
        QTest::newRow("past the last page") << 20 << 59 << -595 << -1855;
        QTest::newRow("unset") << -1 << -1 << 0 << 0;
    }
    void columnsScrollToTheSelection()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, hourY);
        QFETCH(int, minuteY);
        SelectDateTimeWidget picker;
        picker.setDateTime(2100, 1, 1, hour, minute, 0);
        QCOMPARE(picker.findChild<QWidget*>(QStringLiteral("widgetHourContainer"))->y(), hourY);
        QCOMPARE(picker.findChild<QWidget*>(QStringLiteral("widgetMinuteContainer"))->y(), minuteY);
        // An unset value has no button, and columnButton() would return null for -1.
        if (hour >= 0)
            QCOMPARE(columnButton(picker, "widgetHourContainer", hour)->styleSheet(), kSelected);
        if (minute >= 0)
            QCOMPARE(columnButton(picker, "widgetMinuteContainer", minute)->styleSheet(), kSelected);
    }

    void wheelScrollsWithinTheColumn_data()
    {
        QTest::addColumn<QString>("viewport");
        QTest::addColumn<int>("startHour");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expectedY");
        // The column moves by an eighth of the wheel delta: -120 / 8 = -15.
        QTest::newRow("hour notch down") << "widgetHour" << 0 << -120 << -15;
        QTest::newRow("hour notch up at top") << "widgetHour" << 0 << 120 << 0;
        // Hour 20 starts at -595, and one notch leads to -610. The wheel may go down to 226 - 840
        // = -614, a little further than scrolling to a selection does.
        QTest::newRow("hour down near bottom") << "widgetHour" << 20 << -120 << -610;
        QTest::newRow("hour big fling") << "widgetHour" << 0 << -120000 << 226 - 840;
        // 7 / 8 is 0 in whole numbers, so a tiny delta leaves the column at -35.
        QTest::newRow("hour small delta") << "widgetHour" << 1 << 7 << -35;
        QTest::newRow("minute notch down") << "widgetMinute" << 0 << -120 << -15;
        QTest::newRow("minute notch up") << "widgetMinute" << 10 << 120 << -350 + 15;
        // Minute 59 starts at -1855; 120000 / 8 = 15000 would carry it far past the top, so it
        // stops at 0.
        QTest::newRow("minute fling up") << "widgetMinute" << 59 << 120000 << 0;
    }
    void wheelScrollsWithinTheColumn()
    {
        QFETCH(QString, viewport);
        QFETCH(int, startHour);
        QFETCH(int, delta);
        QFETCH(int, expectedY);
        SelectDateTimeWidget picker;
        // The start value serves as hour and minute alike, so the same rows work for both columns.
        picker.setDateTime(2100, 1, 1, startHour, startHour, 0);
        picker.show();
        auto* pViewport = picker.findChild<QWidget*>(viewport);
        auto* pContainer = picker.findChild<QWidget*>(viewport + QStringLiteral("Container"));
        const QPoint pt(5, 5);
        // The delta goes in as the angle delta, and the pixel delta is left empty.
        QWheelEvent wheel(QPointF(pt), QPointF(pViewport->mapToGlobal(pt)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pViewport, &wheel);
        QCOMPARE(pContainer->y(), expectedY);
        QCOMPARE(pContainer->x(), 0);
    }

    void nowAndClearEmitAndHide()
    {
        SelectDateTimeWidget picker;
        QSignalSpy spy(&picker, &SelectDateTimeWidget::sigDateTimeSelected);
        picker.setDateTime(2100, 1, 1, 1, 1, 0);
        picker.show();
        QTest::mouseClick(named(picker, "pushButton_clear"), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // Clear reports -1 in each argument, the same values that setDateTime() takes as unset.
        // Taking the entry out empties the spy for the second half of the test.
        for (const QVariant& v : spy.takeFirst())
            QCOMPARE(v.toInt(), -1);
        QVERIFY(picker.isHidden());

        picker.show();
        // The signal carries whole seconds. A click at 10:00:00.900 is reported as 10:00:00,
        // earlier than an exact time taken just before it, so a second of slack is needed.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        QTest::mouseClick(named(picker, "pushButton_now"), Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1000);
        QCOMPARE(spy.count(), 1);
        const QList<QVariant> a = spy.takeFirst();
        const QDateTime emitted(QDate(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt()),
                                QTime(a.at(3).toInt(), a.at(4).toInt(), a.at(5).toInt()));
        QVERIFY(emitted >= before && emitted <= after);
        QVERIFY(picker.isHidden());
    }

    void yearAndMonthArrows()
    {
        const int thisYear = QDate::currentDate().year();
        SelectDateTimeWidget picker;
        picker.show();
        auto* pCaption = picker.findChild<QLabel*>(QStringLiteral("labelYearMonth"));
        int y, mo, d, h, mi, s;

        picker.setDateTime(thisYear, 1, 15, 10, 0, 0);
        QTest::mouseClick(named(picker, "pushButtonPrevYear"), Qt::LeftButton);
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        // The year arrow does not go below the present year.
        QCOMPARE(y, thisYear);

        QTest::mouseClick(named(picker, "pushButtonNextYear"), Qt::LeftButton);
        QTest::mouseClick(named(picker, "pushButtonNextYear"), Qt::LeftButton);
        QTest::mouseClick(named(picker, "pushButtonPrevYear"), Qt::LeftButton);
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        // Two steps forward and one back end at thisYear + 1, which shows that the back arrow
        // works while the year is above the present one.
        QCOMPARE(y, thisYear + 1);

        // January back to December of the year before: a past month, all disabled.
        picker.setDateTime(thisYear, 1, 15, 10, 0, 0);
        // Unlike the year arrow, the month arrow may leave the present year backwards. The day is
        // kept at 15, though no cell there can be picked.
        QTest::mouseClick(named(picker, "pushButtonPrevMonth"), Qt::LeftButton);
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        QCOMPARE(y, thisYear - 1);
        QCOMPARE(mo, 12);
        QCOMPARE(d, 15);
        QCOMPARE(pCaption->text(), QStringLiteral("%1年 12月").arg(thisYear - 1));
        for (QPushButton* pCell : dayCells(picker))
            QVERIFY(!pCell->isEnabled());

        QTest::mouseClick(named(picker, "pushButtonNextMonth"), Qt::LeftButton);
        QTest::mouseClick(named(picker, "pushButtonNextMonth"), Qt::LeftButton);
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        QCOMPARE(y, thisYear);
        // Two steps from December pass January and reach February, with the year counted up once.
        QCOMPARE(mo, 2);

        picker.setDateTime(2100, 12, 1, 10, 0, 0);
        QTest::mouseClick(named(picker, "pushButtonNextMonth"), Qt::LeftButton);
        picker.getSelectedDateTime(&y, &mo, &d, &h, &mi, &s);
        QCOMPARE(y, 2101);
        QCOMPARE(mo, 1);
    }

    void pressElsewhereHidesThePicker_data()
    {
        QTest::addColumn<QPoint>("cursorOffset");
        QTest::addColumn<bool>("staysVisible");
        QTest::newRow("inside") << QPoint(100, 100) << true;
        QTest::newRow("outside") << QPoint(500, 100) << false;
        // One pixel outside the left edge, to pin down where the picker's area begins.
        QTest::newRow("just left of it") << QPoint(-1, 10) << false;
    }
    void pressElsewhereHidesThePicker()
    {
        QFETCH(QPoint, cursorOffset);
        QFETCH(bool, staysVisible);
        SelectDateTimeWidget picker;
        picker.setDateTime(2100, 1, 1, 1, 1, 0);
        picker.move(200, 150);
        picker.show();
        // Waits until the window is on the screen, because the cursor is placed relative to its
        // position.
        QVERIFY(QTest::qWaitForWindowExposed(&picker, TestWaits::kHangMs));
        QCursor::setPos(picker.pos() + cursorOffset);
        // Some platforms do not let a program move the pointer; the result would then depend on
        // where the mouse happens to be.
        if (QCursor::pos() != picker.pos() + cursorOffset)
            QSKIP("the platform does not move the cursor");
        // The signal passes null and no position, so what differs between the rows is where the
        // cursor stands. The check follows directly, so hiding has to happen during the emit.
        emit QGlobalDataSignals::Instance().sigMainUiSelectAppointDateTime(nullptr);
        QCOMPARE(picker.isVisible(), staysVisible);
    }
};

ZEL_KIT_TEST_MAIN(TstSelectDateTimeWidget)
#include "tst_selectdatetimewidget.moc"
