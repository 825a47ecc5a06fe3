// The settings object's values behind the settings pages: the experience
// question, the store directory, the service's system configuration texts
// and the two audio processing rows they govern; and the engine's output
// enhancement.
#include "CGlobal.h"
#include "ZelRTCHelper.h"

#include "sim/Calls.h"

using namespace ZelSimInternal;

namespace {
const QString kPagesFeedBackKey = QStringLiteral("app/feedBack");
const QString kPagesStoreDirKey = QStringLiteral("store/directory");
const QString kPagesEnhanceKey = QStringLiteral("audio/enhance");
} // namespace

void CGlobal::SetFeedBackEnable(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetFeedBackEnable"), {on});
    m_bFeedBackEnable = on;
    saveValue(kPagesFeedBackKey, on);
}

void CGlobal::SaveLocalStoreDirectory()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalStoreDirectory"), {m_qstrLocalStoreDirectory});
    saveValue(kPagesStoreDirKey, m_qstrLocalStoreDirectory);
}

std::string CGlobal::GetSysConfigAINS() const
{
    return service().withState([](SimState& s) { return s.sysConfig.ains; });
}

std::string CGlobal::GetSysConfigAudioEnhance() const
{
    return service().withState([](SimState& s) { return s.sysConfig.audioEnhance; });
}

void CGlobal::SetIsShowAINS(bool show)
{
    journalOnly(QStringLiteral("CGlobal::SetIsShowAINS"), {show});
    service().withState([show](SimState& s) { s.deviceSettings.showAINS = show; });
}

// Judged anew from each configuration the service sends: kept for the run.
bool CGlobal::IsShowAudioEnhance() const
{
    return service().withState([](SimState& s) { return s.sysConfig.showEnhance; });
}

void CGlobal::SetIsShowAudioEnhance(bool show)
{
    journalOnly(QStringLiteral("CGlobal::SetIsShowAudioEnhance"), {show});
    service().withState([show](SimState& s) { s.sysConfig.showEnhance = show; });
}

int CGlobal::GetAudioEnhanceValue() const { return loadValue(kPagesEnhanceKey, 0).toInt(); }

bool CGlobal::HasUserAudioEnhance() const { return loadValue(kPagesEnhanceKey).isValid(); }

void CGlobal::SetIsOpenAudioEnhance(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetIsOpenAudioEnhance"), {on});
    saveValue(kPagesEnhanceKey, on ? 1 : 0);
}

void CZelRTCHelper::EnableSysAudioEnhance(bool enable)
{
    journalOnly(QStringLiteral("CZelRTCHelper::EnableSysAudioEnhance"), {enable});
    service().withState([enable](SimState& s) { s.sysConfig.enhanceOn = enable; });
}
