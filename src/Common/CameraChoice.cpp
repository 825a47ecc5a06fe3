/*
 * Lists the media helper's cameras in a combo box, turns a row back into a camera id and saves the
 * user's pick in the global settings. Box rows and m_vecCameraDevices run in the same order, so a
 * row number fits the list as it stood at the last fill(); the id is what finds a camera again
 * after a refresh.
 */
#include "Common/CameraChoice.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "ZelMeetingDLL.h"

#include <QComboBox>
#include <QDebug>
#include <QSignalBlocker>

void CameraChoice::fill(QComboBox* box)
{
    // Clearing and refilling changes the current index; unblocked, that would reach a connected
    // slot as if the user had chosen.
    const QSignalBlocker block(box);
    box->clear();
    CZelRTCHelper* rtc = RtcHelper::instance();
    rtc->RefreshCameraListInfo();
    const std::vector<RtcDeviceRecord> cameras = rtc->m_vecCameraDevices;
    const std::string stored = CGlobal::Instance().m_qstrSelectCameraID.toStdString();
    int iStored = -1;
    m_iChosen = -1;
    for (size_t i = 0; i < cameras.size(); ++i) {
        box->addItem(QString::fromStdString(cameras[i].name));
        // By place, not by name: two cameras may share a name.
        if (iStored < 0 && cameras[i].id == stored)
            iStored = int(i);
        // The first match wins; before any choose() the id is empty and the index stays -1.
        if (m_iChosen < 0 && !m_strChosenId.empty() && cameras[i].id == m_strChosenId)
            m_iChosen = int(i);
    }
    if (iStored >= 0)
        box->setCurrentIndex(iStored);
}

std::optional<std::string> CameraChoice::cameraAt(int index, const char* who)
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (index < 0 || rtc->m_vecCameraDevices.empty())
        return std::nullopt;
    if (size_t(index) >= rtc->m_vecCameraDevices.size()) {
        qWarning() << "[APP]" << who << ": the camera list changed, no camera at" << index;
        return std::nullopt;
    }
    return rtc->m_vecCameraDevices[size_t(index)].id;
}

void CameraChoice::choose(int index, const std::string& id)
{
    m_iChosen = index;
    m_strChosenId = id;
    CGlobal& settings = CGlobal::Instance();
    settings.m_qstrSelectCameraID = QString::fromStdString(id);
    settings.SaveLocalVideoSelectCamera();
}
