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

void ZELScreen_DelPerson(void* h, void* p)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_DelPerson"), {h != nullptr, p != nullptr});
}

void ZELScreen_OpenSubtitle(void* h, bool bOpen)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_OpenSubtitle"), {h != nullptr, bOpen});
}
