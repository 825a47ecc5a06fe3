#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"

#include "HubFont.h"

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
                                               const std::map<QString, tagSubtitleV2Item>& items)
    : m_request(request), m_ids(ids), m_items(items)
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
    const int iDeviceHeight = int((kPieceLimit + kPieceMargin) * r);
    if (iDeviceWidth <= 0)
        return out;
    m_next = 0;
    do {
        QImage image(iDeviceWidth, iDeviceHeight, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(r);
        image.fill(Qt::transparent);
        int y = 0;
        {
            QPainter painter(&image);
            y = paintPiece(painter);
        }
        // A single entry taller than the margin is cut at the image's end.
        const int iRows = std::min(int(y * r), iDeviceHeight);
        if (iRows > 0) {
            out.pieces.append(image.copy(0, 0, iDeviceWidth, iRows));
            out.iTotalHeight += int(iRows / r);
        }
    } while (m_next < m_ids.size());
    return out;
}

int SubtitleHistoryPainter::paintPiece(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawBackground(painter);
    const int w = m_request.iWidth;
    const int r6 = m_request.bHasScrollBar ? 0 : 6;
    const QFont textFont = MakeDefaultFont(kHistoryTextFontPt);
    const QFont smallFont = historySmallFont();
    const QFontMetrics metrics(textFont);
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(textFont);
    doc.setTextWidth(w - 40 + 2 * r6);

    int y = m_next == 0 ? kHistoryFirstTop : 0;
    while (m_next < m_ids.size()) {
        const auto found = m_items.find(m_ids[m_next]);
        ++m_next;
        if (found == m_items.end())
            continue;
        const tagSubtitleV2Item& item = found->second;
        const bool bChineseFirst = m_request.iSrcLanguageType == 0;
        const QString& first = bChineseFirst ? item.qstrMsgCh : item.qstrMsgEn;
        const QString& second = bChineseFirst ? item.qstrMsgEn : item.qstrMsgCh;
        if (first.isEmpty())
            continue;

        painter.setFont(smallFont);
        painter.setPen(QColor(QStringLiteral("#BCBDBF")));
        painter.drawText(QRect(w - 46, y, 32, 16), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         timeText(item.i64TS));
        painter.setPen(QColor(QStringLiteral("#E6E9ED")));
        painter.drawText(QRect(kHistoryLeft, y, w - 64 + r6, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         item.qstrName + QStringLiteral(":"));
        y += kHistoryNameStep;

        const bool bTwo = m_request.bOpenDulLanguage && !second.isEmpty();
        const QString measured = bTwo ? first + QLatin1Char('\n') + second : first;
        const int h = metrics.boundingRect(QRect(0, 0, std::max(1, w - 48 + r6), 1 << 20), Qt::TextWordWrap, measured)
                          .height();

        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(kHistoryLeft, y + kHistoryBubbleGap, w - 32 + r6, h + 16), 8, 8);
        painter.fillPath(bubble, QColor(QStringLiteral("#474B53")));

        doc.setHtml(bubbleHtml(first, second, m_request.bOpenDulLanguage));
        painter.save();
        painter.translate(24, y + 11);
        doc.drawContents(&painter);
        painter.restore();

        const int iBubbleBottom = y + kHistoryBubbleGap + h + 16;
        y = iBubbleBottom + kHistoryEntryGap;
        if (y >= kPieceLimit)
            return iBubbleBottom;
    }
    return y;
}

void SubtitleHistoryPainter::drawBackground(QPainter& painter) const
{
    const int w = m_request.iWidth;
    // The page is often still shorter than the history it is about to show:
    // the piece is covered whole all the same.
    const int h = std::max(m_request.iHeight, kPieceLimit + kPieceMargin);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w - 1, 0);
    path.lineTo(w - 1, h - 9);
    path.quadTo(w - 1, h - 1, w - 9, h - 1);
    path.lineTo(0, h - 1);
    path.lineTo(0, 0);
    painter.fillPath(path, QColor(QStringLiteral("#383C44")));
}
