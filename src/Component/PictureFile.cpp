/*
 * Looks a picture up in the pixmap cache and decodes it only on a miss.
 */
#include "Component/PictureFile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

namespace PictureFile {

QPixmap read(const QString& path)
{
    // The prefix keeps these keys apart from others in the program-wide cache.
    const QString key = QStringLiteral("zel_picture:") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    // A failure is not cached: the next call tries again.
    if (image.isNull())
        return pixmap;
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace PictureFile
