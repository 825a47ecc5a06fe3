#pragma once
// The blocks of the series view: the header with the repeat rule and the end
// date, and one block per month with a table of that month's meetings (or the
// note that the series has ended). Both take no input.

#include <QFont>
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QTableWidget;

// One meeting of a series as shown: month title, day, weekday and time.
struct MeetingCycleRow {
    QString month;
    QString day;
    QString weekday;
    QString time;
};

struct MeetingCycleMonth {
    QString title;   // "yyyy年MM月"
    QVector<MeetingCycleRow> rows;
};

class MeetingCycleHeaderWgt : public QWidget {
    Q_OBJECT
public:
    explicit MeetingCycleHeaderWgt(QWidget* parent = nullptr);
    // Lays the rule and the end out and returns the block's height.
    int setContentAndGetHeight(const QString& qstrCycle, const QString& qstrEnd);

    QLabel* cycleLabel() const { return m_pCycle; }
    QLabel* endLabel() const { return m_pEnd; }

private:
    QLabel* m_pCycle = nullptr;
    QLabel* m_pEndTitle = nullptr;
    QLabel* m_pEnd = nullptr;
    QLabel* m_pLine = nullptr;
};

class MeetingCycleDetailWgt : public QWidget {
    Q_OBJECT
public:
    explicit MeetingCycleDetailWgt(QWidget* parent = nullptr);
    int setDataAndGetH(const MeetingCycleMonth& month);
    int setNoCycle();

    QLabel* titleLabel() const { return m_pTitle; }
    QTableWidget* table() const { return m_pTable; }

private:
    QLabel* m_pTitle = nullptr;
    QTableWidget* m_pTable = nullptr;
    QFont m_font;
};
