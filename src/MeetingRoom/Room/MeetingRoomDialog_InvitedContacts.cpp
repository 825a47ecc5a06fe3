// Chat contacts called into the meeting: the library's invitation signals go
// to the hub's list, and the room keeps one placeholder tile per contact who
// has not joined.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ZelChatUnJoinPerson.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPushButton>

#include <memory>

namespace {
constexpr int kRoleAttendee = 3;
constexpr int kIdentity = 1;
// Marks a contact who has not joined and so has no join time. The record and the screen module are
// both given this value.
constexpr qint64 kPlaceholderJoinTime = -1;
constexpr int kPlaceholderFlag = 1;
} // namespace

// Routes seven chat invitation signals to the hub's parsers through one helper. Call it once per
// dialog: a second call would connect the lambdas again, and every signal would then be parsed
// twice.
void MeetingRoomDialog::InitZelChatSlotMap()
{
    SDKSignal* sdk = SDKSignal::Get();
    QGlobalData* hub = &QGlobalData::Instance();
    // The JSON may name people: only the signal's name is logged here.
    const auto relay = [this, sdk, hub](void (SDKSignal::*signal)(QString), const char* what,
                                        bool (QGlobalData::*parse)(const QString&)) {
        // With this dialog as context the connection ends when the dialog is destroyed. The parser
        // and the text are captured by value, since relay's parameters are gone by the time a
        // signal fires.
        connect(sdk, signal, this, [hub, what, parse](const QString& qstrJson) {
            qInfo() << what;
            (hub->*parse)(qstrJson);
        });
    };
    relay(&SDKSignal::sigZelChatInviteJoinBroadcast, "[APP]sigZelChatInviteJoinBroadcast,",
          &QGlobalData::parseZelChatInviteJoinBroadcast);
    relay(&SDKSignal::sigZelChatInViteJoinRep, "[APP]sigZelChatInViteJoinRep,", &QGlobalData::parseZelChatInviteJoinResp);
    relay(&SDKSignal::sigZelChatJoined, "[APP]sigZelChatJoined,", &QGlobalData::parseZelChatJoined);
    relay(&SDKSignal::sigZelChatCallTimeout, "[APP]sigZelChatCallTimeout,", &QGlobalData::parseZelChatCallTimeout);
    relay(&SDKSignal::sigZelChatCallCancel, "[APP]sigZelChatCallCancel,", &QGlobalData::parseZelChatCallCancel);
    relay(&SDKSignal::sigZelChatCallReject, "[APP]sigZelChatCallReject,", &QGlobalData::parseZelChatCallReject);
    relay(&SDKSignal::sigZelChatDelUnjoin, "[APP]sigZelChatDelUnjoin,", &QGlobalData::parseZelChatDelUnJoined);
}

// Brings the tiles in line with the hub's list of invited contacts. A contact who already has a
// tile is updated in place, and the rest get a placeholder, so the method can run again after each
// change of the list.
void MeetingRoomDialog::HandleZelChatUnJoinPeson()
{
    QGlobalData& hub = QGlobalData::Instance();
    // A copy: adding a tile must not change the list being walked.
    const QList<tagZelChatUnJoinPerson*> contacts = hub.m_vecZelChatUnJoin;
    for (tagZelChatUnJoinPerson* person : contacts) {
        if (!person)
            continue;
        qInfo() << "[APP]HandleZelChatUnJoinPeson strOpenID:" << person->qstrOpenID
                << ",userName:" << person->qstrName << ",iStatus:" << person->iStatus;
        const std::string strOpenId = person->qstrOpenID.toStdString();
        // The map key is derived from the open id. The lookup, the record and the screen module
        // must all use this same id, or a later call would not find the tile.
        const std::string strUserId = UnjoinedTileId::of(strOpenId);
        // Fetched anew for each contact, so tiles added earlier in this walk are seen too; a
        // contact listed twice is updated the second time.
        const std::map<std::string, CVideoCtrl*> tiles = hub.GetUserVideoMap();
        const auto found = tiles.find(strUserId);
        if (found != tiles.end() && found->second) {
            // Name and status come fresh from the list, while the head image is the one the
            // existing record already holds.
            QtVideoHelper::SetUnjoinedPersonInfo(strUserId, person->qstrName, person->iStatus,
                                                 found->second->GetHeadImgBig());
            qInfo() << "[APP]HandleZelChatUnJoinPeson person already exist openID:"
                    << QString::fromStdString(strUserId);
            continue;
        }

        auto tile = std::make_unique<CVideoCtrl>();
        tile->SetUserId(strUserId);
        tile->SetNickName(person->qstrName);
        tile->SetRole(kRoleAttendee);
        tile->m_bIsSelf = false;
        tile->m_llJoinTime = kPlaceholderJoinTime;
        tile->m_iFaceColor = kPlaceholderFlag;
        tile->m_iStatus = person->iStatus;
        // The big image decides for both sizes. Without it both defaults are used, even if the
        // contact has a small image.
        const bool bOwnHead = !person->imgHeadBig.isNull();
        QImage big = bOwnHead ? person->imgHeadBig : hub.defaultHeadBig();
        QImage small = bOwnHead ? person->imgHeadSmall : hub.defaultHeadSmall();
        tile->SetHeadImgBig(big);
        tile->SetHeadImgSmall(small);
        tile->m_strOpenID = strOpenId;

        // Value-initialised, so the fields not filled in below do not hold stray values.
        FullCustomerInfo info{};
        info.nick_name = person->qstrName.toStdString();
        info.identity = kIdentity;
        info.role = kRoleAttendee;
        tile->SetFullCustomerInfo(info);
        tile->SetIdentity(kIdentity);

        CVideoCtrl* pTile = tile.get();
        if (!hub.AddVideoCtrl(strUserId, pTile)) {
            // Refused by the hub (not a chat meeting): the record is not kept.
            qInfo() << "[APP]HandleZelChatUnJoinPeson placeholder not added, openID:" << person->qstrOpenID;
            continue;
        }
        // The hub has accepted the record and keeps it from here. Until this point the unique_ptr
        // owns it, so that a refusal above frees it.
        tile.release();
        // The contact and the screen module get the pointer only after the hub has taken the
        // record; earlier, a refusal would leave them pointing at a freed one.
        person->pVideoCtrl = pTile;
        QtVideoHelper::AddOnePerson(strUserId, strOpenId, person->qstrName.toStdString(), kPlaceholderJoinTime,
                                    kPlaceholderFlag, pTile, person->iStatus);
        QtVideoHelper::SetPersonHeadImg(strUserId, pTile->GetHeadImgBig());
    }

    // Runs once after the walk, also when no tile was added. Title, tab and toolbar all take the
    // hub's count: 5 attendees read "全部(5人)".
    const QString qstrAll = tr("全部(%1人)").arg(hub.GetAttendeeNum());
    ui->widgetAttendee->setTitle(qstrAll);
    ui->pushButtonAllAttendee->setText(qstrAll);
    ui->toolbarWidget->showPersonNum(hub.GetAttendeeNum());
}
