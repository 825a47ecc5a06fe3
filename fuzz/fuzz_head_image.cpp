// Avatar pictures as any server may send them: decoded within bounds, then
// cut round as the tiles show them.
#include "FuzzSupport.h"

#include "QGlobalFunc.h"

#include <QColor>
#include <QImage>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QImage picture = QGlobalFunc::DecodeHeadImage(bytes);
    FUZZ_CHECK(picture.isNull()
               || (picture.width() <= QGlobalFunc::kMaxHeadImageSide
                   && picture.height() <= QGlobalFunc::kMaxHeadImageSide));
    QGlobalFunc::GetHeadImage(32, 32, picture, QColor(Qt::white));
    return 0;
}
