// The three device pickers: their lists, how each finds the stored choice
// and what a choice stores.
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"

#include "Common/RtcHelper.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
const QString kPickerAudioIcon = QStringLiteral(":/Image/VideoSvg/audio_settings.svg");
const QString kPickerVideoIcon = QStringLiteral(":/Image/VideoSvg/video_settings.svg");

// The entry at the index of the helper's list now, null when the list
// changed under the rows and the index is gone.
const RtcDeviceRecord* pickedEntry(const std::vector<RtcDeviceRecord>& list, int index, const char* what)
{
    // Turns a row's index back into a device of the live list. If the list shrank to two entries,
    // index 1 still gives the second and index 2 gives null; -1, the index without a choice, fails
    // the first test. The pointer leads into the vector itself, so it holds only as long as that
    // vector is not changed.
    if (index >= 0 && size_t(index) < list.size())
        return &list[size_t(index)];
    qWarning() << "[APP]" << what << "the device list changed, no device at index" << index << ", nothing stored";
    return nullptr;
}
} // namespace

// ---- microphone ---------------------------------------------------------------

PopMenuMicList::PopMenuMicList(QWidget* parent)
    : PopMenuAudioDeviceList({tr("选择麦克风"), tr("音频设置"), kPickerAudioIcon, 39},
                             QStringLiteral("PopMenuMicListClass"), parent)
{
    setWindowTitle(tr("选择麦克风"));
    // The constructor builds no rows; they come with the first UpdateList, called directly or
    // through this signal. SaveCurrentMic emits the same signal, which is how a choice made here
    // or in another listener's window reaches the rows.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigHadRefreshMicDevices, this,
            &PopMenuMicList::UpdateList);
}

// Hands out the helper's own vector, not a copy, so a caller that keeps it across a refresh must
// copy it first, as UpdateList does.
const std::vector<RtcDeviceRecord>& PopMenuMicList::deviceList() const { return RtcHelper::instance()->m_vecMicDevices; }

bool PopMenuMicList::matchesStored(const PopMenuDeviceItem& item) const
{
    const CGlobal& settings = CGlobal::Instance();
    // With the id in the test, two microphones of the same name are still told apart.
    return item.text == settings.m_qstrMicName && item.deviceId == settings.GetAudioRealInputID();
}

void PopMenuMicList::SaveCurrentMic()
{
    const RtcDeviceRecord* entry = pickedEntry(RtcHelper::instance()->m_vecMicDevices, m_nCurSel, "SaveCurrentMic");
    if (!entry)
        return;
    CGlobal& settings = CGlobal::Instance();
    // Copied before the calls into the settings, because entry points into the helper's list and
    // would dangle if one of them led to a refresh.
    const std::string id = entry->id;
    settings.m_qstrMicName = QString::fromStdString(entry->name);
    settings.SaveLocalAudioInput();
    settings.SetAudioRealInputID(id);
    qInfo() << "SaveCurrentMic strMicName:" << settings.m_qstrMicName << ",m_nCurSelMic:" << m_nCurSel;
    // Emitted last: UpdateList answers it by comparing the rows with the stored name and id, and
    // would tick the former microphone if either were still the old one.
    emit QGlobalDataSignals::Instance().sigHadRefreshMicDevices();
}

// ---- speaker ------------------------------------------------------------------

PopMenuSpeakList::PopMenuSpeakList(QWidget* parent)
    : PopMenuAudioDeviceList({tr("选择扬声器"), tr("音频设置"), kPickerAudioIcon, 39},
                             QStringLiteral("PopMenuSpeakListClass"), parent)
{
    setWindowTitle(tr("选择扬声器"));
    // A refresh from elsewhere and the picker's own save both arrive here, so the rows have a
    // single way of being rebuilt.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigHadRefreshSpeakDevices, this,
            &PopMenuSpeakList::UpdateList);
}

const std::vector<RtcDeviceRecord>& PopMenuSpeakList::deviceList() const
{
    return RtcHelper::instance()->m_vecSpeakerDevices;
}

bool PopMenuSpeakList::matchesStored(const PopMenuDeviceItem& item) const
{
    return item.text == CGlobal::Instance().m_qstrSpeakerName;
}

void PopMenuSpeakList::SaveCurrentSpeaker()
{
    const RtcDeviceRecord* entry =
        pickedEntry(RtcHelper::instance()->m_vecSpeakerDevices, m_nCurSel, "SaveCurrentSpeaker");
    if (!entry)
        return;
    CGlobal& settings = CGlobal::Instance();
    const std::string id = entry->id;
    // The name is what matchesStored looks for, so it has to be set before the signal below goes
    // out.
    settings.m_qstrSpeakerName = QString::fromStdString(entry->name);
    settings.SaveLocalAudioOutput();
    settings.SetAudioRealOutputID(id);
    // UpdateList reads the settings and saves nothing, so answering this signal does not set off
    // another save.
    emit QGlobalDataSignals::Instance().sigHadRefreshSpeakDevices();
}

// ---- camera -------------------------------------------------------------------

PopMenuCameraList::PopMenuCameraList(QWidget* parent)
    : PopMenuDeviceList({tr("选择摄像头"), tr("视频设置"), kPickerVideoIcon, 38},
                        QStringLiteral("PopMenuCameraListClass"), parent)
{
    // Starts at the first camera instead of the base class's -1, in line with the fallback in
    // UpdateList.
    m_nCurSel = 0;
    setWindowTitle(tr("选择摄像头"));
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigHadRefreshCameraDevices, this,
            &PopMenuCameraList::UpdateList);
}

void PopMenuCameraList::UpdateList()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    // Unlike the audio pickers, this one has the helper refresh its list first; the copy must come
    // after it, or the rows would show the former cameras.
    rtc->RefreshCameraListInfo();
    const std::vector<RtcDeviceRecord> list = rtc->m_vecCameraDevices;
    buildRows(list);
    // Cameras are matched by id alone, so a changed display name does not lose the stored choice.
    const std::string stored = CGlobal::Instance().m_qstrSelectCameraID.toStdString();
    bool marked = false;
    for (auto& entry : m_mapRows)
        if (entry.second.deviceId == stored) {
            entry.second.checked = true;
            m_nCurSel = entry.second.index;
            marked = true;
        }
    // No camera chosen yet, or the chosen one gone: the media engine films
    // with the first (the built-in) camera, and that one is ticked. Nothing
    // is stored until the user picks.
    if (!marked && !m_mapRows.empty()) {
        // The map is ordered by index, so begin() is the row of the first camera in the list.
        m_mapRows.begin()->second.checked = true;
        m_nCurSel = m_mapRows.begin()->second.index;
    }
    update();
}

// UpdateList here does not set m_strCurDeviceId, so the index alone has to tell the current row.
bool PopMenuCameraList::isCurrent(const PopMenuDeviceItem& item) const { return item.index == m_nCurSel; }

void PopMenuCameraList::SaveCurrentVideo()
{
    qInfo() << "[APP]PopMenuCameraList::SaveCurrentVideo index:" << m_nCurSel;
    CZelRTCHelper* rtc = RtcHelper::instance();
    const RtcDeviceRecord* entry = pickedEntry(rtc->m_vecCameraDevices, m_nCurSel, "SaveCurrentVideo");
    if (!entry)
        return;
    // The id is copied before the restarts below, since entry would dangle if one of them
    // refreshed the camera list.
    const std::string id = entry->id;
    rtc->ReStartCameraIfNeeded(m_nCurSel);
    // Outside a meeting there is no active room, and only the helper's restart is asked for.
    if (MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog())
        room->ReStartCameraIfNeeded();
    CGlobal& settings = CGlobal::Instance();
    settings.m_qstrSelectCameraID = QString::fromStdString(id);
    settings.SaveLocalVideoSelectCamera();
    // The new id is stored by now, so the UpdateList that this sets off ticks the camera just
    // picked.
    emit QGlobalDataSignals::Instance().sigHadRefreshCameraDevices();
}
