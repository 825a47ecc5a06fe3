/*
 * Fills a list with caption blocks and forwards each report to the screen module. addCaption()
 * finds the row of a sentence number or appends one, lets the block lay itself out through
 * SetStarter(), and copies the block's size to the row. Whether the view follows depends on the
 * list's current row, which addCaption() and showEvent() move to the end. Rows stay in the list
 * after their number has left the map, so the map limits what can still be updated, not what is
 * shown.
 */
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/ContactWgt.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"
#include "QGlobalFunc.h"
#include "ZELScreenMod2.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// ---- one sentence -----------------------------------------------------------------

caption_block_wgt::caption_block_wgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("caption_block_wgt"));
    resize(319, 71);
    setMinimumWidth(303);
    setMaximumWidth(319);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    QMargins margins = layout->contentsMargins();
    margins.setBottom(3);
    layout->setContentsMargins(margins);
    layout->setAlignment(Qt::AlignLeft);
    m_pLabelName = new QLabel(this);
    m_pLabelName->setObjectName(QStringLiteral("labelName"));
    m_pLabelName->setFixedWidth(301);
    m_pLabelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pLabelName->setMargin(0);
    m_pLabelName->setTextFormat(Qt::PlainText);
    m_pLabelCaption = new QLabel(this);
    m_pLabelCaption->setObjectName(QStringLiteral("labelCaption"));
    m_pLabelCaption->setFixedWidth(301);
    m_pLabelCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLabelCaption->setWordWrap(true);
    // What was said and who said it are never markup.
    m_pLabelCaption->setTextFormat(Qt::PlainText);
    layout->addWidget(m_pLabelName);
    layout->addWidget(m_pLabelCaption);
    SubtitleResources::init();
    GenerateResources(this, QStringLiteral(":/qss/caption_block_wgt.qss"));
}

// The administrator role is tested first, so an administrator who is also the local user gets no
// "我"; for the host the two are combined.
QString caption_block_wgt::roleSuffix(int iRole, bool bIsSelf)
{
    if (iRole == 2)
        return tr("  (管理员)");
    if (bIsSelf)
        return iRole == 1 ? tr("  (主持人,  我)") : tr("  (我)");
    return iRole == 1 ? tr("  (主持人)") : QString();
}

void caption_block_wgt::SetStarter(const captionInfor& info)
{
    const QString suffix = roleSuffix(info.iRole, info.bIsSelf);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    m_pLabelName->setFont(font);
    // The suffix must stay readable, so the name alone is shortened: a suffix 70 px wide leaves
    // 301 - 70 - 28 = 203 px for it. A suffix wider than the label would give a negative width,
    // hence the clamp to 0 below.
    const int iNameWidth = m_pLabelName->width() - QFontMetrics(font).horizontalAdvance(suffix) - 28;
    m_pLabelName->setText(GetDisplayShortStr(info.qstrNickName, std::max(0, iNameWidth), font) + suffix);
    m_pLabelCaption->setText(info.qstrText);
    m_pLabelCaption->adjustSize();
    // The chip gets its name and colour in the constructor, so a new report needs a new chip. It
    // sits outside the layout at a fixed place and needs show(), because a child added to a
    // visible parent stays hidden until then.
    delete m_pChip;
    m_pChip = new ContactWgt(24, 1, info.qstrNickName, this, info.iFaceColor, 0);
    m_pChip->move(11, 9);
    m_pChip->show();
}

// ---- the list -------------------------------------------------------------------

Caption_Right_Wgt::Caption_Right_Wgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Caption_Right_Wgt"));
    resize(320, 1043);
    setFocusPolicy(Qt::NoFocus);
    m_pContainer = new QWidget(this);
    m_pContainer->setObjectName(QStringLiteral("Caption_Right_List"));
    m_pContainer->setGeometry(0, 0, 319, 1038);
    m_pLabelWord = new QLabel(tr("字幕"), m_pContainer);
    m_pLabelWord->setObjectName(QStringLiteral("labelword"));
    m_pLabelWord->setGeometry(11, 12, 311, 27);
    m_pList = new QListWidget(m_pContainer);
    m_pList->setObjectName(QStringLiteral("listWidget"));
    m_pList->setGeometry(0, 40, 319, 1042);
    m_pList->setFocusPolicy(Qt::NoFocus);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SubtitleResources::init();
    GenerateResources(this, QStringLiteral(":/qss/caption_right_wgt.qss"));
    GenerateResources(m_pList->verticalScrollBar(), QStringLiteral(":/qss/caption_scrollbar.qss"));
}

caption_block_wgt* Caption_Right_Wgt::blockAt(int iRow) const
{
    return qobject_cast<caption_block_wgt*>(m_pList->itemWidget(m_pList->item(iRow)));
}

void Caption_Right_Wgt::addCaption(const captionInfor& info, int iSentenceId)
{
    const int iCount = m_pList->count();
    // Taken before a row is added, since the count changes below. It looks at the current row, not
    // at the scroll bar: with 5 rows, current row 4 follows and current row 2 leaves the view
    // where it is.
    const bool bAtBottom = iCount == 0 || m_pList->currentRow() == iCount - 1;
    if (bAtBottom)
        m_pList->scrollToBottom();

    QListWidgetItem* item = nullptr;
    // Negative numbers skip the lookup, so each of their reports gets a row of its own.
    if (iSentenceId >= 0) {
        const auto known = m_mapSentences.find(iSentenceId);
        if (known != m_mapSentences.end())
            item = known->second;
    }
    caption_block_wgt* block = nullptr;
    if (item) {
        block = qobject_cast<caption_block_wgt*>(m_pList->itemWidget(item));
    } else {
        item = new QListWidgetItem(m_pList);
        m_mapSentences.emplace(iSentenceId, item);   // keeps an earlier row of a negative number
        // The map is ordered by number, so the smallest one goes, whatever its age. After
        // sentences 1 to 17, number 1 is dropped: its row stays, but another report of 1 would
        // append a new row.
        if (m_mapSentences.size() > size_t(kMaxTrackedSentences))
            m_mapSentences.erase(m_mapSentences.begin());
    }
    if (!block)
        block = new caption_block_wgt;
    block->SetStarter(info);
    block->adjustSize();
    // The list does not measure the widget in a row; without this hint a text that wraps to more
    // lines would not get a taller row.
    item->setSizeHint(block->size());
    // setItemWidget() hands the block to the list, which owns it from then on. An updated row
    // already holds its block and is left alone.
    if (m_pList->itemWidget(item) != block)
        m_pList->setItemWidget(item, block);

    if (bAtBottom) {
        // Making the new row current is also what lets the next call see the view as being at the
        // bottom.
        m_pList->setCurrentRow(m_pList->count() - 1);
        m_pList->scrollToBottom();
    }
    m_pList->update();

    // The screen module takes UTF-8, whatever the system's 8-bit encoding.
    ZELScreen_AddSentence(CGlobal::Instance().m_hScreenModule, iSentenceId, info.iFaceColor,
                          info.qstrNickName.toUtf8().constData(), info.qstrText.toUtf8().constData());
}

void Caption_Right_Wgt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pContainer->resize(size());
    // The list starts 40 px down and ends 8 px above the lower edge: a height of 1043 gives 995.
    // Heights below 48 give 0.
    m_pList->resize(width(), std::max(0, height() - 48));
}

void Caption_Right_Wgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const int iCount = m_pList->count();
    if (iCount == 0)
        return;
    // Two passes: blocks that changed while hidden are laid out anew.
    for (int iPass = 0; iPass < 2; ++iPass) {
        for (int i = 0; i < iCount; ++i) {
            QListWidgetItem* item = m_pList->item(i);
            QWidget* block = m_pList->itemWidget(item);
            if (!block)
                continue;
            block->adjustSize();
            // The extra pixel makes the hint differ between the passes, as an unchanged hint would
            // cause no new layout: a block of 71 px is set to 72, then back to 71.
            item->setSizeHint(iPass == 0 ? QSize(block->width(), block->height() + 1) : block->size());
            qDebug() << "Show sentence height: " << block->height() << " : " << item->sizeHint().height() << " : "
                     << i;
        }
        // Showing the widget therefore also resumes following, even if an earlier row was current
        // before.
        m_pList->setCurrentRow(iCount - 1);
        m_pList->scrollToBottom();
    }
}
