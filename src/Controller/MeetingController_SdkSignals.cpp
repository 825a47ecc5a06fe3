// Reactions to the meeting library's Qt signals: meeting lock, annotation
// rights and rooms, check-in, meeting timer and invited chat contacts.
#include "MeetingController.h"
#include "Common/LogMask.h"
#include "Controller/RoomSignalJson.h"

#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/CheckInReminder.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Creates the signal object on first use. The new object is not kept here: the return value relies
// on its constructor having set s_pInst.
SDKSignal* sdkSignal()
{
    if (!SDKSignal::s_pInst)
        new SDKSignal;
    return SDKSignal::s_pInst;
}

// Gives an empty string when the user has no video tile, so callers need no null check, but their
// texts may then lack a name.
QString nickNameOf(const std::string& userId)
{
    CVideoCtrl* tile = QGlobalData::Instance().GetVideoCtrPtrByUserID(userId);
    return tile ? tile->GetNickName() : QString();
}

// Shows a box without blocking the caller. Pure notices pass a null callback and an empty cancel
// text.
void showPrompt(const QString& text, DlgLumoMsgBoxCallback callback, const QString& ok, const QString& cancel,
                const QString& title = QStringLiteral("提示"))
{
    DlgLumoMsgBox::ShowDlgNonblockTip(title, text, std::move(callback), true, ok, cancel);
}

} // namespace

// Must run once: a second call would connect every lambda again and each reaction would happen
// twice. The controller is the context of each connection, so they end with it, and a signal
// emitted on another thread is handled on the controller's thread.
void MeetingController::InitSDKSlotMap()
{
    connect(sdkSignal(), &SDKSignal::sigMeetingLock, this, [](bool bLock) {
        qInfo() << "sigMeetingLock， bLock:" << (bLock ? "true" : "false");
        QGlobalData::Instance().m_bMeetingLock = bLock;
    });

    connect(sdkSignal(), &SDKSignal::sigMeetingLockError, this, [this] {
        NorvaneAppManager* manager = QGlobalData::Instance().m_pAppManager;
        // Either delay goes through the event loop, so the box opens only after the signal's
        // emitter has control back. A missing manager counts as not being in a meeting.
        const int delayMs = manager && manager->m_bInMeeting ? 1 : 0;
        QTimer::singleShot(delayMs, this, [] {
            showPrompt(QStringLiteral("会议已被锁定，如需加入请联系会议主持人"), nullptr,
                       QStringLiteral("我知道了"), QString());
        });
    });

    connect(sdkSignal(), &SDKSignal::sigMeetingNotStartOrEnd, this, [](bool) {
        qInfo() << "sigMeetingNotStartOrEnd";
        // Without a logged-on user neither the public parameter nor the join type is touched.
        // slotCloseMeetingRoom puts the type back to 0 when the program goes on after a meeting.
        if (!CZelAccountHelper::GetInstance()->IsUserLogon())
            return;
        CZelSignalHelper::GetInstance()->SetPublicParam(2);
        CGlobal::Instance().m_iJoinUserType = 2;
        qInfo() << "[APP]set m_iJoinUserType:" << CGlobal::Instance().m_iJoinUserType;
    });

    connect(sdkSignal(), &SDKSignal::sigCommentNoRight, this, [] {
        showPrompt(QStringLiteral("您没有批注权限，如需批注请联系共享发起人"), nullptr, QStringLiteral("我知道了"),
                   QString());
    });

    // Starts and ends of the local share, for the answers acted on later.
    const auto shareTurns = std::make_shared<uint64_t>(0);
    // The counter is shared by both lambdas and so outlives this function. Only equality matters:
    // an answer that came at 3 is dropped if the share has ended meanwhile and the counter stands
    // at 4.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigLocalShareStatusChange, this,
            [shareTurns] { ++*shareTurns; });
    connect(sdkSignal(), &SDKSignal::sigCommentsCreateRoom, this, [this, shareTurns](const QString& json) {
        qInfo() << "[APP]sigCommentsCreateRoom qstrJson:" << LogMask::maskText(json);
        // The layer opens on the share the answer came for: one ended (or
        // another begun, or the room left) before the delay passed gets none.
        const QPointer<MeetingRoomDialog> roomThen(m_pMeetingRoomDialog);
        const uint64_t turnsThen = *shareTurns;
        // Zero here means that no sharer was known when the answer came.
        const auto sharerThen = CZelSignalHelper::GetInstance()->GetCurrentShareSource().customer_id;
        QTimer::singleShot(s_iCommentsRoomDelayMs, this, [this, roomThen, turnsThen, sharerThen, shareTurns] {
            const bool localShare = QGlobalData::Instance().IsSelfShare();
            MeetingRoomDialog* room = m_pMeetingRoomDialog;
            if (!room)
                return;
            const CCustomerInfo sharer = CZelSignalHelper::GetInstance()->GetCurrentShareSource();
            // Catches a change of remote sharer, which is compared by customer id. With 7 then and
            // 9 now the sharer is gone; with 0 then there is nothing to compare and the layer may
            // open. A local share is left to the counter.
            const bool sharerGone = !localShare && sharerThen != 0 && sharer.customer_id != sharerThen;
            // roomThen turns null when its room is destroyed, so a new room never matches it, not
            // even at the same address. An answer that came without a room is dropped here too.
            if (room != roomThen || *shareTurns != turnsThen || sharerGone) {
                qInfo() << "[APP]sigCommentsCreateRoom: the share it came for ended, no layer";
                return;
            }
            const std::string userId = CZelAccountHelper::GetInstance()->GetMeetingUserId(sharer);
            const QString qstrUserID = QString::fromStdString(userId);
            const QString userName = nickNameOf(userId);
            MeetingRoomShareManager* share = MeetingRoomShareManager::GetInstance();
            const bool sameUser = share->IsOhterShareUserID(userId);
            const int shareType = share->GetOtherShareType();
            DlgWhiteBoard* layer = localShare ? DlgWhiteBoard::GetAnnonateInstLocalSharePtr()
                                              : DlgWhiteBoard::GetAnnonateInstOtherSharePtr();
            // A layer already open for the same sharer is kept if the whiteboard room code is
            // unchanged. With another code it is hidden first and then shown again below; in all
            // other cases it is shown directly.
            if (layer && sameUser && (shareType == 2 || shareType == 5)) {
                qInfo() << "same userID, qstrUserID:" << qstrUserID << ", iShareType:" << shareType;
                if (share->IsTheSmaeWBRoomeCode())
                    return;
                room->share_HideLumoWhiteBoard();
            }
            room->share_ShowLumoWhiteBoard(qstrUserID, userName, localShare, true);
        });
    });

    connect(sdkSignal(), &SDKSignal::sigCommentModiyRight, this,
            [](const QString& json, const QString& userId, bool notify) {
                qInfo() << "[APP]sigCommentModiyRight qstrJson:" << LogMask::maskText(json);
                RoomSignalJson::AnnotateRight right;
                // On unreadable JSON the rights held so far stay in force and nobody is notified.
                if (!RoomSignalJson::readAnnotateRight(json, right)) {
                    qWarning() << "[APP]sigCommentModiyRight parse json error";
                    return;
                }
                const bool toDesktop = ShareManager::GetInstance()->IsShareSameToDesktop();
                const int editControl = right.editControl;
                const int editorName = right.editorName;
                const int boardEdit = right.boardEdit;
                QGlobalData& hub = QGlobalData::Instance();
                // Compared before the new value is stored below, or no change would ever be seen.
                // With 2 stored, another 2 gives no toast, while a 1 gives the "关闭了" text; any
                // value but 2 counts as switched off.
                if (notify && editControl != hub.m_iEditControl) {
                    const QString text = (editControl == 2 ? MeetingController::tr("%1开启了互动批注权限")
                                                           : MeetingController::tr("%1关闭了互动批注权限"))
                                             .arg(nickNameOf(userId.toStdString()));
                    // Only the toast is held back here; the new rights are stored and announced in
                    // either case.
                    if (!toDesktop)
                        Toast::showTipMeetingRoom(text, nullptr, nullptr, QString(), 3000, true);
                }
                // Stored before the signal goes out, so receivers that read the hub see the same
                // values as the signal's arguments.
                hub.m_iEditControl = editControl;
                hub.m_iEditorName = editorName;
                hub.m_iEnBoardEdit = boardEdit;
                emit hub.sigUpdateAnnonateRight(editControl, editorName, boardEdit);
            });

    connect(sdkSignal(), &SDKSignal::sigLanuchSignInBroadcast, this, [](const QString& json) {
        qInfo() << "[APP]sigLanuchSignInBroadcast:" << LogMask::maskText(json);
        RoomSignalJson::SignIn signIn;
        if (!RoomSignalJson::readSignIn(json, signIn)) {
            qWarning() << "[APP]sigLanuchSignInBroadcast parse json error";
            return;
        }
        QGlobalData& hub = QGlobalData::Instance();
        // Each field is optional: one that the message lacks keeps its earlier value in the hub.
        if (signIn.creator)
            hub.m_strAStartSignInUserID = *signIn.creator;
        if (signIn.shortUrl)
            hub.m_qstrSignShortUrl = *signIn.shortUrl;
        if (signIn.code)
            hub.m_strASignCode = *signIn.code;
        if (signIn.startTime)
            hub.m_i64SignStartTime = *signIn.startTime;
        if (signIn.signedIn)
            hub.m_bSignedIn = *signIn.signedIn;
        hub.m_bStartCheckIn = false;
        emit hub.sigSigninStatusChange();

        // The user who started the check-in, and one who has already signed in, get no reminder.
        // The test comes after the fields above are stored, so it sees this message's values.
        if (hub.IsLocalStartSignIn() || hub.m_bSignedIn)
            return;
        CheckInReminder::show();
    });

    // The record of an ended check-in is this receiver's: the controller
    // outlives every room, so it is released also when no check-in dialog
    // exists; the dialog, when there is one, hears who ended it.
    connect(sdkSignal(), &SDKSignal::sigFinishSignInBroadcast, this, [](void* pRecord) {
        // Whoever ended it, and whether or not the room knows them.
        CheckInReminder::close();
        // Holds a copy of the customer, because the record is released before the dialog is told.
        // It stays empty when the signal brings no record.
        std::optional<CCustomerInfo> finisher;
        if (pRecord) {
            auto* record = static_cast<stMsgContent*>(pRecord);
            finisher = record->customer;
            ZelReleaseMsgContent(record);
        }
        MeetingRoomCheckInDialog* dialog = MeetingRoomCheckInDialog::s_pInst;
        if (!dialog) {
            qInfo() << "[APP]sigFinishSignInBroadcast without a check-in dialog: record released";
            return;
        }
        // The pointer leads into the local copy and is valid only during this call; it is null
        // when nobody is known to have ended the check-in.
        dialog->onFinishBroadcast(finisher ? &*finisher : nullptr);
    });

    connect(sdkSignal(), &SDKSignal::sigTimeStart, this, [](const QString& param) {
        qInfo() << "[APP]sigTimeStart, qstrParam:" << param;
        RoomSignalJson::TimeStart start;
        if (!RoomSignalJson::readTimeStart(param, start)) {
            qWarning() << "[APP]sigTimeStart parse json error";
            return;
        }
        QGlobalData& hub = QGlobalData::Instance();
        // The start is the local tick count at the moment the message is handled, so elapsed time
        // has to be measured against the same clock.
        if (start.timingStart)
            hub.m_i64TimingStart = CGlobal::Instance().GetTickCount();
        // Without a countdown in the message the old value stays, which is -1 after a sigTimeStop.
        if (start.countdown)
            hub.m_iCountdown = *start.countdown;
        hub.m_bTimingRunning = true;
        emit hub.sigMeetingTimeStart();
    });

    connect(sdkSignal(), &SDKSignal::sigTimeStop, this, [] {
        qInfo() << "[APP]sigTimeStop";
        QGlobalData& hub = QGlobalData::Instance();
        // Back to the idle state, with -1 for no countdown, before the signal is sent, so
        // receivers find the timer already stopped.
        hub.m_iCountdown = -1;
        hub.m_i64TimingStart = 0;
        hub.m_bTimingRunning = false;
        emit hub.sigMeetingTimeStop();
    });

    connect(sdkSignal(), &SDKSignal::sigZelChatUnJoinUserList, this, [this](const QString& json) {
        // The text is captured by value, since the signal's argument may be gone after 200 ms.
        // With the controller as context, the parse is dropped if the controller goes first.
        QTimer::singleShot(200, this, [json] {
            qInfo() << "[APP]sigZelChatUnJoinUserList," << json.size();
            QGlobalData::Instance().parseZelChatUnJoinList(json);
        });
    });
}
