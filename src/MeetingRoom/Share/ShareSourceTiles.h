#pragma once
// What a share-source tile shows, computed without widgets: the text
// cleaned of invisible characters, the thumbnail's place in the tile, the
// picture made from the library's pixel buffer.

#include <QPixmap>
#include <QRect>
#include <QString>

struct ZelShareImageBuffer;

namespace ShareSourceTiles {

// Tile size and the box the thumbnail is fitted into.
constexpr int kTileWidth = 161;
constexpr int kTileHeight = 123;
constexpr int kThumbLeft = 8;
constexpr int kThumbTop = 8;
constexpr int kThumbWidth = 145;
constexpr int kThumbHeight = 80;
constexpr int kColumns = 4;

// Zero-width and direction marks, then everything from U+2000 to U+206F and
// U+FEFF, removed. Window titles of other programs carry them.
QString withoutInvisible(const QString& qstrText);
// A tile's text: the same, trimmed.
inline QString tileText(const QString& qstrText) { return withoutInvisible(qstrText).trimmed(); }
// A window's name: its cleaned title, else its owner program's name.
QString windowName(const QString& qstrTitle, const QString& qstrOwner);
// Where a picture of that size shows in its tile: fitted into the thumbnail
// box keeping its aspect ratio, centred; the null rectangle for no picture.
QRect thumbnailRect(const QSize& image);
// The library's pixel buffer as a picture; null without a usable buffer.
QPixmap pixmapOf(const ZelShareImageBuffer* pBuffer);

} // namespace ShareSourceTiles
