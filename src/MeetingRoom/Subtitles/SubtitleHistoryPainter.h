#pragma once
// The side window's subtitle history, laid out and painted from copies of
// the store's lines, away from any widget. The layout is kept and brought up
// to date line by line (a new line measures that line only) and holds only
// where each line goes; what is painted is the band of the history the page
// shows, in strips kept from one rendering to the next, so the pixels kept
// follow the page's size, not the meeting's length.

#include "GlobalSubtitleData.h"

#include <QImage>
#include <QString>
#include <QVector>

#include <deque>
#include <map>
#include <vector>

class QFontMetrics;

// What the page is like when it asks for a rendering, and the settings then.
struct SubtitleHistoryRequest {
    int iWidth = 0;
    int iHeight = 0;
    qreal dDevicePixelRatio = 1.0;
    bool bHasScrollBar = false;
    int iSrcLanguageType = 0;   // 0: the Chinese text first, else the English one
    bool bOpenDulLanguage = false;
    // The band of the history to paint, in logical pixels from the top; a
    // height below 0 paints the whole history in pieces. With bFollowEnd the
    // band is the history's last iBandHeight pixels, wherever its end is now.
    int iBandTop = 0;
    int iBandHeight = -1;
    bool bFollowEnd = false;
};

struct SubtitleHistoryRendering {
    int iTotalHeight = 0;   // logical pixels, the whole history's height
    int iBandTop = 0;       // where the first piece belongs, in the history
    int iBandHeight = 0;    // what the pieces cover below it, one under the other
    QVector<QImage> pieces;
};

// Where each entry of the history goes. Kept between renderings: an update
// measures only the entries that are new or changed since the last one, and
// everything again only when the width, the scroll bar or the languages change.
class SubtitleHistoryLayout {
public:
    static constexpr int kPieceLimit = 10000;

    // What a line shows, as laid out: shared with the store's texts, so
    // painting needs no copy of the store, and a text the store replaced is
    // told apart from the one laid out.
    struct Line {
        QString qstrName;
        QString first;
        QString second;
        qint64 i64TS = 0;
    };
    // Where a line goes.
    struct Entry {
        QString qstrId;
        // New at every placing, never used again: pixels painted from the
        // same serials show the same.
        quint64 iSerial = 0;
        int iTop = 0;          // of the name row, in the history
        int iTextHeight = 0;   // measured, the bubble is 16 higher
        quint32 iIdPos = 0;    // its place in the id list
        int bottom() const;    // of the bubble
    };

    // Brings the layout to the store's copies under the request's settings;
    // returns the number of entries measured.
    int update(const SubtitleHistoryRequest& request, const std::vector<QString>& ids,
               const std::map<QString, tagSubtitleV2Item>& items);
    int totalHeight() const { return m_cursor.iPieceTop + m_cursor.y; }
    const std::deque<Entry>& entries() const { return m_entries; }
    const Line& lineOf(const Entry& entry) const;
    // The heights of the pieces the history splits into, their sum the total.
    std::vector<int> pieceHeights() const;
    // The first entry whose bubble reaches below y.
    size_t firstEntryBelow(int y) const;
    // The first entry from `from` on whose name row starts at y or lower.
    size_t firstEntryFrom(size_t from, int y) const;

private:
    // Where the next entry goes: the piece's top in the history, and y in it.
    struct Cursor {
        int iPiece = 0;
        int iPieceTop = 0;
        int y = 16;   // the very first piece starts lower
    };
    // Each id listed, by id: where it is listed first, its entry and line
    // (none for one not laid out: no record, or no first text). Ordered as
    // the store's map, it is walked beside the map's copy.
    struct Listed {
        QString qstrId;
        Line line;
        quint32 iIdPos = 0;
        qint32 iEntry = -1;
    };
    bool sameSettings(const SubtitleHistoryRequest& request) const;
    void place(Entry& entry, const Line& line, const QFontMetrics& metrics, int w, int r6);
    // The place in the id list from which the layout no longer holds.
    size_t firstChange(const std::vector<QString>& ids, const std::map<QString, tagSubtitleV2Item>& items) const;
    // Keeps what was laid out from the ids before `from`.
    void truncate(size_t from);

    bool m_bValid = false;
    int m_iWidth = 0;
    bool m_bHasScrollBar = false;
    int m_iSrcLanguageType = 0;
    bool m_bOpenDulLanguage = false;
    std::deque<Entry> m_entries;   // in the id list's order
    std::deque<Listed> m_listed;   // in the store's map's order
    std::vector<int> m_pieceEnds;  // the bottom of each finished piece, in it
    Cursor m_cursor;
    size_t m_iIdsSeen = 0;         // the id list's length at the last update
    QString m_qstrLastId;          // and its last id then
};

// The band the page shows, painted in strips on a grid fixed in the history.
// A strip whose entries are placed as they were is taken over from the last
// band: a new line paints only the strips it reaches, and the strips kept are
// those of the last band, which the page holds anyway.
class SubtitleHistoryBand {
public:
    static constexpr int kStripHeight = 64;

    // A band request's rendering; a whole-history one is painted afresh.
    SubtitleHistoryRendering render(const SubtitleHistoryLayout& layout, const SubtitleHistoryRequest& request);
    // Strips painted by the last rendering (the others were taken over).
    int paintedLast() const { return m_iPainted; }

private:
    struct Strip {
        int k = 0;      // its top is k strip heights down the history
        int rows = 0;   // device rows
        size_t from = 0;
        size_t to = 0;   // the entries [from, to) that reach into it
        quint64 firstSerial = 0;
        quint64 lastSerial = 0;
        QImage image;
        bool sameAs(const Strip& other) const;
    };
    std::vector<Strip> m_strips;   // of the last band, top to bottom
    int m_iDeviceWidth = 0;
    qreal m_dRatio = 0;
    int m_iPainted = 0;
};

class SubtitleHistoryPainter {
public:
    static constexpr int kPieceLimit = SubtitleHistoryLayout::kPieceLimit;
    static constexpr int kPieceMargin = 1000;

    // A whole-history rendering from scratch (the band of the request, when
    // it has one).
    SubtitleHistoryPainter(const SubtitleHistoryRequest& request, const std::vector<QString>& ids,
                           const std::map<QString, tagSubtitleV2Item>& items);

    // No piece at all for a page without width.
    SubtitleHistoryRendering render();

    // What the request asks for, from a layout already up to date: the whole
    // history in pieces, or the band asked for in strips, all painted anew.
    static SubtitleHistoryRendering render(const SubtitleHistoryLayout& layout, const SubtitleHistoryRequest& request);

    // The bubble's rich text: one paragraph, or two in bilingual mode with a
    // second text. Both texts are escaped: what was said is never markup.
    static QString bubbleHtml(const QString& first, const QString& second, bool bBilingual);
    // "hh:mm" of a time in ms since the epoch, in local time.
    static QString timeText(qint64 i64Ms);

private:
    const SubtitleHistoryRequest m_request;
    const std::vector<QString>& m_ids;
    const std::map<QString, tagSubtitleV2Item>& m_items;
};
