#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"

#include <QListWidget>
#include <QVBoxLayout>

Caption_Right_Wgt::Caption_Right_Wgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Caption_Right_Wgt"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("listCaptions"));
    m_pList->setWordWrap(true);
    m_pList->setSelectionMode(QAbstractItemView::NoSelection);
    m_pList->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
}

void Caption_Right_Wgt::addCaption(const captionInfor& info, int iSentenceId)
{
    // Plain text items: a name or a sentence never becomes markup.
    const QString qstrLine = info.qstrNickName + QStringLiteral("：") + info.qstrText;
    if (QListWidgetItem* item = m_mapLines.value(iSentenceId)) {
        item->setText(qstrLine);
        return;
    }
    auto* item = new QListWidgetItem(qstrLine, m_pList);
    m_mapLines.insert(iSentenceId, item);
    m_pList->scrollToItem(item);
}
