/*
 * Lays out the rows of the series list at fixed pixel positions and reports how tall each one has
 * become. The widgets do not resize themselves to that height: the caller takes the returned value
 * and applies it to both the widget and its list item.
 */
#include "MainUI/MeetingCycleBlocks.h"

#include "Common/GenerateResources.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

MeetingCycleHeaderWgt::MeetingCycleHeaderWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MeetingCycleHeaderWgt"));
    resize(672, 120);
    // Disabling the widget disables its children as well.
    setEnabled(false);
    auto* cycleTitle = new QLabel(QStringLiteral("重复周期"), this);
    cycleTitle->setObjectName(QStringLiteral("lCycleTitle"));
    cycleTitle->setGeometry(40, 2, 56, 16);
    m_pCycle = new QLabel(this);
    m_pCycle->setObjectName(QStringLiteral("lCycle"));
    m_pCycle->setWordWrap(true);
    m_pCycle->setFixedWidth(512);
    // 120 + 512 ends at 632, the same right edge as the line below with 40 + 592.
    m_pCycle->move(120, 0);
    m_pEndTitle = new QLabel(QStringLiteral("截止时间"), this);
    m_pEndTitle->setObjectName(QStringLiteral("lEndTitle"));
    m_pEndTitle->setGeometry(40, 0, 56, 16);
    m_pEnd = new QLabel(this);
    m_pEnd->setObjectName(QStringLiteral("lEnd"));
    m_pEnd->move(120, 0);
    m_pLine = new QLabel(this);
    m_pLine->setObjectName(QStringLiteral("lLine"));
    m_pLine->setGeometry(40, 76, 592, 1);
    GenerateResources(this, QStringLiteral(":/qss/meetingcycleheaderwgt.qss"));
}

int MeetingCycleHeaderWgt::setContentAndGetHeight(const QString& qstrCycle, const QString& qstrEnd)
{
    m_pCycle->setText(qstrCycle);
    // The 512 must match the label's fixed width, or the measured line breaks differ from the
    // drawn ones. The 100000 merely leaves the height unbounded.
    const int b = QFontMetrics(m_pCycle->font())
                      .boundingRect(QRect(0, 0, 512, 100000), Qt::TextWordWrap, qstrCycle)
                      .height();
    m_pCycle->setFixedHeight(b);
    m_pEnd->setText(qstrEnd);
    m_pEnd->adjustSize();
    // Everything below the rule moves with its height. For b = 40 the end date sits at 60, its
    // caption at 61 and the line at 100, and the block is 112 high.
    m_pEnd->move(m_pEnd->x(), b + 20);
    m_pEndTitle->move(m_pEndTitle->x(), b + 21);
    m_pLine->move(m_pLine->x(), b + 60);
    return b + 72;
}

MeetingCycleDetailWgt::MeetingCycleDetailWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MeetingCycleDetailWgt"));
    resize(672, 200);
    setEnabled(false);
    m_pTitle = new QLabel(QStringLiteral("xx年xx月"), this);
    m_pTitle->setObjectName(QStringLiteral("lTitle"));
    m_pTitle->setGeometry(40, 12, 100, 14);
    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("twDetail"));
    m_pTable->setGeometry(38, 40, 506, 200);
    m_pTable->setColumnCount(3);
    // The three widths add up to 506, the width of the table.
    m_pTable->setColumnWidth(0, 74);
    m_pTable->setColumnWidth(1, 42);
    m_pTable->setColumnWidth(2, 390);
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    m_pTable->setShowGrid(false);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_font.setPixelSize(14);
    GenerateResources(this, QStringLiteral(":/qss/meetingcycledetailwgt.qss"));
}

int MeetingCycleDetailWgt::setDataAndGetH(const MeetingCycleMonth& month)
{
    m_pTitle->setText(month.title);
    m_pTitle->adjustSize();
    const int rows = month.rows.size();
    m_pTable->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const MeetingCycleRow& row = month.rows.at(i);
        const QString cells[3] = {row.day, row.weekday, row.time};
        for (int c = 0; c < 3; ++c) {
            // The table takes ownership of the item and deletes the one it replaces, so a block
            // can be filled again.
            auto* item = new QTableWidgetItem(cells[c]);
            item->setFont(m_font);
            m_pTable->setItem(i, c, item);
        }
        m_pTable->setRowHeight(i, 32);
    }
    // The scroll bars are off, so the table must be as tall as its rows. Three rows give 96; with
    // the table starting at y 40, the returned 144 leaves 8 below it.
    m_pTable->resize(506, rows * 32);
    return rows * 32 + 48;
}

int MeetingCycleDetailWgt::setNoCycle()
{
    m_pTitle->setText(QStringLiteral("本周期会议已结束"));
    m_pTitle->adjustSize();
    m_pTable->setRowCount(0);
    // Nothing is measured here: a new block returns the 200 set in the constructor.
    return height();
}
