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

int scrollBarRoom(const SubtitleHistoryRequest& request) { return request.bHasScrollBar ? 0 : 6; }

// Paints entries [from, to) of the layout into an image whose top is `top`
// in the history, `rows` device rows high.
QImage paintEntries(const SubtitleHistoryLayout& layout, const SubtitleHistoryRequest& request, size_t from,
                    size_t to, int top, int rows)
{
    const qreal r = request.dDevicePixelRatio > 0 ? request.dDevicePixelRatio : 1.0;
    QImage image(int(request.iWidth * r), rows, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;   // no memory for it: nothing is shown
    image.setDevicePixelRatio(r);
    // The background covers the image whole: the rounded corner is the page's own.
    image.fill(QColor(QStringLiteral("#383C44")));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(0, -top);
    const int w = request.iWidth;
    const int r6 = scrollBarRoom(request);
    const QFont smallFont = historySmallFont();
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(MakeDefaultFont(kHistoryTextFontPt));
    doc.setTextWidth(w - 40 + 2 * r6);
    const QColor timeColour(QStringLiteral("#BCBDBF"));
    const QColor nameColour(QStringLiteral("#E6E9ED"));
    const QColor bubbleColour(QStringLiteral("#474B53"));
    const std::vector<SubtitleHistoryLayout::Entry>& entries = layout.entries();
    for (size_t i = from; i < to && i < entries.size(); ++i) {
        const SubtitleHistoryLayout::Entry& entry = entries[i];
        const int y = entry.iTop;
        painter.setFont(smallFont);
        painter.setPen(timeColour);
        painter.drawText(QRect(w - 46, y, 32, 16), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         SubtitleHistoryPainter::timeText(entry.i64TS));
        painter.setPen(nameColour);
        painter.drawText(QRect(kHistoryLeft, y, w - 64 + r6, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.qstrName + QStringLiteral(":"));
        const int iTextTop = y + kHistoryNameStep;
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(kHistoryLeft, iTextTop + kHistoryBubbleGap, w - 32 + r6, entry.iTextHeight + 16),
                              8, 8);
        painter.fillPath(bubble, bubbleColour);
        doc.setHtml(SubtitleHistoryPainter::bubbleHtml(entry.first, entry.second, request.bOpenDulLanguage));
        painter.save();
        painter.translate(24, iTextTop + 11);
        doc.drawContents(&painter);
        painter.restore();
    }
    return image;
}

} // namespace

// ---- layout ---------------------------------------------------------------------

bool SubtitleHistoryLayout::sameSettings(const SubtitleHistoryRequest& request) const
{
    return m_bValid && m_iWidth == request.iWidth && m_bHasScrollBar == request.bHasScrollBar &&
           m_iSrcLanguageType == request.iSrcLanguageType && m_bOpenDulLanguage == request.bOpenDulLanguage;
}

void SubtitleHistoryLayout::place(Entry& entry, const QFontMetrics& metrics, int w, int r6)
{
    const bool bTwo = m_bOpenDulLanguage && !entry.second.isEmpty();
    const QString measured = bTwo ? entry.first + QLatin1Char('\n') + entry.second : entry.first;
    entry.iTextHeight =
        metrics.boundingRect(QRect(0, 0, std::max(1, w - 48 + r6), 1 << 20), Qt::TextWordWrap, measured).height();
    m_cursors.push_back(m_cursor);
    entry.iPiece = m_cursor.iPiece;
    entry.iTop = m_cursor.iPieceTop + m_cursor.y;
    const int iBubbleBottom = m_cursor.y + kHistoryNameStep + kHistoryBubbleGap + entry.iTextHeight + 16;
    entry.iBottom = m_cursor.iPieceTop + iBubbleBottom;
    m_cursor.y = iBubbleBottom + kHistoryEntryGap;
    if (m_cursor.y >= kPieceLimit) {
        // The piece ends at this bubble's bottom; the next starts at its top.
        m_pieceEnds.push_back(iBubbleBottom);
        m_cursor.iPieceTop += iBubbleBottom;
        m_cursor.y = 0;
        ++m_cursor.iPiece;
    }
}

namespace {

// Texts of the store's copies share their data: the same address is the
// same text, without comparing it.
bool sameText(const QString& a, const QString& b) { return a.constData() == b.constData() || a == b; }

} // namespace

void SubtitleHistoryLayout::truncate(size_t k)
{
    if (k >= m_entries.size())
        return;
    m_cursor = m_cursors[k];
    for (size_t i = k; i < m_entries.size(); ++i)
        m_index.erase(m_entries[i].qstrId);
    m_entries.resize(k);
    m_cursors.resize(k);
    m_pieceEnds.resize(size_t(m_cursor.iPiece));
}

size_t SubtitleHistoryLayout::firstChange(const std::vector<QString>& ids,
                                          const std::map<QString, tagSubtitleV2Item>& items) const
{
    // The id list only grows while a meeting goes on: its new ids start
    // where the last update stopped, unless it is another list altogether.
    size_t from = std::min(m_iIdsSeen, ids.size());
    if (!m_entries.empty()) {
        const Entry& last = m_entries.back();
        if (last.iIdPos >= ids.size() || !sameText(ids[last.iIdPos], last.qstrId))
            return 0;
    }
    // Items that changed since (a line still being said, say), found by
    // walking the store's items and the laid-out ids side by side.
    const bool bChineseFirst = m_iSrcLanguageType == 0;
    const auto changedAt = [&](const QString& id) {
        const auto known = m_index.find(id);
        if (known != m_index.end())
            return m_entries[known->second].iIdPos;
        // Not laid out (a line without its first text until now): where its id is.
        const auto it = std::find_if(ids.rbegin(), ids.rend(), [&id](const QString& i) { return sameText(i, id); });
        return it == ids.rend() ? ids.size() : size_t(ids.rend() - it) - 1;
    };
    auto item = items.begin();
    auto known = m_index.begin();
    while (item != items.end() || known != m_index.end()) {
        if (known == m_index.end() || (item != items.end() && !sameText(item->first, known->first) &&
                                       item->first < known->first)) {
            // An item not laid out: a new id (found by the list), or one that
            // had no first text and may have it now.
            const QString& first = bChineseFirst ? item->second.qstrMsgCh : item->second.qstrMsgEn;
            if (!first.isEmpty())
                from = std::min(from, changedAt(item->first));
            ++item;
        } else if (item == items.end() || !sameText(item->first, known->first)) {
            // A line laid out and gone from the store.
            from = std::min(from, m_entries[known->second].iIdPos);
            ++known;
        } else {
            const Entry& entry = m_entries[known->second];
            const tagSubtitleV2Item& now = item->second;
            const QString& first = bChineseFirst ? now.qstrMsgCh : now.qstrMsgEn;
            const QString& second = bChineseFirst ? now.qstrMsgEn : now.qstrMsgCh;
            if (!sameText(entry.first, first) || !sameText(entry.second, second) ||
                !sameText(entry.qstrName, now.qstrName) || entry.i64TS != now.i64TS)
                from = std::min(from, entry.iIdPos);
            ++item;
            ++known;
        }
    }
    return from;
}

int SubtitleHistoryLayout::update(const SubtitleHistoryRequest& request, const std::vector<QString>& ids,
                                  const std::map<QString, tagSubtitleV2Item>& items)
{
    if (!sameSettings(request)) {
        m_bValid = true;
        m_iWidth = request.iWidth;
        m_bHasScrollBar = request.bHasScrollBar;
        m_iSrcLanguageType = request.iSrcLanguageType;
        m_bOpenDulLanguage = request.bOpenDulLanguage;
        m_entries.clear();
        m_cursors.clear();
        m_pieceEnds.clear();
        m_index.clear();
        m_cursor = Cursor();
        m_iIdsSeen = 0;
    }
    // Only what changed is laid out again: from the first changed id on.
    const size_t from = firstChange(ids, items);
    const auto keep = std::lower_bound(m_entries.begin(), m_entries.end(), from,
                                       [](const Entry& e, size_t pos) { return e.iIdPos < pos; });
    truncate(size_t(keep - m_entries.begin()));
    const int w = request.iWidth;
    const int r6 = scrollBarRoom(request);
    const bool bChineseFirst = m_iSrcLanguageType == 0;
    const QFontMetrics metrics(MakeDefaultFont(kHistoryTextFontPt));
    int iMeasured = 0;
    for (size_t pos = from; pos < ids.size(); ++pos) {
        const QString& id = ids[pos];
        const auto found = items.find(id);
        if (found == items.end() || m_index.count(id))
            continue;   // no record, or an id listed twice: its first place holds
        const tagSubtitleV2Item& item = found->second;
        const QString& first = bChineseFirst ? item.qstrMsgCh : item.qstrMsgEn;
        if (first.isEmpty())
            continue;
        Entry entry;
        entry.qstrId = id;
        entry.iIdPos = pos;
        entry.qstrName = item.qstrName;
        entry.i64TS = item.i64TS;
        entry.first = first;
        entry.second = bChineseFirst ? item.qstrMsgEn : item.qstrMsgCh;
        place(entry, metrics, w, r6);
        m_index.emplace(id, m_entries.size());
        m_entries.push_back(std::move(entry));
        ++iMeasured;
    }
    m_iIdsSeen = ids.size();
    return iMeasured;
}

std::vector<int> SubtitleHistoryLayout::pieceHeights() const
{
    std::vector<int> heights = m_pieceEnds;
    // The last piece: its entries and the gap below the last bubble; the
    // first piece is there even with nothing in it.
    if (m_cursor.y > 0 || heights.empty())
        heights.push_back(m_cursor.y);
    return heights;
}

int SubtitleHistoryLayout::totalHeight() const
{
    int total = 0;
    for (int h : pieceHeights())
        total += h;
    return total;
}

size_t SubtitleHistoryLayout::firstEntryBelow(int y) const
{
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), y,
                                     [](int value, const Entry& e) { return value < e.iBottom; });
    return size_t(it - m_entries.begin());
}

// ---- painting ---------------------------------------------------------------------

SubtitleHistoryPainter::SubtitleHistoryPainter(const SubtitleHistoryRequest& request, const std::vector<QString>& ids,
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
    SubtitleHistoryLayout layout;
    layout.update(m_request, m_ids, m_items);
    return render(layout, m_request);
}

SubtitleHistoryRendering SubtitleHistoryPainter::render(const SubtitleHistoryLayout& layout,
                                                        const SubtitleHistoryRequest& request)
{
    SubtitleHistoryRendering out;
    out.iTotalHeight = layout.totalHeight();
    const qreal r = request.dDevicePixelRatio > 0 ? request.dDevicePixelRatio : 1.0;
    if (int(request.iWidth * r) <= 0)
        return out;
    const std::vector<SubtitleHistoryLayout::Entry>& entries = layout.entries();
    if (request.iBandHeight < 0) {
        // The whole history, piece by piece, each as high as it is used; the
        // total is what the pieces hold.
        out.iTotalHeight = 0;
        size_t from = 0;
        int iTop = 0;
        const std::vector<int> heights = layout.pieceHeights();
        for (size_t p = 0; p < heights.size(); ++p) {
            size_t to = from;
            while (to < entries.size() && entries[to].iPiece == int(p))
                ++to;
            // A single entry taller than the margin is cut there.
            const int iRows = std::min(int(heights[p] * r), int((kPieceLimit + kPieceMargin) * r));
            if (iRows > 0) {
                const QImage image = paintEntries(layout, request, from, to, iTop, iRows);
                if (!image.isNull()) {
                    out.pieces.append(image);
                    out.iTotalHeight += int(iRows / r);
                }
            }
            iTop += heights[p];
            from = to;
        }
        return out;
    }
    // One band: only the entries that reach into it are painted.
    const int iBandHeight = std::max(1, request.iBandHeight);
    int iTop = request.bFollowEnd ? out.iTotalHeight - iBandHeight : request.iBandTop;
    iTop = std::max(0, std::min(iTop, out.iTotalHeight - 1));
    const int iHeight = std::max(1, std::min(iBandHeight, out.iTotalHeight - iTop));
    size_t to = layout.firstEntryBelow(iTop);
    const size_t from = to;
    while (to < entries.size() && entries[to].iTop < iTop + iHeight)
        ++to;
    const QImage image = paintEntries(layout, request, from, to, iTop, int(iHeight * r));
    out.iBandTop = iTop;
    if (!image.isNull())
        out.pieces.append(image);
    return out;
}
