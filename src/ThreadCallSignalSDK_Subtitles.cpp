// The worker's subtitle handlers: the subtitle dialog's switch and language
// choices and the room's end of recognition, as hub signals. The library's
// subtitle calls run on the worker; the settings' subtitle-open flag and the
// screen module, which the room reads and drives on the main thread, are
// changed there.
#include "ThreadCallSignalSDK.h"

#include "CGlobal.h"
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

// The flag and the screen module belong to the main thread.
void showSubtitlesOnMainThread(bool bOpen)
{
    QMetaObject::invokeMethod(
        &QGlobalDataSignals::Instance(),
        [bOpen] {
            CGlobal::Instance().m_bShowLiveSubtitle = bOpen;
            QtVideoHelper::OpenSubtitle(bOpen);
        },
        Qt::QueuedConnection);
}

} // namespace

void ThreadCallSignalSDK::slotSubtitleOpenSubtitle(bool bOpen)
{
    qInfo() << "sigSubtitleOpenSubtitle, bOpen:" << (bOpen ? "true" : "false");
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
}

void ThreadCallSignalSDK::slotSubtitleStartRecognition(bool bStart)
{
    qInfo() << "sigStartRecognition, bStart:" << (bStart ? "true" : "false");
}
