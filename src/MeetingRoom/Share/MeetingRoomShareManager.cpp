#include "MeetingRoom/Share/MeetingRoomShareManager.h"

#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "ShareManager.h"

#include <QDebug>

MeetingRoomShareManager* MeetingRoomShareManager::GetInstance()
{
    static MeetingRoomShareManager* s_inst = new MeetingRoomShareManager;
    return s_inst;
}

void MeetingRoomShareManager::SetOtherShare(const std::string& userId, int type)
{
    m_strOtherShareUserID = userId;
    m_iOtherShareType = type;
}

bool MeetingRoomShareManager::IsOhterShareUserID(const std::string& userId) const
{
    return !m_strOtherShareUserID.empty() && userId == m_strOtherShareUserID;
}

void MeetingRoomShareManager::SetCurrentRoomCodes(const QString& boardCode, const QString& commentCode)
{
    m_qstrBoardCode = boardCode;
    m_qstrCommentCode = commentCode;
}

bool MeetingRoomShareManager::IsTheSmaeWBRoomeCode(bool bBoardShare) const
{
    if (m_qstrRememberedWBCode.isEmpty())
        return false;
    return m_qstrRememberedWBCode == (bBoardShare ? m_qstrBoardCode : m_qstrCommentCode);
}

void MeetingRoomShareManager::ResetData()
{
    m_strOtherShareUserID.clear();
    m_iOtherShareType = 0;
    m_qstrRememberedWBCode.clear();
}

void MeetingRoomShareManager::UpdateAnnonatePosForExtScreen()
{
    // The annotation layer comes with the whiteboard; nothing to move yet.
}

bool MeetingRoomShareManager::IsLocalShareBoard() const { return ShareManager::GetInstance()->IsShareWhiteboard(); }

void MeetingRoomShareManager::ShowLumoWB(bool bLocalShare, const QString& qstrName, const QString& qstrUserId)
{
    ++m_iBoardsShown;
    qInfo() << "[APP]MeetingRoomShareManager::ShowLumoWB" << bLocalShare << qstrName << qstrUserId;
}

void MeetingRoomShareManager::ShowLumoAnnonate(bool bLocalShare, const QString& qstrUserId, const QString& qstrName,
                                               QWidget* pParent)
{
    // The layer itself comes with the whiteboard kit.
    ++m_iAnnotationsShown;
    qInfo() << "[APP]MeetingRoomShareManager::ShowLumoAnnonate" << bLocalShare << qstrName << qstrUserId
            << (pParent != nullptr);
}

void MeetingRoomShareManager::HideLumoWBAndAnnonate()
{
    qInfo() << "[APP]MeetingRoomShareManager::HideLumoWBAndAnnonate";
    // The layers are the room's children until the whiteboard area owns them.
    for (DlgWhiteBoard* wb : {DlgWhiteBoard::GetAnnonateInstLocalSharePtr(), DlgWhiteBoard::GetAnnonateInstOtherSharePtr(),
                              DlgWhiteBoard::GetWBInstPtr()})
        if (wb)
            wb->hide();
    m_iBoardsShown = 0;
    m_iAnnotationsShown = 0;
}
