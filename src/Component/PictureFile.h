#pragma once
// Pictures of the resources read by their own format, decoded once.
// A picture named in a style sheet is read through every image plugin
// installed (each asked whether it reads the format, and so loaded), which
// costs more than the picture itself on the way to the first window.

#include <QPixmap>
#include <QString>

namespace PictureFile {

// The picture at path (its format from its suffix), a null pixmap when it
// cannot be read. Kept in the pixmap cache: the next ask is not decoded again.
QPixmap read(const QString& path);

} // namespace PictureFile
