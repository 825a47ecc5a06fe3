/*
 * Turns the release data of an upgrade offer into bounded plain text and lays it out in a scroll
 * area. An upgrade dialog joins versionStep and notesFromService through notesBlock, then passes
 * the result to its UpgradeNotesView.
 */
#include "Dialog/UpgradeOfferText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QScrollArea>

namespace UpgradeOfferText {

QString notesFromService(const std::string& utf8)
{
    // A UTF-8 character takes at most four bytes, so reading 20000 * 4 = 80000 bytes can fill the
    // limit and keeps the length within int.
    QString notes = QString::fromUtf8(utf8.data(), int(qMin<size_t>(utf8.size(), size_t(kMaxNotesChars) * 4)));
    notes.remove(QChar(0));
    if (notes.size() > kMaxNotesChars) {
        qWarning() << "[APP]upgrade notes of" << notes.size() << "characters, cut to" << kMaxNotesChars;
        notes.truncate(kMaxNotesChars);
    }
    return notes;
}

QString versionStep(const QString& running, const QString& latest)
{
    return QStringLiteral("%1 -> %2").arg(running, latest);
}

QString notesBlock(const QString& step, const QString& notes)
{
    return QCoreApplication::translate("UpgradeOffer", "版本号：%1\n更新内容：\n%2").arg(step, notes);
}

} // namespace UpgradeOfferText

UpgradeNotesView::UpgradeNotesView(QScrollArea* area, QLabel* label) : m_pArea(area), m_pLabel(label)
{
    m_pLabel->setTextFormat(Qt::PlainText);
    m_pLabel->setWordWrap(true);
    m_pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void UpgradeNotesView::setText(const QString& text)
{
    m_pLabel->setText(text);
    // The text must be set first, as the height follows from it at the fixed width. The 16 added
    // below leaves 8 pixels under a label placed at y 8: a 300-pixel label gives contents of 316.
    m_pLabel->resize(m_pLabel->width(), m_pLabel->heightForWidth(m_pLabel->width()));
    if (QWidget* contents = m_pArea->widget())
        contents->resize(contents->width(), m_pLabel->height() + 16);
}
