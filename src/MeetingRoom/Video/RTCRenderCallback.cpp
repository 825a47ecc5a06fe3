/*
 * Routes each frame from the media library's render thread to the record that draws it. The frame
 * is counted, its user id and stream type become a tile key, and the hub looks up the record under
 * the frame lock. Frames without a record are dropped and counted apart.
 */
#include "MeetingRoom/Video/RTCRenderCallback.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Video/VideoFrameCheck.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QMutexLocker>

#include <string>

CRTCRenderCallback* CRTCRenderCallback::GetInstPtr()
{
    static CRTCRenderCallback* s_pInst = new CRTCRenderCallback;
    return s_pInst;
}

QMutex& CRTCRenderCallback::FrameLock()
{
    static QMutex s_mutex;
    return s_mutex;
}

void CRTCRenderCallback::OnRenderVideoFrame(const char* userId, TagZelCloudRTCVideoStreamType type,
                                            ZelCloudRTCVideoFrame* frame)
{
    // Never blocks on the user-interface thread and never calls back into the
    // library: the render thread waits.
    m_framesSeen.fetch_add(1, std::memory_order_relaxed);
    if (!QGlobalData::s_pInstance)
        return;
    QGlobalData& hub = *QGlobalData::s_pInstance;

    std::string strUserID = userId ? std::string(userId) : std::string();
    // Held to the end of the function, so the record found below cannot be deleted while it plays
    // the frame. It must be taken before m_mutexData.
    QMutexLocker frameLock(&FrameLock());
    if (strUserID.empty()) {
        const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
        if (local) {
            // Covers just the copying of the local id and is released before the lookup.
            QMutexLocker lock(&hub.m_mutexData);
            strUserID = local->GetUserID();
        }
    }
    const std::string strKey = type == ZelCloudRTCVideoStreamTypeSub ? ShareTileId::of(strUserID) : strUserID;
    CVideoCtrl* pVideoCtrl = hub.GetVideoCtrPtrByUserID(strKey);
    if (!pVideoCtrl) {
        // A user who left keeps sending until its callback is unhooked.
        if (VideoFrameCheck::logDrop(m_framesWithoutRecord))
            qInfo() << "OnRenderVideoFrame nullptr == pVideoCtrl, userID:" << strKey.c_str()
                    << ", stream_type:" << int(type);
        return;
    }
    pVideoCtrl->OnRenderVideoFrame(type, frame);
}
