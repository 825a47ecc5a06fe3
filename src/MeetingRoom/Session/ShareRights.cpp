/*
 * Answers every question live: each call goes to the signalling, account, RTC or global-data
 * singleton again and nothing is cached. currentSharerName takes three steps, from the share
 * source to its meeting user ID to the display name.
 */
#include "MeetingRoom/Session/ShareRights.h"

#include "Common/RtcHelper.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

bool ShareRights::sharesDirectly() const
{
    return CZelSignalHelper::GetInstance()->IsShareScreenDirectly();
}

bool ShareRights::inGroupDiscussion() const
{
    return CZelSignalHelper::GetInstance()->IsInGroupDiscussion();
}

bool ShareRights::screenCapturePermitted() const
{
    return RtcHelper::instance()->CheckScreenRecordPermission();
}

QString ShareRights::currentSharerName() const
{
    const CCustomerInfo source = CZelSignalHelper::GetInstance()->GetCurrentShareSource();
    const std::string strUserID = CZelAccountHelper::GetInstance()->GetMeetingUserId(source);
    return QGlobalData::Instance().GetUserNameByUserID(QString::fromStdString(strUserID));
}
