#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"

#include "HubFont.h"
#include "MeetingRoom/Subtitles/SubtitlePieceBuffers.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kHistoryLeft = 16;
constexpr int kHistoryFirstTop = 16;
constexpr int kHistoryNameStep = 15;
constexpr int kHistoryBubbleGap = 7;
constexpr int kHistoryEntryGap = 20;
constexpr int kHistoryTextFontPt = 14;
constexpr int kHistoryNameFontPt = 12;

QFont historySmallFont()
{
    QFont font = MakeDefaultFont(kHistoryNameFontPt);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

SubtitleHistoryPainter::SubtitleHistoryPainter(const SubtitleHistoryRequest& request,
                                               const std::vector<QString>& ids,
                                               const std::map<QString, tagSubtitleV2Item>& items,
                                               std::shared_ptr<SubtitlePieceBuffers> buffers)
    : m_request(request), m_ids(ids), m_items(items), m_buffers(std::move(buffers))
{
}

QString SubtitleHistoryPainter::bubbleHtml(const QString& first, const QString& second, bool bBilingual)
{
    const auto paragraph = [](const char* colour, const QString& text) {
        return QStringLiteral("<p style=\"margin: 0; padding: 0;\"><span style=\"color: %1; font-size: %2px;\">%3</span></p>")
            .arg(QLatin1String(colour))
            .arg(kHistoryTextFontPt)
            .arg(text.toHtmlEscaped());
    };
    QString html = paragraph("#FFFFFF", first);
    if (bBilingual && !second.isEmpty())
        html += paragraph("#FFBE32", second);
    return html;
}

QString SubtitleHistoryPainter::timeText(qint64 i64Ms)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(i64Ms).toLocalTime().time();
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

SubtitleHistoryRendering SubtitleHistoryPainter::render()
{
    SubtitleHistoryRendering out;
    const qreal r = m_request.dDevicePixelRatio > 0 ? m_request.dDevicePixelRatio : 1.0;
    const int iDeviceWidth = int(m_request.iWidth * r);
    if (iDeviceWidth <= 0)
        return out;
    // Laid out first, then each piece painted into an image of its own
    // height: no canvas to crop and copy.
    const QVector<Piece> pieces = layOut();
    const QColor background(QStringLiteral("#383C44"));
    for (const Piece& piece : pieces) {
        // A single entry taller than the margin is cut there.
        const int iMaxRows = int((kPieceLimit + kPieceMargin) * r);
        const int iRows = std::min(int(piece.iHeight * r), iMaxRows);
        if (iRows <= 0)
            continue;
        QImage image = m_buffers ? m_buffers->image(iDeviceWidth, iRows, iMaxRows)
                                 : QImage(iDeviceWidth, iRows, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            continue;   // no memory for it: the history is shown shorter
        image.setDevicePixelRatio(r);
        // The background covers the piece whole: the page is often still
        // shorter than the history it is about to show, and the rounded
        // corner is the page's own (it paints it below the history).
        image.fill(background);
        {
            QPainter painter(&image);
            paintPiece(painter, piece);
        }
        out.pieces.append(image);
        out.iTotalHeight += int(iRows / r);
    }
    return out;
}

QVector<SubtitleHistoryPainter::Piece> SubtitleHistoryPainter::layOut() const
{
    const int w = m_request.iWidth;
    const int r6 = m_request.bHasScrollBar ? 0 : 6;
    const QFontMetrics metrics(MakeDefaultFont(kHistoryTextFontPt));
    const bool bChineseFirst = m_request.iSrcLanguageType == 0;
    QVector<Piece> pieces;
    Piece piece;
    int y = kHistoryFirstTop;   // the very first piece starts lower
    for (const QString& id : m_ids) {
        const auto found = m_items.find(id);
        if (found == m_items.end())
            continue;
        const tagSubtitleV2Item& item = found->second;
        Entry entry;
        entry.item = &item;
        entry.first = bChineseFirst ? item.qstrMsgCh : item.qstrMsgEn;
        entry.second = bChineseFirst ? item.qstrMsgEn : item.qstrMsgCh;
        if (entry.first.isEmpty())
            continue;
        const bool bTwo = m_request.bOpenDulLanguage && !entry.second.isEmpty();
        const QString measured = bTwo ? entry.first + QLatin1Char('\n') + entry.second : entry.first;
        entry.iTop = y;
        entry.iTextHeight =
            metrics.boundingRect(QRect(0, 0, std::max(1, w - 48 + r6), 1 << 20), Qt::TextWordWrap, measured).height();
        piece.entries.append(entry);
        const int iBubbleBottom = y + kHistoryNameStep + kHistoryBubbleGap + entry.iTextHeight + 16;
        y = iBubbleBottom + kHistoryEntryGap;
        if (y >= kPieceLimit) {
            piece.iHeight = iBubbleBottom;
            pieces.append(piece);
            piece = Piece();
            y = 0;
        }
    }
    // The last piece: its entries and the gap below the last bubble; the
    // first piece is there even with nothing in it.
    if (!piece.entries.isEmpty() || pieces.isEmpty()) {
        piece.iHeight = y;
        pieces.append(piece);
    }
    return pieces;
}

void SubtitleHistoryPainter::paintPiece(QPainter& painter, const Piece& piece) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = m_request.iWidth;
    const int r6 = m_request.bHasScrollBar ? 0 : 6;
    const QFont smallFont = historySmallFont();
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(MakeDefaultFont(kHistoryTextFontPt));
    doc.setTextWidth(w - 40 + 2 * r6);
    const QColor timeColour(QStringLiteral("#BCBDBF"));
    const QColor nameColour(QStringLiteral("#E6E9ED"));
    const QColor bubbleColour(QStringLiteral("#474B53"));
    for (const Entry& entry : piece.entries) {
        const int y = entry.iTop;
        painter.setFont(smallFont);
        painter.setPen(timeColour);
        painter.drawText(QRect(w - 46, y, 32, 16), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         timeText(entry.item->i64TS));
        painter.setPen(nameColour);
        painter.drawText(QRect(kHistoryLeft, y, w - 64 + r6, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.item->qstrName + QStringLiteral(":"));
        const int iTextTop = y + kHistoryNameStep;

        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(kHistoryLeft, iTextTop + kHistoryBubbleGap, w - 32 + r6, entry.iTextHeight + 16),
                              8, 8);
        painter.fillPath(bubble, bubbleColour);

        doc.setHtml(bubbleHtml(entry.first, entry.second, m_request.bOpenDulLanguage));
        painter.save();
        painter.translate(24, iTextTop + 11);
        doc.drawContents(&painter);
        painter.restore();
    }
}
