#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"

#include "HubFont.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace {

constexpr int kHistoryLeft = 16;
constexpr int kHistoryNameStep = 15;
constexpr int kHistoryNameHeight = 16;
constexpr int kHistoryBubbleGap = 7;
constexpr int kHistoryBubblePadding = 16;   // the bubble is this much higher than its text
constexpr int kHistoryTextDrop = 11;        // the text's top below the bubble row's
constexpr int kHistoryEntryGap = 20;
constexpr int kHistoryTextFontPt = 14;
constexpr int kHistoryNameFontPt = 12;
// How far an entry's painting may reach above its name row and below its
// bubble (a centred time text, antialiased edges).
constexpr int kOverhang = 4;

QFont historySmallFont()
{
    QFont font = MakeDefaultFont(kHistoryNameFontPt);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

int scrollBarRoom(const SubtitleHistoryRequest& request) { return request.bHasScrollBar ? 0 : 6; }

qreal ratioOf(const SubtitleHistoryRequest& request)
{
    return request.dDevicePixelRatio > 0 ? request.dDevicePixelRatio : 1.0;
}

quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// Texts of the store's copies share their data: shared data is the same
// text, told without reading it (a walk over the whole history reads no
// text that did not change).
inline bool sameText(const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; }

// As the store's map orders its ids.
inline int compareIds(const QString& a, const QString& b)
{
    return a.isSharedWith(b) ? 0 : QString::compare(a, b, Qt::CaseSensitive);
}

using Entry = SubtitleHistoryLayout::Entry;
using Line = SubtitleHistoryLayout::Line;

// An image whose pixels have pages of their own, given back to the system
// when the last image sharing them goes: strips come and go with every line,
// and in the heap they would leave holes among the history's lasting data.
QImage pagedImage(int width, int rows)
{
#ifdef Q_OS_UNIX
    if (width <= 0 || rows <= 0 || width > (1 << 20) / 4 || rows > (1 << 20))
        return QImage();
    struct Pages {
        void* data;
        size_t bytes;
    };
    const int iBytesPerLine = width * 4;
    const size_t bytes = size_t(iBytesPerLine) * size_t(rows);
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return QImage();
    const auto release = [](void* info) {
        const std::unique_ptr<Pages> pages(static_cast<Pages*>(info));
        munmap(pages->data, pages->bytes);
    };
    auto* pages = new Pages{data, bytes};
    QImage image(static_cast<uchar*>(data), width, rows, iBytesPerLine, QImage::Format_ARGB32_Premultiplied, release,
                 pages);
    if (image.isNull())
        release(pages);   // not taken: the pages go here
    return image;
#else
    return QImage(width, rows, QImage::Format_ARGB32_Premultiplied);
#endif
}

// Paints entries, or the parts of them that reach into a range of the
// history, into images of the history's background.
class EntryPainter {
public:
    explicit EntryPainter(const SubtitleHistoryRequest& request)
        : m_iWidth(request.iWidth), m_r6(scrollBarRoom(request)), m_dRatio(ratioOf(request)),
          m_bBilingual(request.bOpenDulLanguage), m_smallFont(historySmallFont())
    {
        m_doc.setDocumentMargin(0);
        m_doc.setDefaultFont(MakeDefaultFont(kHistoryTextFontPt));
        m_doc.setTextWidth(m_iWidth - 40 + 2 * m_r6);
    }

    // The background, `rows` device rows high; null without the memory for it.
    QImage blank(int rows) const
    {
        QImage image = pagedImage(int(m_iWidth * m_dRatio), rows);
        if (image.isNull())
            return image;
        image.setDevicePixelRatio(m_dRatio);
        // The background covers the image whole: the rounded corner is the page's own.
        image.fill(m_background);
        return image;
    }

    // A painter for an image whose top is `top` in the history.
    static void begin(QPainter& painter, QImage& image, int top)
    {
        painter.begin(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.translate(0, -top);
    }

    // The parts of the entry that reach into [top, bottom) of the history.
    void paint(QPainter& painter, const Entry& entry, const Line& line, int top, int bottom)
    {
        const int w = m_iWidth;
        const int y = entry.iTop;
        if (y - kOverhang < bottom && y + kHistoryNameHeight + kOverhang > top) {
            painter.setFont(m_smallFont);
            painter.setPen(m_timeColour);
            painter.drawText(QRect(w - 46, y, 32, kHistoryNameHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             SubtitleHistoryPainter::timeText(line.i64TS));
            painter.setPen(m_nameColour);
            painter.drawText(QRect(kHistoryLeft, y, w - 64 + m_r6, kHistoryNameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             line.qstrName + QStringLiteral(":"));
        }
        const int iBubbleTop = y + kHistoryNameStep + kHistoryBubbleGap;
        if (iBubbleTop - kOverhang < bottom && entry.bottom() + kOverhang > top) {
            QPainterPath bubble;
            bubble.addRoundedRect(
                QRectF(kHistoryLeft, iBubbleTop, w - 32 + m_r6, entry.iTextHeight + kHistoryBubblePadding), 8, 8);
            painter.fillPath(bubble, m_bubbleColour);
        }
        // The text stays inside its bubble; it is laid out only for a range
        // that shows some of it, once for the entry painted last.
        const int iTextTop = y + kHistoryNameStep + kHistoryTextDrop;
        const int iTextBottom = entry.bottom();
        const int iFrom = std::max(top, iTextTop);
        const int iTo = std::min(bottom, iTextBottom);
        if (iFrom >= iTo)
            return;
        if (m_pDocEntry != &entry) {
            m_doc.setHtml(SubtitleHistoryPainter::bubbleHtml(line.first, line.second, m_bBilingual));
            m_pDocEntry = &entry;
        }
        painter.save();
        painter.translate(24, iTextTop);
        m_doc.drawContents(&painter, QRectF(0, iFrom - iTextTop, m_doc.textWidth(), iTo - iFrom));
        painter.restore();
    }

private:
    const int m_iWidth;
    const int m_r6;
    const qreal m_dRatio;
    const bool m_bBilingual;
    const QFont m_smallFont;
    const QColor m_background{QStringLiteral("#383C44")};
    const QColor m_timeColour{QStringLiteral("#BCBDBF")};
    const QColor m_nameColour{QStringLiteral("#E6E9ED")};
    const QColor m_bubbleColour{QStringLiteral("#474B53")};
    QTextDocument m_doc;
    const Entry* m_pDocEntry = nullptr;
};

// The whole history, piece by piece, each as high as it is used; the total
// is what the pieces hold.
SubtitleHistoryRendering renderWhole(const SubtitleHistoryLayout& layout, const SubtitleHistoryRequest& request)
{
    SubtitleHistoryRendering out;
    const qreal r = ratioOf(request);
    if (int(request.iWidth * r) <= 0) {
        out.iTotalHeight = layout.totalHeight();
        return out;
    }
    EntryPainter painter(request);
    const std::deque<Entry>& entries = layout.entries();
    size_t from = 0;
    int iTop = 0;
    const std::vector<int> heights = layout.pieceHeights();
    for (size_t p = 0; p < heights.size(); ++p) {
        // The piece's entries: those whose name row starts in it.
        size_t to = from;
        while (to < entries.size() && entries[to].iTop < iTop + heights[p])
            ++to;
        // A single entry taller than the margin is cut there.
        const int iRows =
            std::min(int(heights[p] * r), int((SubtitleHistoryPainter::kPieceLimit + SubtitleHistoryPainter::kPieceMargin) * r));
        if (iRows > 0) {
            QImage image = painter.blank(iRows);
            if (!image.isNull()) {
                QPainter p;
                EntryPainter::begin(p, image, iTop);
                const int iBottom = iTop + int(iRows / r);
                for (size_t i = from; i < to; ++i)
                    painter.paint(p, entries[i], layout.lineOf(entries[i]), iTop, iBottom);
                p.end();
                out.pieces.append(image);
                out.iTotalHeight += int(iRows / r);
            }
        }
        iTop += heights[p];
        from = to;
    }
    out.iBandHeight = out.iTotalHeight;
    return out;
}

} // namespace

// ---- layout ---------------------------------------------------------------------

int SubtitleHistoryLayout::Entry::bottom() const
{
    return iTop + kHistoryNameStep + kHistoryBubbleGap + iTextHeight + kHistoryBubblePadding;
}

bool SubtitleHistoryLayout::sameSettings(const SubtitleHistoryRequest& request) const
{
    return m_bValid && m_iWidth == request.iWidth && m_bHasScrollBar == request.bHasScrollBar &&
           m_iSrcLanguageType == request.iSrcLanguageType && m_bOpenDulLanguage == request.bOpenDulLanguage;
}

void SubtitleHistoryLayout::place(Entry& entry, const Line& line, const QFontMetrics& metrics, int w, int r6)
{
    const bool bTwo = m_bOpenDulLanguage && !line.second.isEmpty();
    const QString measured = bTwo ? line.first + QLatin1Char('\n') + line.second : line.first;
    entry.iTextHeight =
        metrics.boundingRect(QRect(0, 0, std::max(1, w - 48 + r6), 1 << 20), Qt::TextWordWrap, measured).height();
    entry.iSerial = nextSerial();
    entry.iTop = m_cursor.iPieceTop + m_cursor.y;
    const int iBubbleBottom = m_cursor.y + kHistoryNameStep + kHistoryBubbleGap + entry.iTextHeight + 16;
    m_cursor.y = iBubbleBottom + kHistoryEntryGap;
    if (m_cursor.y >= kPieceLimit) {
        // The piece ends at this bubble's bottom; the next starts at its top.
        m_pieceEnds.push_back(iBubbleBottom);
        m_cursor.iPieceTop += iBubbleBottom;
        m_cursor.y = 0;
        ++m_cursor.iPiece;
    }
}

const SubtitleHistoryLayout::Line& SubtitleHistoryLayout::lineOf(const Entry& entry) const
{
    const auto at = std::lower_bound(m_listed.begin(), m_listed.end(), entry.qstrId,
                                     [](const Listed& l, const QString& id) { return compareIds(l.qstrId, id) < 0; });
    Q_ASSERT(at != m_listed.end() && at->iEntry >= 0);
    return at->line;
}

void SubtitleHistoryLayout::truncate(size_t from)
{
    if (from >= m_iIdsSeen)
        return;   // nothing listed there yet
    const auto keep = std::lower_bound(m_entries.begin(), m_entries.end(), from,
                                       [](const Entry& e, size_t pos) { return e.iIdPos < pos; });
    if (keep != m_entries.end()) {
        // The next entry goes where the first one dropped was: in the piece
        // that starts at or above it.
        int iPiece = 0;
        int iPieceTop = 0;
        while (iPiece < int(m_pieceEnds.size()) && iPieceTop + m_pieceEnds[size_t(iPiece)] <= keep->iTop)
            iPieceTop += m_pieceEnds[size_t(iPiece++)];
        m_pieceEnds.resize(size_t(iPiece));
        m_cursor.iPiece = iPiece;
        m_cursor.iPieceTop = iPieceTop;
        m_cursor.y = keep->iTop - iPieceTop;
        m_entries.erase(keep, m_entries.end());
    }
    m_listed.erase(std::remove_if(m_listed.begin(), m_listed.end(),
                                  [from](const Listed& listed) { return listed.iIdPos >= from; }),
                   m_listed.end());
}

size_t SubtitleHistoryLayout::firstChange(const std::vector<QString>& ids,
                                          const std::map<QString, tagSubtitleV2Item>& items) const
{
    // The id list only grows while a meeting goes on: its new ids start
    // where the last update stopped, unless it is another list altogether.
    size_t from = std::min(m_iIdsSeen, ids.size());
    if (from > 0 && !sameText(ids[from - 1], m_qstrLastId))
        return 0;
    // What changed since, found by walking the store's items and the ids
    // listed before side by side, both in the map's order: a line still
    // being said, a record that came or went, an id no longer where it was.
    const bool bChineseFirst = m_iSrcLanguageType == 0;
    const auto firstText = [bChineseFirst](const tagSubtitleV2Item& item) -> const QString& {
        return bChineseFirst ? item.qstrMsgCh : item.qstrMsgEn;
    };
    auto item = items.begin();
    auto listed = m_listed.begin();
    while (item != items.end() || listed != m_listed.end()) {
        const int order = item == items.end()       ? 1
                          : listed == m_listed.end() ? -1
                                                     : compareIds(item->first, listed->qstrId);
        if (order < 0) {
            // An id not listed before with a text to show: new at the list's
            // end (found from there), or listed meanwhile further up.
            if (!firstText(item->second).isEmpty()) {
                const auto at = std::find_if(ids.rbegin(), ids.rend(),
                                             [&item](const QString& id) { return sameText(id, item->first); });
                if (at != ids.rend())
                    from = std::min(from, size_t(ids.rend() - at) - 1);
            }
            ++item;
            continue;
        }
        const Listed& known = *listed;
        if (known.iIdPos < from) {
            bool bChanged = known.iIdPos >= ids.size() || !sameText(ids[known.iIdPos], known.qstrId);
            if (!bChanged && order > 0) {
                bChanged = known.iEntry >= 0;   // a line laid out and gone from the store
            } else if (!bChanged) {
                const tagSubtitleV2Item& now = item->second;
                const Line& line = known.line;
                if (known.iEntry < 0)
                    bChanged = !firstText(now).isEmpty();   // a line that has its first text now
                else
                    bChanged = !sameText(line.first, firstText(now)) ||
                               !sameText(line.second, bChineseFirst ? now.qstrMsgEn : now.qstrMsgCh) ||
                               !sameText(line.qstrName, now.qstrName) || line.i64TS != now.i64TS;
            }
            if (bChanged)
                from = known.iIdPos;
        }
        ++listed;
        if (order == 0)
            ++item;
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
        m_listed.clear();
        m_pieceEnds.clear();
        m_cursor = Cursor();
        m_iIdsSeen = 0;
    }
    // Only what changed is laid out again: from the first changed id on.
    const size_t from = firstChange(ids, items);
    truncate(from);
    const int w = request.iWidth;
    const int r6 = scrollBarRoom(request);
    const bool bChineseFirst = m_iSrcLanguageType == 0;
    std::optional<QFontMetrics> metrics;
    int iMeasured = 0;
    for (size_t pos = from; pos < ids.size(); ++pos) {
        const QString& id = ids[pos];
        const auto at = std::lower_bound(m_listed.begin(), m_listed.end(), id,
                                         [](const Listed& l, const QString& i) { return compareIds(l.qstrId, i) < 0; });
        if (at != m_listed.end() && compareIds(at->qstrId, id) == 0)
            continue;   // an id listed twice: its first place holds
        Listed listed;
        listed.qstrId = id;
        listed.iIdPos = quint32(pos);
        const auto found = items.find(id);
        // No record, or no first text: no room taken, but the id is known.
        if (found != items.end() && !(bChineseFirst ? found->second.qstrMsgCh : found->second.qstrMsgEn).isEmpty()) {
            const tagSubtitleV2Item& item = found->second;
            listed.line.qstrName = item.qstrName;
            listed.line.i64TS = item.i64TS;
            listed.line.first = bChineseFirst ? item.qstrMsgCh : item.qstrMsgEn;
            listed.line.second = bChineseFirst ? item.qstrMsgEn : item.qstrMsgCh;
            Entry entry;
            entry.qstrId = id;
            entry.iIdPos = quint32(pos);
            if (!metrics)
                metrics.emplace(MakeDefaultFont(kHistoryTextFontPt));
            place(entry, listed.line, *metrics, w, r6);
            listed.iEntry = qint32(m_entries.size());
            m_entries.push_back(std::move(entry));
            ++iMeasured;
        }
        m_listed.insert(at, std::move(listed));
    }
    m_iIdsSeen = ids.size();
    m_qstrLastId = ids.empty() ? QString() : ids.back();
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

size_t SubtitleHistoryLayout::firstEntryBelow(int y) const
{
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), y,
                                     [](int value, const Entry& e) { return value < e.bottom(); });
    return size_t(it - m_entries.begin());
}

size_t SubtitleHistoryLayout::firstEntryFrom(size_t from, int y) const
{
    const auto begin = m_entries.begin() + long(std::min(from, m_entries.size()));
    const auto it =
        std::lower_bound(begin, m_entries.end(), y, [](const Entry& e, int value) { return e.iTop < value; });
    return size_t(it - m_entries.begin());
}

// ---- the band ---------------------------------------------------------------------

bool SubtitleHistoryBand::Strip::sameAs(const Strip& other) const
{
    return k == other.k && rows == other.rows && from == other.from && to == other.to &&
           firstSerial == other.firstSerial && lastSerial == other.lastSerial;
}

SubtitleHistoryRendering SubtitleHistoryBand::render(const SubtitleHistoryLayout& layout,
                                                     const SubtitleHistoryRequest& request)
{
    m_iPainted = 0;
    const qreal r = ratioOf(request);
    const int iDeviceWidth = int(request.iWidth * r);
    if (request.iBandHeight < 0 || iDeviceWidth <= 0) {
        m_strips.clear();
        return SubtitleHistoryPainter::render(layout, request);
    }
    if (iDeviceWidth != m_iDeviceWidth || !qFuzzyCompare(r, m_dRatio)) {
        m_strips.clear();
        m_iDeviceWidth = iDeviceWidth;
        m_dRatio = r;
    }
    SubtitleHistoryRendering out;
    out.iTotalHeight = layout.totalHeight();
    const int iTotal = std::max(1, out.iTotalHeight);
    const int iBandHeight = std::max(1, request.iBandHeight);
    int iTop = request.bFollowEnd ? iTotal - iBandHeight : request.iBandTop;
    iTop = std::max(0, std::min(iTop, iTotal - 1));
    const int iBottom = iTop + std::min(iBandHeight, iTotal - iTop);
    const int kFirst = iTop / kStripHeight;
    const int kLast = (iBottom - 1) / kStripHeight;

    // The strips of the band: taken over where their entries are placed as
    // they were, else painted below.
    const std::deque<SubtitleHistoryLayout::Entry>& entries = layout.entries();
    std::vector<Strip> strips(size_t(kLast - kFirst + 1));
    std::vector<size_t> toPaint;
    for (int k = kFirst; k <= kLast; ++k) {
        Strip& strip = strips[size_t(k - kFirst)];
        const int iStripTop = k * kStripHeight;
        const int iStripBottom = std::min(iTotal, iStripTop + kStripHeight);
        strip.k = k;
        strip.rows = qRound(iStripBottom * r) - qRound(iStripTop * r);
        strip.from = layout.firstEntryBelow(iStripTop - kOverhang);
        strip.to = layout.firstEntryFrom(strip.from, iStripBottom + kOverhang);
        if (strip.from < strip.to) {
            strip.firstSerial = entries[strip.from].iSerial;
            strip.lastSerial = entries[strip.to - 1].iSerial;
        }
        const long old = m_strips.empty() ? -1 : long(k) - m_strips.front().k;
        if (old >= 0 && old < long(m_strips.size()) && m_strips[size_t(old)].sameAs(strip))
            strip.image = m_strips[size_t(old)].image;
        else
            toPaint.push_back(size_t(k - kFirst));
    }
    m_strips.clear();   // what no strip of this band takes over goes

    // Each entry once, into every strip it reaches, its text laid out once.
    if (!toPaint.empty()) {
        EntryPainter painter(request);
        std::vector<std::unique_ptr<QPainter>> painters;
        size_t first = entries.size();
        size_t last = 0;
        for (size_t s : toPaint) {
            Strip& strip = strips[s];
            strip.image = painter.blank(strip.rows);
            if (strip.image.isNull())
                return out;   // no memory for it: nothing new is shown
            painters.push_back(std::make_unique<QPainter>());
            EntryPainter::begin(*painters.back(), strip.image, strip.k * kStripHeight);
            first = std::min(first, strip.from);
            last = std::max(last, strip.to);
        }
        for (size_t i = first; i < last; ++i) {
            const Line& line = layout.lineOf(entries[i]);
            for (size_t n = 0; n < toPaint.size(); ++n) {
                const Strip& strip = strips[toPaint[n]];
                if (i < strip.from || i >= strip.to)
                    continue;
                const int iStripTop = strip.k * kStripHeight;
                painter.paint(*painters[n], entries[i], line, iStripTop, std::min(iTotal, iStripTop + kStripHeight));
            }
        }
        m_iPainted = int(toPaint.size());
    }
    out.iBandTop = kFirst * kStripHeight;
    out.iBandHeight = std::min(iTotal, (kLast + 1) * kStripHeight) - out.iBandTop;
    out.pieces.reserve(int(strips.size()));
    for (const Strip& strip : strips)
        out.pieces.append(strip.image);
    m_strips = std::move(strips);
    return out;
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
    if (request.iBandHeight < 0 || int(request.iWidth * ratioOf(request)) <= 0)
        return renderWhole(layout, request);
    return SubtitleHistoryBand().render(layout, request);
}
