/*
 * Tracks which share is running, the local user's or another attendee's, and opens and closes the
 * tile and windows that belong to it. Another attendee's stream share is announced twice, by
 * signalling and by the RTC stream, in either order; HandleOtherOpenShare joins the two. A
 * DlgWhiteBoard board or annotation layer needs the kit's semaphore: while that is taken the
 * request only sets m_bWaitWBAnnoSem, and the next destroy notice repeats it after a short delay.
 * ShareManager, CGlobal and the signal helper hold copies of the share state, which change along
 * with the fields here.
 */
#include "MeetingRoom/Share/MeetingRoomShareManager.h"

#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/DlgShareOtherTipBar.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardV1.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QSemaphore>
#include <QTimer>

namespace {

constexpr int kShareToastMs = 3000;

const char* shareFlag(bool b) { return b ? "true" : "false"; }

// The local share code of a share type the picker confirms.
int localShareCodeOf(int iShareType, int iUnchanged)
{
    // Each listed type maps to itself plus one, so type 1 becomes code 2 and type 7 code 8. Types
    // 4 and 6 are not listed and keep the code the caller passed in.
    switch (iShareType) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 5: return 6;
    case 7: return 8;
    default: return iUnchanged;
    }
}

// Looked up on every use and null while no meeting room is open, so callers check it.
MeetingRoomDialog* shareRoom() { return MeetingController::Instance()->GetActiveMeetingDialog(); }

QWidget* shareRoomToolbar()
{
    MeetingRoomDialog* room = shareRoom();
    return room ? room->GetRoomToolbarPtr() : nullptr;
}

bool shareKitBusy()
{
    // InitWBSem has to run first, since s_pSem is dereferenced right after. available() only looks
    // at the semaphore and takes nothing.
    DlgWhiteBoard::InitWBSem();
    return DlgWhiteBoard::s_pSem->available() <= 0;
}

void shareBoardKitToast()
{
    Toast::showTipMeetingRoom(MeetingRoomShareManager::tr("当前环境不支持非自研版本白板"), nullptr, nullptr, QString(),
                              kShareToastMs, true);
}

// The kit windows a destroy notice may name, and how each is released.
struct ShareKitWindow {
    // Functions and not stored pointers: a slot can be emptied or filled again at any time, so it
    // is read at the moment of comparison.
    QWidget* (*current)();
    void (*release)();
};
// The lambdas capture nothing, so they convert to plain function pointers, and they turn the two
// window classes into the common QWidget pointer.
const ShareKitWindow kShareKitWindows[] = {
    {[]() -> QWidget* { return DlgWhiteBoard::GetWBInstPtr(); }, &DlgWhiteBoard::Release},
    {[]() -> QWidget* { return DlgWhiteBoard::GetAnnonateInstLocalSharePtr(); },
     &DlgWhiteBoard::ReleaseAnnonateInstLocalShare},
    {[]() -> QWidget* { return DlgWhiteBoard::GetAnnonateInstOtherSharePtr(); },
     &DlgWhiteBoard::ReleaseAnnonateInstOtherShare},
    {[]() -> QWidget* { return DlgWhiteBoardV1::GetWBInstPtr(); }, &DlgWhiteBoardV1::Release},
};

std::string shareUserOf(const CCustomerInfo& customer)
{
    return CZelAccountHelper::GetInstance()->GetMeetingUserId(customer);
}

} // namespace

// Time between a destroy notice and the retry of a waiting board or annotation layer. It is not a
// constant, so it can be changed at run time.
int MeetingRoomShareManager::s_iKitRetryDelayMs = 50;

MeetingRoomShareManager* MeetingRoomShareManager::GetInstance()
{
    // Never deleted, so the connections made in the constructor last until the process ends.
    static MeetingRoomShareManager* s_inst = new MeetingRoomShareManager;
    return s_inst;
}

MeetingRoomShareManager::MeetingRoomShareManager() : QObject(nullptr)
{
    QGlobalData& hub = QGlobalData::Instance();
    // Until the first GetInstance call nothing is connected, and the hub's signals pass unheard.
    connect(&hub, &QGlobalData::sigShareSelectConfirm, this, &MeetingRoomShareManager::onShareSelectConfirm);
    connect(&hub, &QGlobalData::sigLocalShareStatusChange, this, &MeetingRoomShareManager::onLocalShareStatusChange);
    connect(&hub, &QGlobalData::sigWBDestroy, this, &MeetingRoomShareManager::onWBDestroy);
}

bool MeetingRoomShareManager::IsOhterShareUserID(const std::string& userId) const
{
    // While nobody else shares, the stored id is empty and an empty userId matches it. Callers
    // that may hold an empty id test for that themselves, as HandleOtherOpenShare does.
    return QString::fromStdString(userId) == m_qstrOtherShareUserID;
}

bool MeetingRoomShareManager::IsOtherShareCanAnnonate() const
{
    // Only the two screen kinds qualify; another attendee's window share or whiteboard does not.
    return m_iOtherShareType == ShownScreen || m_iOtherShareType == ShownScreenAudio;
}

bool MeetingRoomShareManager::IsLocalShareCanAnnonate() const
{
    // These two codes answer at once. For any other code ShareManager decides by whether the share
    // shows a whole display.
    if (m_iLocalShareType == 2 || m_iLocalShareType == 5)
        return true;
    return ShareManager::GetInstance()->IsShareSameToDesktop();
}

void MeetingRoomShareManager::ResetData()
{
    // Only fields of this object are reset. Open windows stay open until HideLumoWBAndAnnonate
    // closes them.
    m_qstrOtherShareUserID.clear();
    m_iOtherShareType = ShownNone;
    m_iLocalShareType = 0;
    m_pAnnonateParent = nullptr;
    m_bKickOtherShare = false;
    m_bOtherShareRTCFirst = false;
    m_bWaitWBAnnoSem = false;
}

bool MeetingRoomShareManager::IsTheSmaeWBRoomeCode() const
{
    // Without this test an empty stored code would match an empty code of the signal helper.
    if (m_strRoomCode.empty())
        return false;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // A whiteboard of either side is compared by the board code. In every other state the stored
    // code is taken for that of an annotation layer.
    if (m_iLocalShareType == ShownBoard || m_iOtherShareType == ShownBoard)
        return m_strRoomCode == signal->GetBoardRoomCode();
    return m_strRoomCode == signal->GetCommentRoomCode();
}

void MeetingRoomShareManager::SetShareUserName(const QString& qstrShareUserID)
{
    MeetingRoomDialog* room = shareRoom();
    const CVideoCtrl* sharer = QGlobalData::Instance().GetVideoCtrPtrByUserID(qstrShareUserID.toStdString());
    // Without a room, a record of the sharer or the tip bar there is nothing to label, and the
    // call has no effect.
    if (!room || !sharer || !room->GetShareOtherTipBarPtr())
        return;
    QString qstrName = sharer->GetNickName();
    room->GetShareOtherTipBarPtr()->SetShareUserName(qstrName);
}

// ---- another attendee's screen or window share ------------------------------------------

void MeetingRoomShareManager::clearOtherShare()
{
    // From here on IsOhterShareUserID no longer recognises the sharer, so whatever depends on it
    // has to be worked out before this call.
    m_qstrOtherShareUserID.clear();
    emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(false);
    m_iOtherShareType = ShownNone;
    CGlobal::Instance().SetOtherShareScreen(false);
    // The library's share state follows what the room shows.
    ShareManager::GetInstance()->SetOtherShare(false, false);
    CZelSignalHelper::GetInstance()->m_stCurrentShare = {};
}

void MeetingRoomShareManager::HandleOtherOpenShare(const QString& qstrShareUserID, int iOtherShareType,
                                                   bool bOpenShare, bool bForRtc)
{
    qInfo() << "[APP]HandleOtherOpenShare qstrShareUserID:" << qstrShareUserID << ", bOpenShare:" << shareFlag(bOpenShare)
            << ", bForRtc:" << shareFlag(bForRtc) << ", iOtherShareType:" << iOtherShareType;
    // The signalled notice (bForRtc false) owns the share state and the tile's life; the stream
    // notice (bForRtc true) only starts and stops the picture. With signalling first, the tile is
    // created and the stream then starts in it. With the stream first, m_bOtherShareRTCFirst
    // remembers it and the signalled start begins the view as well.
    QGlobalData& hub = QGlobalData::Instance();
    const std::string strUserID = qstrShareUserID.toStdString();
    CVideoCtrl* pVidCtrlShareUser = strUserID.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strUserID);
    // The local user's own record does not count: a share of one's own is not shown as somebody
    // else's.
    const bool bKnownSharer = pVidCtrlShareUser && pVidCtrlShareUser != hub.GetLocalVideoCtrlPtr();
    // A signalled stop of the shown share still ends it when its sharer has
    // left already: the share state never outlives the share.
    const bool bStopOfShown = !bOpenShare && !bForRtc && !strUserID.empty() && IsOhterShareUserID(strUserID);
    if (!bKnownSharer && !bStopOfShown) {
        qInfo() << "pVidCtrlShareUser: " << static_cast<const void*>(pVidCtrlShareUser);
        return;
    }
    // A stream notice leaves the type alone, since the type belongs to the signalled share. On a
    // signalled stop the value set here is cleared again by clearOtherShare.
    if (!bForRtc)
        m_iOtherShareType = iOtherShareType;
    // The shared picture has a record of its own, under an id derived from the sharer's, so it
    // stands beside the sharer's camera tile.
    const std::string strShareTile = ShareTileId::of(strUserID);
    CVideoCtrl* pShareTile = hub.GetVideoCtrPtrByUserID(strShareTile);
    CZelRTCHelper* rtc = RtcHelper::instance();

    if (!bOpenShare) {
        // The view is stopped before the tile is touched, so the tile is no longer being fed when
        // it is removed below.
        rtc->StopRemoteSubStreamView(strUserID);
        if (!bForRtc)
            clearOtherShare();
        if (pShareTile) {
            pShareTile->SetOpenCamera(false);
            pShareTile->SetHasVideoFrame2(false);
            // A stream that stops only blanks the tile, which can start again. The signalled stop
            // removes it, first from the video display, which was given the tile's pointer, and
            // then from the hub.
            if (!bForRtc) {
                QtVideoHelper::DelOnePerson(strShareTile);
                hub.DeleteVideoCtrlByUserID(strShareTile);
            }
        }
    } else if (!bForRtc && !pShareTile) {
        m_qstrOtherShareUserID = qstrShareUserID;
        SetShareUserName(qstrShareUserID);
        CGlobal::Instance().SetOtherShareScreen(true);
        ShareManager::GetInstance()->SetOtherShare(true, false);
        // The sharer's record cannot be null here: the exception for a sharer who has left applies
        // to stops only.
        const CCustomerInfo sharer = *pVidCtrlShareUser->GetCustomerInfo();
        // Kind 1 stands for a ShownScreen share and 2 for the other types that come this way;
        // ShowLumoWB writes 3 for a whiteboard.
        CZelSignalHelper::GetInstance()->m_stCurrentShare = {iOtherShareType == ShownScreen ? 1 : 2, sharer};
        auto* tile = new CVideoCtrl;
        tile->SetUserId(strShareTile);
        tile->SetNickName(pVidCtrlShareUser->GetNickName());
        tile->m_strOpenID = pVidCtrlShareUser->m_strOpenID;
        tile->SetRole(3);
        tile->SetSelf(false);
        tile->m_llJoinTime = 0;
        tile->m_iStatus = 1;
        // The hub takes the tile over only when it accepts it. Refused, the tile still belongs to
        // this method and is deleted here.
        if (!hub.AddVideoCtrl(strShareTile, tile)) {
            qWarning() << "[APP]the hub refused the share tile of" << qstrShareUserID;
            delete tile;
            return;
        }
        // Done only after the hub has accepted the tile, because the display is handed the bare
        // pointer.
        QtVideoHelper::AddOnePerson(strShareTile, tile->m_strOpenID, tile->GetNickName().toStdString(), 0, 0, tile, 1);
        QtVideoHelper::SetPersonHeadImg(strShareTile, *tile->GetHeadImgSmallPtr());
        if (m_bOtherShareRTCFirst) {
            // The stream is there already: the view starts with the tile.
            qInfo() << "m_bOtherShareRTCFirst:" << shareFlag(m_bOtherShareRTCFirst);
            // The flag is used up here, so that it does not start a view for a later share.
            m_bOtherShareRTCFirst = false;
            rtc->StartRemoteSubStreamViewEx(strUserID, CRTCRenderCallback::GetInstPtr());
            tile->SetOpenCamera(true);
        }
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
    } else if (bForRtc && pShareTile) {
        qInfo() << "StartRemoteSubStreamViewEx, qstrShareUserID:" << qstrShareUserID;
        // The tile was created by the signalled start, so the stream has a place to be drawn and
        // can start at once.
        rtc->StartRemoteSubStreamViewEx(strUserID, CRTCRenderCallback::GetInstPtr());
        pShareTile->SetOpenCamera(true);
        m_bOtherShareRTCFirst = false;
    } else {
        // The stream came first (the tile follows the signalled start), or a
        // second signalled start for a tile already shown.
        m_bOtherShareRTCFirst = true;
        qInfo() << "m_bOtherShareRTCFirst:" << shareFlag(m_bOtherShareRTCFirst);
    }

    MeetingRoomDialog* room = shareRoom();
    // The subtitle is laid out again after a start and after a stop, with the opposite first
    // argument. The early returns above skip this.
    if (CGlobal::Instance().m_bShowLiveSubtitle && room)
        room->ShowSubtitle(!bOpenShare, true);
    qInfo() << "[APP]HandleOtherOpenShare end";
}

// ---- whiteboard and annotation windows ------------------------------------------------

void MeetingRoomShareManager::ShowLumoWB(bool bLocalShare, const QString& qstrShareUserID,
                                         const QString& qstrShareUserName)
{
    QGlobalData& hub = QGlobalData::Instance();
    // The state is recorded before the kit is looked at, so it holds even if the window has to
    // wait. The two branches exclude each other: each clears the other side's share.
    if (!bLocalShare) {
        m_qstrOtherShareUserID = qstrShareUserID;
        SetShareUserName(qstrShareUserID);
        m_iOtherShareType = ShownBoard;
        m_iLocalShareType = 0;
        CGlobal::Instance().SetOtherShareBoard(true);
        ShareManager::GetInstance()->SetOtherShare(true, true);
        // An attendee without a record in the hub leaves the signal helper's current share as it
        // was.
        if (const CVideoCtrl* sharer = hub.GetVideoCtrPtrByUserID(qstrShareUserID.toStdString()))
            CZelSignalHelper::GetInstance()->m_stCurrentShare = {3, *sharer->GetCustomerInfo()};
    } else {
        m_qstrOtherShareUserID.clear();
        m_iOtherShareType = ShownNone;
        m_iLocalShareType = ShownBoard;
        ShareManager::GetInstance()->SetShareStatus(3);
    }
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // Kept for IsTheSmaeWBRoomeCode, which compares it with the code the signal helper holds
    // later.
    m_strRoomCode = signal->GetBoardRoomCode();
    qInfo() << "ShowLumoWB bLocalShare:" << shareFlag(bLocalShare) << ", qstrShareUserID:" << qstrShareUserID
            << ", qstrShareUserName:" << qstrShareUserName;
    // With another kit the share stays recorded, but the user gets a notice instead of a window.
    if (!signal->IsBoardSDKLumo()) {
        shareBoardKitToast();
        return;
    }
    QWidget* toolbar = shareRoomToolbar();
    const QRect rcShare = ExtendScreenManager::GetInstance()->GetInShareScreenRect();
    if (signal->IsLumoIM()) {
        qInfo() << "IsLumoIM == true";
        // The window is fetched before the semaphore is checked, because retryAfterKitFree tells a
        // waiting whiteboard from a waiting annotation layer by the board that exists.
        DlgWhiteBoard* board = DlgWhiteBoard::GetInstance();
        board->SetWBParent(nullptr);
        if (shareKitBusy()) {
            qInfo() << "DlgWhiteBoard::s_pSem->available() <= 0";
            // The request is dropped here and not queued. onWBDestroy sees the flag and has the
            // call made again from the signal helper's data.
            m_bWaitWBAnnoSem = true;
            return;
        }
        // The geometry comes first, so that the window is maximised on the screen being shared.
        board->setGeometry(rcShare);
        board->showMaximized();
        if (!board->InitWB(qstrShareUserName, bLocalShare, false, false)) {
            qInfo() << "false == InitWB";
            return;
        }
        board->SetRoomToolbarPtr(toolbar);
    } else {
        // This board does not use the semaphore, so it never waits.
        DlgWhiteBoardV1* board = DlgWhiteBoardV1::GetInstance();
        board->setGeometry(rcShare);
        board->showMaximized();
        if (!board->InitWB(qstrShareUserName, bLocalShare, false)) {
            qInfo() << "false == InitWB";
            return;
        }
        board->SetRoomToolbarPtr(toolbar);
    }
    // Reached only once a board has been initialised. The second screen's layout is passed along
    // because the video display depends on whether both screens are in use.
    QtVideoHelper::ShareWhiteboard(qstrShareUserID.toStdString(), true, ExtendScreenManager::GetInstance()->IsDualLayout());
}

void MeetingRoomShareManager::ShowLumoAnnonate(bool bLocalShare, const QString& qstrShareUserID,
                                               const QString& qstrShareUserName, QWidget* parent)
{
    qInfo() << "ShowLumoAnnonate bLocalShare:" << shareFlag(bLocalShare) << ", qstrShareUserID:" << qstrShareUserID
            << ", qstrShareUserName:" << qstrShareUserName << ", parent:" << static_cast<const void*>(parent);
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    // Checked before any field changes, so an unsupported kit leaves the parent and the room code
    // as they were.
    if (!signal->IsBoardSDKLumo()) {
        shareBoardKitToast();
        return;
    }
    // Kept because the retry has no other way to learn which widget the layer belongs over.
    m_pAnnonateParent = parent;
    m_strRoomCode = signal->GetCommentRoomCode();
    // The local share and another attendee's share each have their own layer, so closing one
    // leaves the other.
    DlgWhiteBoard* layer =
        bLocalShare ? DlgWhiteBoard::GetAnnonateInstLocalShare() : DlgWhiteBoard::GetAnnonateInstOtherShare();
    if (shareKitBusy()) {
        qInfo() << "DlgWhiteBoard::s_pSem->available() <= 0";
        m_bWaitWBAnnoSem = true;
        return;
    }
    layer->SetWBParent(parent);
    // Without a parent the layer is a window of its own over the full shared screen, in screen
    // coordinates. With one it covers that widget.
    if (!parent) {
        layer->setGeometry(ExtendScreenManager::GetInstance()->GetInShareScreenRectForAnnonate());
        layer->showNormal();
        layer->raise();
    } else {
        const QRect rcParent = parent->rect();
        qInfo() << "rcParent:" << rcParent;
        // A child's geometry is relative to its parent: for a parent of 1280 x 720 the layer goes
        // to 0,0 with that same size, wherever the parent lies.
        layer->setGeometry(0, 0, rcParent.width(), rcParent.height());
    }
    if (!layer->InitWB(qstrShareUserName, bLocalShare, true, false)) {
        qInfo() << "InitWB == false";
        return;
    }
    layer->SetRoomToolbarPtr(shareRoomToolbar());
}

void MeetingRoomShareManager::HideLumoWBAndAnnonate()
{
    qInfo() << "[APP]MeetingRoomShareManager::HideLumoWBAndAnnonate";
    // The share state ends here only when the share is a whiteboard. An annotation layer lies over
    // a screen share that goes on after the layer closes, so its state is kept.
    if (m_iOtherShareType == ShownBoard || m_iLocalShareType == ShownBoard) {
        // The outside copies are cleared only for another attendee's board; for a local one only
        // the fields here are reset.
        if (m_iOtherShareType == ShownBoard) {
            CZelSignalHelper::GetInstance()->m_stCurrentShare = {};
            ShareManager::GetInstance()->SetOtherShare(false, false);
        }
        m_qstrOtherShareUserID.clear();
        m_iOtherShareType = ShownNone;
        m_iLocalShareType = 0;
        m_strRoomCode.clear();
    }
    // The windows are closed first and released at the end. Any of the three may be null, which
    // closeBoard accepts.
    for (DlgWhiteBoard* wb : {DlgWhiteBoard::GetWBInstPtr(), DlgWhiteBoard::GetAnnonateInstLocalSharePtr(),
                              DlgWhiteBoard::GetAnnonateInstOtherSharePtr()})
        closeBoard(wb);
    if (DlgWhiteBoardV1* v1 = DlgWhiteBoardV1::GetWBInstPtr()) {
        v1->hide();
        v1->SetRoomToolbarPtr(nullptr);
        // Passing the flags keeps the window's type, which the one-argument setParent would reset.
        // Detached, the board is no longer deleted along with its former parent.
        v1->setParent(nullptr, v1->windowFlags());
        v1->LogoutWB();
    }
    // An empty id with false tells the video display that no whiteboard is shown any more.
    QtVideoHelper::ShareWhiteboard(std::string(), false, ExtendScreenManager::GetInstance()->IsDualLayout());
    DlgWhiteBoardV1::Release();
    DlgWhiteBoard::ReleaseAnnonateInstLocalShare();
    DlgWhiteBoard::ReleaseAnnonateInstOtherShare();
    DlgWhiteBoard::Release();
    // The next own annotation layer starts without a request pending.
    QGlobalData::Instance().ClearClickedAnnotate();
}

void MeetingRoomShareManager::closeBoard(DlgWhiteBoard* wb)
{
    if (!wb)
        return;
    // The window is hidden and cut loose from the toolbar and its parent before it logs out. It is
    // not released here; that is left to the caller.
    wb->hide();
    wb->SetRoomToolbarPtr(nullptr);
    wb->SetWBParent(nullptr);
    wb->LogoutWB();
}

bool MeetingRoomShareManager::IsLocalAnnotationOpen() const
{
    const DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstLocalSharePtr();
    // A layer that exists but is hidden counts as closed.
    return layer && layer->isVisible();
}

void MeetingRoomShareManager::EndLocalAnnotation()
{
    qInfo() << "[APP]MeetingRoomShareManager::EndLocalAnnotation";
    // Ends only the layer over the local user's share. The share itself, another attendee's layer
    // and the whiteboards are not touched, unlike in HideLumoWBAndAnnonate.
    closeBoard(DlgWhiteBoard::GetAnnonateInstLocalSharePtr());
    DlgWhiteBoard::ReleaseAnnonateInstLocalShare();
    QGlobalData::Instance().ClearClickedAnnotate();
}

void MeetingRoomShareManager::UpdateAnnonatePosForExtScreen()
{
    DlgWhiteBoard* layer = DlgWhiteBoard::GetAnnonateInstOtherSharePtr();
    // A layer without a parent lies over a whole screen and has no widget to follow.
    QWidget* parent = layer ? layer->parentWidget() : nullptr;
    if (!parent)
        return;
    const QRect rcParent = parent->rect();
    qInfo() << "rcParent:" << rcParent;
    // A child does not follow its parent's size by itself, so it is fitted again to the parent's
    // current one.
    layer->setGeometry(0, 0, rcParent.width(), rcParent.height());
}

void MeetingRoomShareManager::TryHandleShareForJoinMeeting()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    QGlobalData& hub = QGlobalData::Instance();
    bool bHandled = false;
    // For someone who joins while a share is already running: the start notices were missed, so
    // they are replayed from the signal helper's record. Customer id 0 means no such share, and
    // the local user's own share is skipped.
    const CCustomerInfo board = signal->m_stShareBoardCustomer;
    if (board.customer_id != 0 && !signal->IsTargetCustomer(board)) {
        QString qstrUserID = QString::fromStdString(shareUserOf(board));
        // A sharer who has no record in the hub yet is passed over, and bHandled stays as it was.
        if (const CVideoCtrl* sharer = hub.GetVideoCtrPtrByUserID(qstrUserID.toStdString())) {
            QString qstrName = sharer->GetNickName();
            emit hub.sigWBShowForJoinMeeting(qstrUserID, qstrName);
            bHandled = true;
        }
    }
    const struct {
        CCustomerInfo customer;
        int type;
    } streams[] = {{signal->m_stShareScreenCustomer, ShownScreen}, {signal->m_stShareWindowCustomer, ShownWindow}};
    for (const auto& stream : streams) {
        if (stream.customer.customer_id == 0 || signal->IsTargetCustomer(stream.customer))
            continue;
        const std::string strUserID = shareUserOf(stream.customer);
        if (!hub.GetVideoCtrPtrByUserID(strUserID))
            continue;
        // Replayed as a signalled start, so the tile is created. If the stream had been announced
        // before, its view starts in the same call.
        HandleOtherOpenShare(QString::fromStdString(strUserID), stream.type, true, false);
        bHandled = true;
    }
    if (bHandled)
        emit DlgShareTipBar::GetInstance(nullptr)->sigShowShareTipBar(true);
}

// ---- reactions to the hub ---------------------------------------------------------------

void MeetingRoomShareManager::onShareSelectConfirm(int iShareType, int)
{
    qInfo() << "[APP]sigShareSelectConfirm";
    // Taken over when the picker is confirmed: type 2 stores code 3, while an unlisted type leaves
    // the stored code.
    m_iLocalShareType = localShareCodeOf(iShareType, m_iLocalShareType);
}

void MeetingRoomShareManager::onLocalShareStatusChange()
{
    // Only the end of the local share resets the code; a start keeps the one stored at the
    // confirmation.
    if (!QGlobalData::Instance().IsSelfShare())
        m_iLocalShareType = 0;
}

void MeetingRoomShareManager::onWBDestroy(QWidget* pWB)
{
    qInfo() << "sigWBDestroy, m_bWaitWBAnnoSem:" << shareFlag(m_bWaitWBAnnoSem);
    // While a request waits, any destroy notice is taken as a sign that the kit may be free,
    // whichever window it names. The flag is cleared first, so one notice gives one retry; if the
    // kit is still busy, the retry sets it again.
    if (m_bWaitWBAnnoSem) {
        m_bWaitWBAnnoSem = false;
        QTimer::singleShot(s_iKitRetryDelayMs, this, &MeetingRoomShareManager::retryAfterKitFree);
        return;
    }
    if (!pWB) {
        qInfo() << "[APP]sigWBDestroy without a window, ignored";
        return;
    }
    // The notice may come from inside the window: it goes once the notice
    // is over, and only if it is still the window in that slot.
    for (const ShareKitWindow& kit : kShareKitWindows) {
        // The notice carries only a pointer, so the slots tell which window it is and which
        // release function fits.
        if (pWB != kit.current())
            continue;
        // The guarded pointer turns null if the window is destroyed before the timer fires, and
        // the slot is compared again in case a new window has taken it by then.
        QPointer<QWidget> window(pWB);
        QTimer::singleShot(0, this, [window, kit] {
            if (window && window == kit.current())
                kit.release();
        });
        return;
    }
    qInfo() << "[APP]sigWBDestroy for a window that is gone, ignored";
}

void MeetingRoomShareManager::retryAfterKitFree()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    QGlobalData& hub = QGlobalData::Instance();
    // A whiteboard goes before an annotation layer. The sharer is read anew from the signal
    // helper, since the arguments of the waiting call were not kept.
    if (DlgWhiteBoard::GetWBInstPtr() || DlgWhiteBoardV1::GetWBInstPtr()) {
        const CCustomerInfo sharer = signal->m_stShareBoardCustomer;
        const std::string strUserID = shareUserOf(sharer);
        const CVideoCtrl* tile = strUserID.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strUserID);
        // The sharer may have left during the wait. The retry then ends, and the flag is not set
        // again.
        if (!tile) {
            qInfo() << "[APP]whiteboard retry: the sharer is not known:" << strUserID.c_str();
            return;
        }
        // Whether the board counts as local is worked out again by comparing the sharer with the
        // local user.
        ShowLumoWB(signal->IsTargetCustomer(sharer), QString::fromStdString(strUserID), tile->GetNickName());
        return;
    }
    // No layer is left, so the waiting request was closed in the meantime.
    if (!DlgWhiteBoard::GetAnnonateInstLocalSharePtr() && !DlgWhiteBoard::GetAnnonateInstOtherSharePtr())
        return;
    // An annotation layer belongs to a screen share, so the sharer comes from the screen record
    // and not from the board's.
    const CCustomerInfo sharer = signal->m_stShareScreenCustomer;
    const std::string strUserID = shareUserOf(sharer);
    const CVideoCtrl* tile = strUserID.empty() ? nullptr : hub.GetVideoCtrPtrByUserID(strUserID);
    if (!tile) {
        qInfo() << "[APP]annotation retry: the sharer is not known:" << strUserID.c_str();
        return;
    }
    // The parent is the one ShowLumoAnnonate stored before it had to wait; null again means the
    // whole shared screen.
    ShowLumoAnnonate(signal->IsTargetCustomer(sharer), QString::fromStdString(strUserID), tile->GetNickName(),
                     m_pAnnonateParent);
}
