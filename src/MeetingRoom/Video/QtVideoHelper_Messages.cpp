// What the screen module reports through its message callback, the share
// watermark it lays over shown shares, and the speakers it marks.
#include "MeetingRoom/Video/QtVideoHelper.h"

#include "Common/AppWindows.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"
#include "QGlobalData.h"
#include "ZelChatUnJoinPerson.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

namespace {

// The record the module names, null for none or one the hub no longer
// holds: the module's messages are queued, and the tile may be gone by then.
CVideoCtrl* validRecord(unsigned long ulRecord)
{
    // The number is only a candidate pointer: it goes to the hub for the check and is not
    // dereferenced here, since the record may already be deleted. Callers use the returned
    // pointer, not the raw number.
    auto* record = reinterpret_cast<CVideoCtrl*>(ulRecord);
    if (!QGlobalData::Instance().IsLiveVideoCtrl(record)) {
        if (record)
            qInfo() << "[APP]ZELScreenMsg_Callback for a tile that is gone";
        return nullptr;
    }
    return record;
}

// The extended screen shows this tile's stream, so it stays subscribed.
bool shownOnExtendedScreen(const CVideoCtrl* record) { return AppWindows::isExtendedScreenStream(record); }

// An empty text turns the watermark off, so both callers pass an empty QString for "off" instead
// of using a separate call. The UTF-8 buffer is a temporary that lives until the end of the call
// statement.
void setWatermarkText(const QString& qstrText)
{
    const CGlobal& settings = CGlobal::Instance();
    ZELScreen_SetShareWatermark(settings.m_hScreenModule, qstrText.toUtf8().constData(), settings.m_iNetType == 2);
}

QString localName()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetNickName() : QString();
}

} // namespace

// Messages about one tile pass ulRecord through validRecord first, and a stale one is dropped
// there. Mode and share messages read ulKind instead. Unknown messages are ignored, and the result
// is true in either case.
bool QtVideoHelper::ZELScreenMsg_Callback(unsigned int uMsg, unsigned long ulKind, unsigned long ulRecord)
{
    QGlobalData& hub = QGlobalData::Instance();
    switch (uMsg) {
    case ZELSCREEN_MSG_QUALITY_HIGH:
    case ZELSCREEN_MSG_QUALITY_LOW:
    case ZELSCREEN_MSG_QUALITY_LOWEST:
        // The stream type is the message's distance from ZELSCREEN_MSG_QUALITY_HIGH, so HIGH gives
        // 0. The order of the message values therefore has to match the order of the library's
        // stream types.
        if (CVideoCtrl* record = validRecord(ulRecord))
            RtcHelper::instance()->SetRemoteVideoStreamType(record->GetUserID(),
                                                            int(uMsg) - int(ZELSCREEN_MSG_QUALITY_HIGH));
        break;
    case ZELSCREEN_MSG_MODE: {
        // Kinds 5 and 6 keep their number and kind 7 becomes mode 9. Every other kind becomes 0,
        // which emits nothing.
        const int iMode = ulKind == 5 ? 5 : ulKind == 6 ? 6 : ulKind == 7 ? 9 : 0;
        if (iMode)
            emit hub.ScreenMod_NotifyCurMode(iMode, nullptr);
        break;
    }
    case ZELSCREEN_MSG_REFUSED_SHARE:
        if (CGlobal::Instance().IsOtherShareScreen())
            roomToast(QStringLiteral("当前模式下不支持切换视图布局"));
        break;
    case ZELSCREEN_MSG_REFUSED_LOCKED:
        roomToast(QCoreApplication::translate("QtVideoHelper", "正在锁定看TA，不允许切换布局"));
        break;
    case ZELSCREEN_MSG_REFUSED_ALLLOOK:
        roomToast(QCoreApplication::translate("QtVideoHelper", "正在全员看TA，不允许切换布局"));
        break;
    case ZELSCREEN_MSG_TILE_HIDDEN:
        if (CVideoCtrl* record = validRecord(ulRecord)) {
            // The local tile has no remote stream to mute, and a stream still shown on the
            // extended screen must keep running. In both cases the break also leaves
            // m_bVideoSubscribed as it was.
            if (record->m_bIsSelf || shownOnExtendedScreen(record))
                break;
            RtcHelper::instance()->MuteRemoteVideoStream(record->GetUserID(), true);
            // Kept set: a later identity change must not unmute the hidden tile.
            record->m_bVideoSubscribed = true;
        }
        break;
    case ZELSCREEN_MSG_TILE_SHOWN:
        if (CVideoCtrl* record = validRecord(ulRecord)) {
            if (record->m_bIsSelf)
                break;
            RtcHelper::instance()->MuteRemoteVideoStream(record->GetUserID(), false);
            record->m_bVideoSubscribed = true;
        }
        break;
    case ZELSCREEN_MSG_INVITE_AGAIN:
        if (CVideoCtrl* record = validRecord(ulRecord)) {
            // A placeholder id such as "unjoined_abc" yields "abc", the key of the hub's list of
            // unjoined contacts; an id without the leading mark is looked up unchanged.
            const std::string strOpenID = UnjoinedTileId::openIdOf(record->GetUserID());
            tagZelChatUnJoinPerson* person = hub.GetUnJoinPerson(QString::fromStdString(strOpenID));
            if (!person) {
                qInfo() << "[APP]invite again: the contact is no longer listed";
                break;
            }
            CZelSignalHelper::GetInstance()->ZelchatInviteJoin(hub.GetInviteJsString(person, true));
        }
        break;
    case ZELSCREEN_MSG_SHARE_MOVED: {
        ShareManager* share = ShareManager::GetInstance();
        // Stored before the signal goes out, so that directly connected receivers read the new
        // state. It is also stored when nobody else shares, and then no signal follows.
        share->m_bShareWgtShown = ulKind != 0;
        if (share->IsOtherShare())
            emit hub.sigScreenMod_SharePosChanged();
        break;
    }
    case ZELSCREEN_MSG_SCREENSHOT_BLOCKED:
        emit hub.sigForbiddenScrShot();
        break;
    default:
        break;
    }
    return true;
}

QString QtVideoHelper::GetShareWatermark(const QString& qstrName)
{
    const CGlobal& settings = CGlobal::Instance();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const QString qstrMail = QString::fromStdString(account->GetUserMail());
    if (settings.m_iNetType == 2) {
        // The part before the '@' names the viewer: "li@host" gives "li". Without an '@' (-1), or
        // with one in first place (0), the display name is used.
        const int iAt = qstrMail.indexOf(QLatin1Char('@'));
        const QString qstrViewer = iAt > 0 ? qstrMail.left(iAt) : qstrName;
        // The three values go in with one arg call, so a "%2" inside a viewer's name is not taken
        // for a placeholder.
        return QStringLiteral("%1 %2 QVRT %3")
            .arg(qstrViewer, QString::fromStdString(CZelSignalHelper::GetInstance()->GetCustomerIp()),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")));
    }
    if (!account->IsUserLogon())
        return qstrName;
    if (account->GetSessionCloudType(1) == 2) {
        if (settings.m_iNetType == 1)
            return qstrName;
        return QString::fromStdString(account->GetNickName()) + QLatin1Char('-') + qstrMail;
    }
    QString qstrPhone = QString::fromStdString(account->GetUserPhone());
    // Masks the fourth to seventh characters: "12345678901" becomes "123****8901". The minimum of
    // 8 leaves at least one character readable after the mask.
    if (qstrPhone.size() >= 8)
        qstrPhone.replace(3, 4, QStringLiteral("****"));
    return qstrPhone.isEmpty() ? qstrName : qstrName + QLatin1Char('-') + qstrPhone;
}

void QtVideoHelper::SetShareWatermark(bool bOn)
{
    setWatermarkText(bOn ? GetShareWatermark(localName()) : QString());
}

void QtVideoHelper::TestUpdateShareWatermark(const std::string&, const QString& qstrName)
{
    const CGlobal& settings = CGlobal::Instance();
    if (!settings.IsOtherShare())
        return;
    // Uses the name passed in, not the one in the local record, so the text does not depend on
    // whether the record was already updated.
    setWatermarkText(settings.GetShareWatermark() ? GetShareWatermark(qstrName) : QString());
}
