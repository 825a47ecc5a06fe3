#pragma once
// Pop-up in which the user picks the start or end moment of a scheduled
// meeting: a month grid, an hour column and a minute column, with OK, now
// and clear. The result leaves only through sigDateTimeSelected.
//
// The owner creates one picker, calls setDateTime before every showing
// (six -1 values for an empty field), places it and shows it. A mouse press
// elsewhere in the main or log-in window hides it.

#include <QDialog>
#include <QString>

#include <map>

namespace Ui {
class SelectDateTimeWidget;
}
class QPushButton;

// Month lengths: row 0 common years, row 1 leap years; column 0 unused.
extern const int dp[2][13];

bool isLeapYear(int iYear);
// Days of month iMonth (1-12) of iYear; 0 for a month outside 1-12.
int thisMonthDays(int iYear, int iMonth);
// Days of the month before iMonth (December of the year before for January);
// 0 for a month outside 1-12.
int lastMonthDays(int iYear, int iMonth);
// Weekday, 0 Sunday to 6 Saturday (Gregorian).
int getweekend(int iYear, int iMonth, int iDay);
// Scrolls a column container inside its viewport by a wheel delta (eighths
// of a degree), never past its first or last row.
void onWheelMove(QWidget* pContainer, int iViewportHeight, int iDelta);

class SelectDateTimeWidget : public QDialog {
    Q_OBJECT
public:
    explicit SelectDateTimeWidget(QWidget* parent = nullptr);
    ~SelectDateTimeWidget() override;

    // Year, month or day given as -1 become today's.
    void setDateTime(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond);
    void setDate(int iYear, int iMonth, int iDay);
    void setTime(int iHour, int iMinute, int iSecond);
    void getSelectedDateTime(int* pYear, int* pMonth, int* pDay, int* pHour, int* pMinute,
                             int* pSecond) const;

    void refreshInterface();
    void setPushButtonOKStatus();
    // A complete, existing moment that is not in the past (to the second).
    bool isPushButtonOKActive() const;

    void testHide(QObject* pObj);

signals:
    // All six are -1 after "清空".
    void sigDateTimeSelected(int year, int month, int day, int hour, int minute, int second);

public slots:
    void on_pushButtonOK_clicked();
    void on_pushButtonPrevYear_clicked();
    void on_pushButtonNextYear_clicked();
    void on_pushButtonPrevMonth_clicked();
    void on_pushButtonNextMonth_clicked();
    void on_pushButton_now_clicked();
    void on_pushButton_clear_clicked();

    void dateClicked();
    void hourClicked();
    void minuteClicked();
    // For a seconds column; the form has none.
    void secondClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onSelectAppointDateTime(QObject* pObjPress);

private:
    void initSlotMap();
    void buildDayButtons();
    void buildHourButtons();
    void buildMinuteButtons();
    void styleDayCell(QPushButton* pBtn, int iDay, const QString& qstrStyle, bool bEnabled);
    // Plain style on every button of pBtn's column, the selected one on pBtn.
    void markInColumn(QPushButton* pBtn);

    Ui::SelectDateTimeWidget* ui;

    int m_iSelectedYear = 2020;
    int m_iSelectedMonth = 7;
    int m_iSelectedDay = 27;
    int m_iSelectedHour = 0;
    int m_iSelectedMinute = 0;
    int m_iSelectedSecond = 0;
    QString m_qstrSelectedStyle = QStringLiteral("border:1px solid #1b90ff; border-radius: 4px;color:#2B2F37;");

    std::map<int, QPushButton*> m_mapDayButtons;     // key row * 10 + column
    std::map<int, QPushButton*> m_mapHourButtons;    // key hour
    std::map<int, QPushButton*> m_mapMinuteButtons;  // key minute

    int m_iDayGridTop = 5;
    int m_iDayGridLeft = 15;
};
