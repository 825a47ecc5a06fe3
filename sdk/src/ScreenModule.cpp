#include "ZELScreenMod2.h"

#include "Singleton.h"

#include <atomic>
#include <cstdint>

using namespace ZelSimInternal;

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

void* ZELScreen_AddPerson(void* h, const char* userIdUtf8, const char* openIdUtf8, const char* nameUtf8,
                          long long joinTime, int faceColor, void* record, int flag)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_AddPerson"),
                          {h != nullptr, QString::fromUtf8(userIdUtf8 ? userIdUtf8 : ""),
                           QString::fromUtf8(openIdUtf8 ? openIdUtf8 : ""), QString::fromUtf8(nameUtf8 ? nameUtf8 : ""),
                           joinTime, faceColor, record != nullptr, flag});
    // A handle of the module's own: distinct per call, never dereferenced by the client.
    static std::atomic<uintptr_t> s_next{0x1000};
    return reinterpret_cast<void*>(s_next.fetch_add(0x10));
}

void ZELScreen_SetPersonHeadImg(void* h, void* p, const unsigned char* argb, int width, int height)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_SetPersonHeadImg"),
                          {h != nullptr, p != nullptr, argb != nullptr, width, height});
}

void ZELScreen_JoinMeetingFinish(void* h)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_JoinMeetingFinish"), {h != nullptr});
}

int ZELScreen_GetCurMode(void*)
{
    // Asked on every layout pass: not journalled. A scripted result is the
    // mode, whatever its value, so tests can hand over modes the module
    // never reports.
    const Switch sw = core().switches.get(QStringLiteral("ZELScreen_GetCurMode"));
    if (sw.result && *sw.result != 0)
        return *sw.result;
    return 1;
}

void ZELScreen_SetPersonInfo(void* h, void* p, bool bSelf, int role, const char* nameUtf8)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_SetPersonInfo"),
                          {h != nullptr, p != nullptr, bSelf, role, QString::fromUtf8(nameUtf8 ? nameUtf8 : "")});
}

void ZELScreen_SetPersonMute(void* h, void* p, bool bMute)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_SetPersonMute"), {h != nullptr, p != nullptr, bMute});
}

void ZELScreen_SetUnjoinedPersonInfo(void* h, void* p, const char* nameUtf8, int status, const unsigned char* argb,
                                     int width, int height)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_SetUnjoinedPersonInfo"),
                          {h != nullptr, p != nullptr, QString::fromUtf8(nameUtf8 ? nameUtf8 : ""), status,
                           argb != nullptr, width, height});
}

void ZELScreen_StartLocalShare(void* h, int shareType, bool bExtend)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_StartLocalShare"), {h != nullptr, shareType, bExtend});
}

void ZELScreen_ReposShareWgtForAnnonate(void* h)
{
    ZelSimInternal::enter(QStringLiteral("ZELScreen_ReposShareWgtForAnnonate"), {h != nullptr});
}
