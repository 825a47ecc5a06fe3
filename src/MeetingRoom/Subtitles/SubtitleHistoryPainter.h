#pragma once
// Paints the whole subtitle history of the side window into a column of
// images (pieces of at most about 10000 logical pixels each), from copies of
// the store's lines. Pure: no widget is touched, so the painting thread runs
// it with what the page handed over with the request.

#include "GlobalSubtitleData.h"

#include <QImage>
#include <QString>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

class QPainter;
class SubtitlePieceBuffers;

// What the page is like when it asks for a rendering, and the settings then.
struct SubtitleHistoryRequest {
    int iWidth = 0;
    int iHeight = 0;
    qreal dDevicePixelRatio = 1.0;
    bool bHasScrollBar = false;
    int iSrcLanguageType = 0;   // 0: the Chinese text first, else the English one
    bool bOpenDulLanguage = false;
};

struct SubtitleHistoryRendering {
    int iTotalHeight = 0;   // logical pixels, the sum of the pieces' heights
    QVector<QImage> pieces;
};

class SubtitleHistoryPainter {
public:
    static constexpr int kPieceLimit = 10000;
    static constexpr int kPieceMargin = 1000;

    // buffers: where the pieces' pixels come from and go back to (none:
    // fresh memory for each piece).
    SubtitleHistoryPainter(const SubtitleHistoryRequest& request, const std::vector<QString>& ids,
                           const std::map<QString, tagSubtitleV2Item>& items,
                           std::shared_ptr<SubtitlePieceBuffers> buffers = {});

    // The whole history; no piece at all for a page without width.
    SubtitleHistoryRendering render();

    // The bubble's rich text: one paragraph, or two in bilingual mode with a
    // second text. Both texts are escaped: what was said is never markup.
    static QString bubbleHtml(const QString& first, const QString& second, bool bBilingual);
    // "hh:mm" of a time in ms since the epoch, in local time.
    static QString timeText(qint64 i64Ms);

private:
    struct Entry {
        const tagSubtitleV2Item* item = nullptr;
        QString first;
        QString second;
        int iTop = 0;          // of the name row, in the piece
        int iTextHeight = 0;   // measured, the bubble is 16 higher
    };
    struct Piece {
        QVector<Entry> entries;
        int iHeight = 0;
    };
    QVector<Piece> layOut() const;
    void paintPiece(QPainter& painter, const Piece& piece) const;

    const SubtitleHistoryRequest m_request;
    const std::vector<QString>& m_ids;
    const std::map<QString, tagSubtitleV2Item>& m_items;
    const std::shared_ptr<SubtitlePieceBuffers> m_buffers;
};
