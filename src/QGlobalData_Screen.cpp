// Screen, font and text helpers of the hub.
#include "QGlobalData.h"

#include <QFont>

void SetDefaultFontFamily(QFont& font)
{
    font.setFamily(QStringLiteral("PingFangSC-Regular"));
}
