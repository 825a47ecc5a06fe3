// The worker's subtitle handlers: the subtitle dialog's switch and language
// choices and the room's end of recognition, as hub signals. The library's
// subtitle calls run on the worker; the settings' subtitle-open flag and the
// screen module, which the room reads and drives on the main thread, are
// changed there.
#include "ThreadCallSignalSDK.h"

#include "CGlobal.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>

#include <exception>

void ThreadCallSignalSDK::HandleSubtitleSlotMap()
{
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigSubtitleOpenSubtitle, this, &ThreadCallSignalSDK::slotSubtitleOpenSubtitle);
    connect(&hub, &QGlobalDataSignals::sigSubtitleChangeLanguage, this,
            &ThreadCallSignalSDK::slotSubtitleChangeLanguage);
    connect(&hub, &QGlobalDataSignals::sigSubtitleStartRecognition, this,
            &ThreadCallSignalSDK::slotSubtitleStartRecognition);
}

namespace {

// The flags, the screen module and the live subtitles' switch belong to the
// main thread, where the toolbar's own switch works too.
void showSubtitlesOnMainThread(bool bOpen, int iSpokenLanguage = -1)
{
    QMetaObject::invokeMethod(
        &QGlobalDataSignals::Instance(),
        [bOpen, iSpokenLanguage] {
            CGlobal::Instance().m_bShowLiveSubtitle = bOpen;
            QtVideoHelper::OpenSubtitle(bOpen);
            if (iSpokenLanguage == 0 || iSpokenLanguage == 1)
                CGlobalSubtitleData::iSrcLanguageType = iSpokenLanguage;
            // The live subtitles follow: switched as the toolbar switches
            // them, answered through the library's translate status.
            if (CGlobalSubtitleData::bOpenV2Subtitle != bOpen) {
                CGlobalSubtitleData::bOpenV2Subtitle = bOpen;
                CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void ThreadCallSignalSDK::slotSubtitleOpenSubtitle(bool bOpen)
{
    qInfo() << "sigSubtitleOpenSubtitle, bOpen:" << (bOpen ? "true" : "false");
    switchSubtitles(bOpen);
}

void ThreadCallSignalSDK::switchSubtitles(bool bOpen)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (!bOpen)
        signal->CloseLocalSubtitle();
    signal->ClearCustomerMessageMap();
    showSubtitlesOnMainThread(bOpen);
}

void ThreadCallSignalSDK::slotSubtitleChangeLanguage(int iLocalLanguage, int iSubtitleLanguage)
{
    qInfo() << "sigSubtitleChangeLanguage iLocalLanguage:" << iLocalLanguage << ", iSubtitleLanguage:"
            << iSubtitleLanguage;
    try {
        CZelSignalHelper::GetInstance()->ClearCustomerMessageMap();
    } catch (const std::exception& e) {
        qWarning() << "sigSubtitleChangeLanguage catch info:" << e.what();
    }
    // Recognition starts (or goes on) in the spoken language: subtitles on.
    showSubtitlesOnMainThread(true, iLocalLanguage);
}

void ThreadCallSignalSDK::slotSubtitleStartRecognition(bool bStart)
{
    qInfo() << "sigStartRecognition, bStart:" << (bStart ? "true" : "false");
    // Recognition ended (by the service or with the meeting): the subtitles
    // it fed go off, as they came on when it started.
    if (!bStart)
        switchSubtitles(false);
}
