#pragma once
// The side window's subtitle history, laid out and painted from copies of
// the store's lines, away from any widget. The layout is kept and brought up
// to date line by line (a new line measures that line only); what is painted
// is the band of the history the page shows, never the whole history, so
// the pixels kept follow the page's size, not the meeting's length.

#include "GlobalSubtitleData.h"

#include <QImage>
#include <QString>
#include <QVector>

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
    QVector<QImage> pieces;
};

// Where each entry of the history goes. Kept between renderings: an update
// measures only the entries that are new or changed since the last one, and
// everything again only when the width, the scroll bar or the languages change.
class SubtitleHistoryLayout {
public:
    static constexpr int kPieceLimit = 10000;

    struct Entry {
        QString qstrId;
        QString qstrName;
        qint64 i64TS = 0;
        QString first;
        QString second;
        int iTop = 0;          // of the name row, in the history
        int iTextHeight = 0;   // measured, the bubble is 16 higher
        int iBottom = 0;       // of the bubble
        int iPiece = 0;        // the piece of the whole-history rendering it is in
        size_t iIdPos = 0;     // its place in the id list
    };

    // Brings the layout to the store's copies under the request's settings;
    // returns the number of entries measured.
    int update(const SubtitleHistoryRequest& request, const std::vector<QString>& ids,
               const std::map<QString, tagSubtitleV2Item>& items);
    int totalHeight() const;
    const std::vector<Entry>& entries() const { return m_entries; }
    // The heights of the pieces the history splits into, their sum the total.
    std::vector<int> pieceHeights() const;
    // The first entry whose bubble reaches below y.
    size_t firstEntryBelow(int y) const;

private:
    // Where the next entry goes: the piece's top in the history, and y in it.
    struct Cursor {
        int iPiece = 0;
        int iPieceTop = 0;
        int y = 16;   // the very first piece starts lower
    };
    bool sameSettings(const SubtitleHistoryRequest& request) const;
    void place(Entry& entry, const QFontMetrics& metrics, int w, int r6);
    // The place in the id list from which the layout no longer holds.
    size_t firstChange(const std::vector<QString>& ids, const std::map<QString, tagSubtitleV2Item>& items) const;
    // Keeps the first k entries.
    void truncate(size_t k);

    bool m_bValid = false;
    int m_iWidth = 0;
    bool m_bHasScrollBar = false;
    int m_iSrcLanguageType = 0;
    bool m_bOpenDulLanguage = false;
    std::vector<Entry> m_entries;
    std::vector<Cursor> m_cursors;   // the cursor before each entry
    std::vector<int> m_pieceEnds;    // the bottom of each finished piece, in it
    Cursor m_cursor;
    std::map<QString, size_t> m_index;   // the entry of each id laid out
    size_t m_iIdsSeen = 0;               // the id list's length at the last update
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
    // history in pieces, or one image of the band asked for.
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
