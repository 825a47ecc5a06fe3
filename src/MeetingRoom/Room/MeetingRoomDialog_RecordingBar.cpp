// The room's side of the local recording: the record command starts the
// recording bar, or ends a running one; the bar's requests reach the
// library's recorder here.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QGuiApplication>

namespace {
constexpr int kToastMs = 3000;
} // namespace

void MeetingRoomDialog::toggleLocalRecording()
{
    if (!m_pRecordFloatBar)
        return;
    QString text = tr("正在录制整个屏幕");
    if (QGuiApplication::screens().size() >= 2)
        text = tr("本地录制仅录制主屏，请保持在主屏使用") + CGlobal::Instance().GetAppName();
    changeRecordBarWindowState();
    if (m_pRecordFloatBar->isVisible()) {
        m_pRecordFloatBar->hide();
        m_pRecordFloatBar->FinishRecord(false);
        m_bRecording = false;
        return;
    }
    m_pRecordFloatBar->show();
    if (!startRecordBar()) {
        // Refused for lack of space: the bar closed itself; nothing records.
        m_pRecordFloatBar->hide();
        m_bRecording = false;
        return;
    }
    m_bRecording = true;
    Toast::showTipMeetingRoom(text, this, nullptr, QString(), kToastMs, true);
    OnForbiddenScreenShot();
    CZelSignalHelper::GetInstance()->UpdateRecordStatus(true);
}

bool MeetingRoomDialog::startRecordBar()
{
    RtcHelper::instance()->WriteLog("User Click CRecordCtrl::Play");
    return m_pRecordFloatBar->StartRecord();
}

void MeetingRoomDialog::onRecordPauseRequested(bool bPause)
{
    if (bPause)
        RtcHelper::instance()->PauseRecord();
    else
        RtcHelper::instance()->ResumeRecord();
}

void MeetingRoomDialog::onRecordEnded(RecordEnd how, const QString& qstrFolder)
{
    // A recorder that ended by itself needs no stop.
    if (how != RecordEnd::BarOnly)
        RtcHelper::instance()->StopRecord();
    CZelSignalHelper::GetInstance()->UpdateRecordStatus(false);
    if (how == RecordEnd::Stopped)
        QGlobalData::Instance().SetRecordSavePath(qstrFolder);
}
