#include "ZELScreenMod2.h"

#include "Singleton.h"

void gInitScreenLibrary(const char* userDataPathUtf8)
{
    ZelSimInternal::enter(QStringLiteral("gInitScreenLibrary"), {QString::fromUtf8(userDataPathUtf8 ? userDataPathUtf8 : "")});
}

void ZELScreen_SetIsNewSkin(void* h, bool bNewSkin)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_SetIsNewSkin"), {h != nullptr, bNewSkin});
}
