/*
 * Lets the user pick a date and a time in a pop-up and hands them to its owner as six numbers. The
 * constructor builds 42 day cells, 24 hour buttons and 60 minute buttons once; from then on
 * refreshInterface redraws them from the m_iSelected fields, which setters, arrows and clicks
 * change first. A column scrolls by sliding a tall container behind a shorter viewport.
 * isPushButtonOKActive decides both how the OK button looks and whether its click counts, so OK
 * sends nothing for an invalid or past choice. The now and clear buttons send their values without
 * that test.
 */
#include "Component/SelectDateTimeWidget.h"
#include "Component/WindowKind.h"
#include "ui_SelectDateTimeWidget.h"

#include "Component/DateTimeResources.h"
#include "QGlobalDataSignals.h"

#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QPushButton>
#include <QSettings>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

// The first index is 1 for a leap year; column 0 is a filler so that months 1 to 12 index
// directly.
const int dp[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

namespace {

const int kRowHeight = 35;   // hour and minute rows
const int kDayWidth = 36;
const int kDayHeight = 29;
const int kHourRows = 24;
const int kMinuteRows = 60;
// Top rows that keep a full column visible: 24 - 17 and 60 - 53 rows fill the viewport.
const int kLastHourTop = 17;
const int kLastMinuteTop = 53;

const char* const kPlainColumnStyle = "border:0px solid #ffffff;color:#2B2F37;";
const char* const kGrayDayStyle = "border:0px;color:#BCBDBF;";
const char* const kActiveDayStyle = "border:0px;color:#2B2F37;";
// Both OK styles give the button the same minimum size, border width and font, so switching
// between them changes colours only.
const char* const kOkActiveStyle =
    "border: 1px solid #5998FF;min-height: 30px;min-width: 60px;background: transparent;color: #5998FF;"
    "font-size: 14px;font-family: '微软雅黑';border-radius: 4px;";
const char* const kOkInactiveStyle =
    "border: 1px solid #E0E0E0;min-height: 30px;min-width: 60px;background: transparent;color: #838487;"
    "font-size: 14px;font-family: '微软雅黑';border-radius: 4px;";

// Two is a minimum: 7 gives 07, while 2025 keeps its four digits.
QString twoDigits(int iValue)
{
    return QStringLiteral("%1").arg(iValue, 2, 10, QLatin1Char('0'));
}

bool isEnglishInterface()
{
    QSettings settings(QStringLiteral("Norvane"), QStringLiteral("KesTrove"));
    return settings.value(QStringLiteral("language")).toString() == QLatin1String("English");
}

// Row offset of a column so that iSelected is the top row, within [0, iLastTop].
int columnTop(int iSelected, int iLastTop)
{
    // Hour 9 gives -315; hour 20 is held at 17 and gives -595, so the last rows still fill the
    // viewport; -1, no hour chosen, gives 0.
    return -kRowHeight * std::clamp(iSelected, 0, iLastTop);
}

} // namespace

namespace {
bool isLeapYear64(long long llYear)
{
    return (llYear % 4 == 0 && llYear % 100 != 0) || llYear % 400 == 0;
}
} // namespace

bool isLeapYear(int iYear)
{
    return isLeapYear64(iYear);
}

int thisMonthDays(int iYear, int iMonth)
{
    if (iMonth < 1 || iMonth > 12)
        return 0;
    return dp[isLeapYear(iYear) ? 1 : 0][iMonth];
}

int lastMonthDays(int iYear, int iMonth)
{
    if (iMonth < 1 || iMonth > 12)
        return 0;
    // January looks back to December of the year before; the subtraction is done in 64 bits so
    // that the smallest int cannot overflow.
    if (iMonth == 1)
        return dp[isLeapYear64(static_cast<long long>(iYear) - 1) ? 1 : 0][12];
    return dp[isLeapYear(iYear) ? 1 : 0][iMonth - 1];
}

// Computes the weekday as 0 for Sunday to 6 for Saturday. For 1 January 2024 month and year become
// 13 and 2023, the sum is 1 + 26 + 8 + 2023 + 505 - 20 + 5 + 1 = 2549, and the remainder by 7 is
// 1, a Monday.
int getweekend(int iYear, int iMonth, int iDay)
{
    // 64-bit so that extreme years from bad input cannot overflow.
    long long y = iYear;
    long long m = iMonth;
    const long long d = iDay;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m == 1 || m == 2) {
        m += 12;
        y -= 1;
    }
    const long long w = (d + 2 * m + 3 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400 + 1) % 7;
    // Negative years give a negative remainder; keep the result in 0-6.
    return static_cast<int>((w + 7) % 7);
}

// Slides the container by an eighth of iDelta in pixels, between showing its top and its bottom
// row. A delta of -120 moves it up 15; with a 245-pixel viewport and an 840-pixel column, the
// position stays within -595 to 0.
void onWheelMove(QWidget* pContainer, int iViewportHeight, int iDelta)
{
    if (!pContainer)
        return;
    int y = pContainer->y() + iDelta / 8;
    const int iLowest = iViewportHeight - pContainer->height();
    if (y < iLowest)
        y = iLowest;
    else
        y = std::min(y, 0);
    pContainer->move(pContainer->x(), y);
}

SelectDateTimeWidget::SelectDateTimeWidget(QWidget* parent)
    : QDialog(parent), ui(new Ui::SelectDateTimeWidget)
{
    initDateTimeResources();
    // A pop-up of its form: a tool window, not in the task bar. The kind before the form's style
    // sheets, which flags changed later would recompute; the title after the form's placeholder.
    WindowKind::setUp(this, WindowKind::Kind::Menu, QString(), Qt::WindowSystemMenuHint, 8);
    ui->setupUi(this);
    // The window is its white card: opaque, a margin round the card would
    // show the window's ground.
    ui->frameBackground->move(0, 0);
    resize(ui->frameBackground->size());
    setWindowTitle(QStringLiteral("选择时间"));
    hide();
    ui->pushButtonDaySample->hide();
    ui->widgetHour->installEventFilter(this);
    ui->widgetMinute->installEventFilter(this);

    ui->labelYearMonth->setStyleSheet(
        QStringLiteral("QLabel{font-family:'PingFangSC-Regular'; font-size: 17px;color:#2B2F37;}"));
    const QString qstrWeekdayStyle =
        QStringLiteral("QLabel{font-family:'PingFangSC-Regular'; font-size: 14px;color:#2B2F37;}");
    for (QLabel* pLabel : {ui->labelMonday, ui->labelTuesday, ui->labelThursday, ui->labelWednesday,
                           ui->labelFriday, ui->labelSaturday, ui->labelSunday})
        pLabel->setStyleSheet(qstrWeekdayStyle);

    // The buttons must exist before the first refreshInterface call, which looks all 42 day cells
    // up with at().
    buildDayButtons();
    buildHourButtons();
    buildMinuteButtons();

    const QString qstrFooterStyle = QStringLiteral(
        "border: none;font-family: 'PingFangSC-Regular';font-size: 14px;color: #2B2F37;background-color: transparent;");
    ui->pushButton_now->setStyleSheet(qstrFooterStyle);
    ui->pushButton_clear->setStyleSheet(qstrFooterStyle);

    initSlotMap();
}

SelectDateTimeWidget::~SelectDateTimeWidget()
{
    delete ui;
}

// Cells are keyed row * 10 + col, so row 2, column 3 is 23; refreshInterface derives the same key.
// Six rows are enough: at most 6 leading days and 31 of the month take 37 of the 42 cells. They
// start disabled and get their numbers at the first refresh.
void SelectDateTimeWidget::buildDayButtons()
{
    const QPushButton* pSample = ui->pushButtonDaySample;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            auto* pBtn = new QPushButton(QStringLiteral("0"), ui->widgetMonthDay);
            connect(pBtn, &QPushButton::clicked, this, &SelectDateTimeWidget::dateClicked);
            pBtn->setMinimumSize(pSample->minimumSize());
            pBtn->setMaximumSize(pSample->maximumSize());
            pBtn->resize(pSample->size());
            pBtn->setFont(pSample->font());
            pBtn->setStyleSheet(QString::fromLatin1("border:0px;color:gray;"));
            pBtn->setEnabled(false);
            pBtn->move(m_iDayGridLeft + kDayWidth * col - 5, m_iDayGridTop + kDayHeight * row);
            m_mapDayButtons[row * 10 + col] = pBtn;
        }
    }
}

void SelectDateTimeWidget::buildHourButtons()
{
    QPushButton* pSample = ui->pushButtonHour;
    pSample->hide();
    QWidget* pContainer = ui->widgetHourContainer;
    pContainer->move(0, 0);
    pContainer->resize(ui->widgetHour->width(), kHourRows * kRowHeight);
    const int iWidth = pSample->width() + 1;
    for (int hour = 0; hour < kHourRows; ++hour) {
        auto* pBtn = new QPushButton(twoDigits(hour), pContainer);
        pBtn->setGeometry((pContainer->width() - iWidth) / 2, kRowHeight * hour, iWidth, kRowHeight);
        pBtn->setFont(pSample->font());
        connect(pBtn, &QPushButton::clicked, this, &SelectDateTimeWidget::hourClicked);
        if (hour == m_iSelectedHour)
            pBtn->setStyleSheet(m_qstrSelectedStyle);
        m_mapHourButtons[hour] = pBtn;
    }
}

void SelectDateTimeWidget::buildMinuteButtons()
{
    const QPushButton* pSample = ui->pushButtonHour;
    QWidget* pContainer = ui->widgetMinuteContainer;
    pContainer->move(0, 0);
    pContainer->resize(ui->widgetMinute->width(), kMinuteRows * kRowHeight);
    const int iWidth = pSample->width() - 1;
    for (int minute = 0; minute < kMinuteRows; ++minute) {
        auto* pBtn = new QPushButton(twoDigits(minute), pContainer);
        pBtn->setGeometry((pContainer->width() - iWidth) / 2, kRowHeight * minute, iWidth, kRowHeight);
        pBtn->setFont(pSample->font());
        connect(pBtn, &QPushButton::clicked, this, &SelectDateTimeWidget::minuteClicked);
        if (minute == m_iSelectedMinute)
            pBtn->setStyleSheet(m_qstrSelectedStyle);
        m_mapMinuteButtons[minute] = pBtn;
    }
}

void SelectDateTimeWidget::initSlotMap()
{
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMainUiSelectAppointDateTime, this,
            &SelectDateTimeWidget::onSelectAppointDateTime);
}

// Closes the pop-up when the signal comes while the pointer is outside it; the object passed along
// is ignored.
void SelectDateTimeWidget::onSelectAppointDateTime(QObject*)
{
    if (!isVisible())
        return;
    const QPoint ptMouse = QCursor::pos();
    const QRect rcSelf(pos(), size());
    qInfo() << "[APP]SelectDateTimeWidget::initSlotMap ptMouse:" << ptMouse << ", rcSelf:" << rcSelf;
    if (!rcSelf.contains(ptMouse))
        hide();
}

// A date part of -1 is replaced by today's, each on its own, but a time part is kept as given.
// Called with six times -1, the values the clear button sends, it shows today with no hour or
// minute marked, and OK stays inactive at least until both are picked.
void SelectDateTimeWidget::setDateTime(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond)
{
    if (iYear == -1 || iMonth == -1 || iDay == -1) {
        const QDate today = QDate::currentDate();
        if (iYear == -1)
            iYear = today.year();
        if (iMonth == -1)
            iMonth = today.month();
        if (iDay == -1)
            iDay = today.day();
    }
    m_iSelectedYear = iYear;
    m_iSelectedMonth = iMonth;
    m_iSelectedDay = iDay;
    m_iSelectedHour = iHour;
    m_iSelectedMinute = iMinute;
    m_iSelectedSecond = iSecond;
    refreshInterface();
}

void SelectDateTimeWidget::setDate(int iYear, int iMonth, int iDay)
{
    m_iSelectedYear = iYear;
    m_iSelectedMonth = iMonth;
    m_iSelectedDay = iDay;
    refreshInterface();
}

void SelectDateTimeWidget::setTime(int iHour, int iMinute, int iSecond)
{
    m_iSelectedHour = iHour;
    m_iSelectedMinute = iMinute;
    m_iSelectedSecond = iSecond;
    refreshInterface();
}

void SelectDateTimeWidget::getSelectedDateTime(int* pYear, int* pMonth, int* pDay, int* pHour, int* pMinute,
                                               int* pSecond) const
{
    if (pYear)
        *pYear = m_iSelectedYear;
    if (pMonth)
        *pMonth = m_iSelectedMonth;
    if (pDay)
        *pDay = m_iSelectedDay;
    if (pHour)
        *pHour = m_iSelectedHour;
    if (pMinute)
        *pMinute = m_iSelectedMinute;
    if (pSecond)
        *pSecond = m_iSelectedSecond;
}

// Disabled cells send no click, so dateClicked sees only days of the month shown.
void SelectDateTimeWidget::styleDayCell(QPushButton* pBtn, int iDay, const QString& qstrStyle, bool bEnabled)
{
    pBtn->setText(QString::number(iDay));
    pBtn->setStyleSheet(qstrStyle);
    pBtn->setEnabled(bEnabled);
    pBtn->setVisible(true);
}

// Redraws the whole picker from the selected fields: heading, day cells, both columns and the OK
// button. The day cells are filled in three runs that share iCell: the tail of the last month, the
// month itself, then the start of the next.
void SelectDateTimeWidget::refreshInterface()
{
    qInfo() << "[APP]refreshInterface m_iSelectedDay:" << m_iSelectedDay;

    if (isEnglishInterface())
        ui->labelYearMonth->setText(QStringLiteral("%1/%2").arg(m_iSelectedYear).arg(m_iSelectedMonth));
    else
        ui->labelYearMonth->setText(QStringLiteral("%1年 %2月").arg(m_iSelectedYear).arg(m_iSelectedMonth));

    // A month outside 1-12 (bad input from the owner) is drawn as the nearest
    // real month; the OK rule stays false because the date does not exist.
    const int iMonth = std::clamp(m_iSelectedMonth, 1, 12);
    const int iYear = m_iSelectedYear;
    int w = getweekend(iYear, iMonth, 1);
    // The grid starts on Monday, so Sunday becomes 7 and w - 1 is the number of cells before the
    // first.
    if (w == 0)
        w = 7;

    const QString qstrGray = QString::fromLatin1(kGrayDayStyle);
    const QString qstrActive = QString::fromLatin1(kActiveDayStyle);
    const QPushButton* pSample = ui->pushButtonDaySample;
    auto cellAt = [this](int iCell) { return m_mapDayButtons.at((iCell / 7) * 10 + iCell % 7); };

    int iCell = 0;
    const int iLastDays = lastMonthDays(iYear, iMonth);
    // March 2024 starts on a Friday: w is 5 and February has 29 days, so four cells show 26 to 29.
    for (; iCell < w - 1; ++iCell)
        styleDayCell(cellAt(iCell), iLastDays - (w - 1) + 1 + iCell, qstrGray, false);

    const QDateTime now = QDateTime::currentDateTime();
    const int iDays = thisMonthDays(iYear, iMonth);
    for (int day = 1; day <= iDays; ++day, ++iCell) {
        QPushButton* pBtn = cellAt(iCell);
        pBtn->setMinimumSize(pSample->minimumSize());
        pBtn->setMaximumSize(pSample->maximumSize());
        pBtn->resize(pSample->size());
        pBtn->setFont(pSample->font());
        const QDate date(iYear, iMonth, day);
        // Today turns gray only after 23:59:59. A year QDate cannot hold, such as 0, makes each
        // day of the month gray.
        const bool bPast = !date.isValid() || date < now.date()
                           || (date == now.date() && QTime(23, 59, 59) < now.time());
        styleDayCell(pBtn, day, bPast ? qstrGray : qstrActive, !bPast);
        // No cell is marked when the month was clamped, or when the day exceeds the month, as 31
        // does after moving from March to April.
        if (day == m_iSelectedDay && iMonth == m_iSelectedMonth)
            pBtn->setStyleSheet(m_qstrSelectedStyle);
    }

    // March 2024 ends in cell 34, so cells 35 to 41 show 1 to 7.
    for (int next = 1; iCell < 42; ++iCell, ++next)
        styleDayCell(cellAt(iCell), next, qstrGray, false);

    const QString qstrPlain = QString::fromLatin1(kPlainColumnStyle);
    for (auto& [hour, pBtn] : m_mapHourButtons)
        pBtn->setStyleSheet(hour == m_iSelectedHour ? m_qstrSelectedStyle : qstrPlain);
    ui->widgetHourContainer->move(ui->widgetHourContainer->x(), columnTop(m_iSelectedHour, kLastHourTop));

    for (auto& [minute, pBtn] : m_mapMinuteButtons)
        pBtn->setStyleSheet(minute == m_iSelectedMinute ? m_qstrSelectedStyle : qstrPlain);
    ui->widgetMinuteContainer->move(ui->widgetMinuteContainer->x(), columnTop(m_iSelectedMinute, kLastMinuteTop));

    setPushButtonOKStatus();
}

// The choice counts when it exists in the calendar and is not before the current second.
// m_iSelectedSecond plays no part: the chosen minute is compared as its second 0, so on the same
// day 14:30 is accepted at 14:30:00 and refused at 14:30:01.
bool SelectDateTimeWidget::isPushButtonOKActive() const
{
    if (m_iSelectedYear < 1 || m_iSelectedMonth < 1 || m_iSelectedDay < 1 || m_iSelectedHour < 0
        || m_iSelectedMinute < 0)
        return false;
    const QDate date(m_iSelectedYear, m_iSelectedMonth, m_iSelectedDay);
    const QTime time(m_iSelectedHour, m_iSelectedMinute, 0);
    if (!date.isValid() || !time.isValid())
        return false;
    // Wall-clock comparison of date, then time: no epoch arithmetic, so
    // extreme years cannot overflow.
    const QDateTime now = QDateTime::currentDateTime();
    if (date != now.date())
        return date > now.date();
    const QTime nowTime = now.time();
    // The clock's milliseconds are dropped, else 14:30 would already fail at 14:30:00.4.
    return time >= QTime(nowTime.hour(), nowTime.minute(), nowTime.second());
}

// Only the look changes; the button still sends clicks, which on_pushButtonOK_clicked tests again.
void SelectDateTimeWidget::setPushButtonOKStatus()
{
    ui->pushButtonOK->setStyleSheet(QString::fromUtf8(isPushButtonOKActive() ? kOkActiveStyle : kOkInactiveStyle));
}

// Serves hours and minutes alike because it finds the siblings through the button's parent. The
// chosen style must come last, since the button is among the children that were just made plain.
void SelectDateTimeWidget::markInColumn(QPushButton* pBtn)
{
    const QString qstrPlain = QString::fromLatin1(kPlainColumnStyle);
    if (QWidget* pColumn = pBtn->parentWidget()) {
        for (QPushButton* pSibling : pColumn->findChildren<QPushButton*>())
            pSibling->setStyleSheet(qstrPlain);
    }
    pBtn->setStyleSheet(m_qstrSelectedStyle);
}

void SelectDateTimeWidget::dateClicked()
{
    auto* pBtn = qobject_cast<QPushButton*>(sender());
    if (!pBtn)
        return;
    m_iSelectedDay = pBtn->text().toInt();
    refreshInterface();
    // Needed for a month outside 1 to 12: refreshInterface marks no day in that case.
    pBtn->setStyleSheet(m_qstrSelectedStyle);
    setPushButtonOKStatus();
}

// Marks the hour without refreshInterface, so the column stays where the user scrolled it instead
// of jumping to the chosen row.
void SelectDateTimeWidget::hourClicked()
{
    auto* pBtn = qobject_cast<QPushButton*>(sender());
    if (!pBtn)
        return;
    qInfo().noquote() << "[APP]hourBtn:" + pBtn->text() + " clicked";
    m_iSelectedHour = pBtn->text().toInt();
    markInColumn(pBtn);
    setPushButtonOKStatus();
}

void SelectDateTimeWidget::minuteClicked()
{
    auto* pBtn = qobject_cast<QPushButton*>(sender());
    if (!pBtn)
        return;
    qInfo().noquote() << "[APP]minBtn:" + pBtn->text() + " clicked";
    m_iSelectedMinute = pBtn->text().toInt();
    markInColumn(pBtn);
    setPushButtonOKStatus();
}

void SelectDateTimeWidget::secondClicked()
{
    auto* pBtn = qobject_cast<QPushButton*>(sender());
    if (!pBtn)
        return;
    m_iSelectedSecond = pBtn->text().toInt();
    markInColumn(pBtn);
}

void SelectDateTimeWidget::on_pushButtonOK_clicked()
{
    // Tested again at the click, as time has gone on since the button was last styled.
    if (!isPushButtonOKActive())
        return;
    qInfo().noquote() << QStringLiteral("%1年%2月%3日 %4:%5:%6")
                             .arg(twoDigits(m_iSelectedYear), twoDigits(m_iSelectedMonth), twoDigits(m_iSelectedDay),
                                  twoDigits(m_iSelectedHour), twoDigits(m_iSelectedMinute),
                                  twoDigits(m_iSelectedSecond));
    emit sigDateTimeSelected(m_iSelectedYear, m_iSelectedMonth, m_iSelectedDay, m_iSelectedHour, m_iSelectedMinute,
                             m_iSelectedSecond);
    hide();
}

// Sends the clock's time directly and leaves the selected fields as they are.
void SelectDateTimeWidget::on_pushButton_now_clicked()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    emit sigDateTimeSelected(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    hide();
}

void SelectDateTimeWidget::on_pushButton_clear_clicked()
{
    emit sigDateTimeSelected(-1, -1, -1, -1, -1, -1);
    hide();
}

void SelectDateTimeWidget::on_pushButtonPrevYear_clicked()
{
    // Stops at the current year. Month and day are kept, so the result may still lie in the past,
    // where OK stays inactive.
    if (m_iSelectedYear > QDate::currentDate().year()) {
        --m_iSelectedYear;
        refreshInterface();
    }
}

void SelectDateTimeWidget::on_pushButtonNextYear_clicked()
{
    if (m_iSelectedYear == std::numeric_limits<int>::max())
        return;
    ++m_iSelectedYear;
    refreshInterface();
}

void SelectDateTimeWidget::on_pushButtonPrevMonth_clicked()
{
    // Also catches 0 and negative months, which go to December of the year before.
    if (m_iSelectedMonth <= 1) {
        if (m_iSelectedYear == std::numeric_limits<int>::min())
            return;
        m_iSelectedMonth = 12;
        --m_iSelectedYear;
    } else {
        --m_iSelectedMonth;
    }
    refreshInterface();
}

void SelectDateTimeWidget::on_pushButtonNextMonth_clicked()
{
    if (m_iSelectedMonth >= 12) {
        if (m_iSelectedYear == std::numeric_limits<int>::max())
            return;
        m_iSelectedMonth = 1;
        ++m_iSelectedYear;
    } else {
        ++m_iSelectedMonth;
    }
    refreshInterface();
}

void SelectDateTimeWidget::testHide(QObject*)
{
}

bool SelectDateTimeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const int iDelta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (watched == ui->widgetHour)
            onWheelMove(ui->widgetHourContainer, ui->widgetHour->height(), iDelta);
        else if (watched == ui->widgetMinute)
            onWheelMove(ui->widgetMinuteContainer, ui->widgetMinute->height(), iDelta);
    }
    return QDialog::eventFilter(watched, event);
}

void SelectDateTimeWidget::paintEvent(QPaintEvent*)
{
    // Translucent window: only the form's white frame is visible.
}
