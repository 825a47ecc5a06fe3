#include "MeetingRoom/Share/ShareSourceTiles.h"

#include "ZelRTCHelper.h"

#include <QImage>

namespace ShareSourceTiles {

namespace {

// A thumbnail bigger than this on a side is no thumbnail the library makes.
constexpr int kMaxBufferSide = 8192;

bool isInvisible(char16_t c)
{
    return (c >= 0x2000 && c <= 0x206F) || c == 0xFEFF;
}

} // namespace

QString withoutInvisible(const QString& qstrText)
{
    // The second pass's range holds the first's marks (U+200B to U+200F,
    // U+202A to U+202E, U+2061 to U+2064) as well as U+FEFF: one pass does both.
    QString out;
    out.reserve(qstrText.size());
    for (const QChar c : qstrText)
        if (!isInvisible(c.unicode()))
            out.append(c);
    return out;
}

QString windowName(const QString& qstrTitle, const QString& qstrOwner)
{
    const QString qstrName = withoutInvisible(qstrTitle);
    return qstrName.isEmpty() ? qstrOwner : qstrName;
}

QRect thumbnailRect(const QSize& image)
{
    if (image.width() < 1 || image.height() < 1)
        return QRect();
    const double ratio = double(image.width()) / double(image.height());
    const double boxRatio = double(kThumbWidth) / double(kThumbHeight);
    QSize size;
    if (ratio > boxRatio)
        size = QSize(kThumbWidth, int(kThumbWidth / ratio));
    else
        size = QSize(int(kThumbHeight * ratio), kThumbHeight);
    // A very thin picture still shows as a line.
    size = size.expandedTo(QSize(1, 1));
    return QRect(QPoint(kThumbLeft + (kThumbWidth - size.width()) / 2, kThumbTop + (kThumbHeight - size.height()) / 2),
                 size);
}

QPixmap pixmapOf(const ZelShareImageBuffer* pBuffer)
{
    if (!pBuffer || !pBuffer->pixels || pBuffer->width < 1 || pBuffer->height < 1 ||
        pBuffer->width > kMaxBufferSide || pBuffer->height > kMaxBufferSide)
        return QPixmap();
    const QImage image(reinterpret_cast<const uchar*>(pBuffer->pixels), pBuffer->width, pBuffer->height,
                       pBuffer->width * 4, QImage::Format_ARGB32);
    // The buffer belongs to the entry, released right after.
    return QPixmap::fromImage(image.copy());
}

} // namespace ShareSourceTiles
