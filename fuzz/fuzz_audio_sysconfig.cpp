// The service's system configuration texts under the audio settings page:
// any bytes as the noise-suppression and the enhancement configuration (not
// JSON, wrong types, deep nesting, entries lacking fields, huge numbers),
// any version code, desktop or television edition. Nothing may crash; the
// verdicts stay consistent, and the page's rows follow them.
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "MainUI/AudioSysConfig.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "ZelSim.h"

#include <QLabel>

#include <memory>

namespace {
MainUi_Setting_AudioWgt* g_pPage = nullptr;
QString g_lastVersion;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    ZelSim::setJournalMode(ZelSim::JournalMode::Off);
    g_pPage = new MainUi_Setting_AudioWgt;
    g_pPage->show();
    return 0;
}

// Line 1: the version code; line 2: "1" for the television edition; then
// the noise-suppression text up to a 0x1E byte and the enhancement text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QByteArray version = in.until('\n');
    const bool tv = in.until('\n').trimmed() == "1";
    const QByteArray ains = in.until('\x1e');
    const QByteArray enhance = in.rest();

    const AudioSysConfig::AinsVerdict a = AudioSysConfig::judgeAins(ains, version);
    FUZZ_CHECK(a.judged == !ains.isEmpty());
    FUZZ_CHECK(a.readThrough || !a.problems.isEmpty());
    FUZZ_CHECK(a.judged || !a.show);
    const AudioSysConfig::EnhanceVerdict e = AudioSysConfig::judgeAudioEnhance(enhance, version, tv);
    FUZZ_CHECK(e.judged == !enhance.isEmpty());
    FUZZ_CHECK(e.readThrough || !e.problems.isEmpty());
    FUZZ_CHECK(e.judged || !e.show);
    // Not read through: the row stays offered.
    FUZZ_CHECK(!e.judged || e.readThrough || e.show);

    const QString code = QString::fromUtf8(version);
    if (code != g_lastVersion) {
        ZelSim::setVersionCode(code);
        g_lastVersion = code;
    }
    ZelSim::setTvEdition(tv);
    ZelSim::setSysConfig(ains.toStdString(), enhance.toStdString());
    FUZZ_CHECK(ZelSim::settle());
    CGlobal& settings = CGlobal::Instance();
    FUZZ_CHECK(g_pPage->aiLabel()->isVisible() == settings.IsShowAINS());
    if (e.judged)
        FUZZ_CHECK(settings.IsShowAudioEnhance() == e.show);
    // Shown again, the rows follow the offers and stack 34 px apart.
    g_pPage->hide();
    g_pPage->show();
    FUZZ_CHECK(g_pPage->enhanceLabel()->isVisible() == settings.IsShowAudioEnhance());
    const QWidget* above = g_pPage->enhanceLabel()->isVisible() ? g_pPage->enhanceLabel()
                           : g_pPage->aiLabel()->isVisible()    ? g_pPage->aiLabel()
                                                                : g_pPage->inputLevelLabel();
    FUZZ_CHECK(g_pPage->speakModeLabel()->y() == above->y() + above->height() + 34);
    return 0;
}
