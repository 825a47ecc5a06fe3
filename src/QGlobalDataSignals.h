#pragma once
// The hub's signals: the application-wide catalogue that windows of every
// area emit and connect to instead of knowing each other. The hub
// (QGlobalData) derives from this class; a file that only emits or connects
// includes this header and reaches the hub as QGlobalDataSignals::Instance(),
// so a change to the hub's state or operations does not rebuild it.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class CVideoCtrl;
class EnterpriseContact;
class QWidget;
class Toast;
struct MeetingContactsInfo;
struct tagZelChatUnJoinPerson;
// The name under which the hub's signals carry an invited chat contact.
typedef tagZelChatUnJoinPerson ST_ZelChatUnJoinPerson;

class QGlobalDataSignals : public QObject {
    Q_OBJECT
public:
    // The hub, as QGlobalData::Instance() makes it.
    static QGlobalDataSignals& Instance();

signals:
    // [worker]: received by the SDK worker thread, so delivered queued.
    // [hub]: answered by the hub itself. [picker]: to the contact picker.
    // A trailing default argument gives the signal its shorter form too.

    // ---- Windows, tray icon, main window ----
    void sigAppUIMsg(int iMsg, void* pParam = nullptr);
    void sigLoginSuccess();
    void sigModifyNameSuccess();
    void sigHideAppDlgBase();
    void sigTrayIconHideMeetingRoom();
    void sigTrayIconExitMeeting();
    void sigDeleteTrayIcon();
    void sigTrayIconShowstartupdlg();
    void sigClickDockIcon();
    void sigPressKeyEsc();
    void sigShowSetupMenu(QWidget* pWidget, QPoint ptBtn);
    void sigNetCheck(QWidget* pWidget, QPoint ptBtn);
    void sigHideNetCheck(QWidget* pNetCheck);
    void sigFocusOut(QObject* pObj);
    void sigMainUiSelectAppointDateTime(QObject* pObjPress);
    void sigMainUiShowMeetingRange(bool bShow);
    void sigSaveMeetingRange(int iScop);
    void sigAddMeetingIdToHistory(QString);
    void sigShowMeetingCycle(QString theme, QString recurrence, int64_t endTime, QString id, int64_t startTime);
    void sigBackFromMeetingCycle();
    void sigShareMeetingInviteInfo(void* pInfo);
    void sigShowShareScheduleMeetingDlg();
    void sigSignalUpdateUserInfo();
    void sigMsbEvent(int ev);
    void sigEndDlgMessage(int iEndType, int iMsgType);

    // ---- Upgrade and logs ----
    void sigUpdateInfo(QString, QString);
    void sigNoUpdate();
    void sigUpgradeDownloadFinished();
    void sigReportCrashEvent(int iLogSizeKB);
    void sigCheckUploadLogFile(); // [worker]
    void sigThreadUploadLog(QString qstrZipFile, bool bUploadForCrash = false); // [worker]

    // ---- Worker requests, contacts, pinyin ----
    void sigSDKThreadReqGetContactList(); // [worker]
    void sigSDKThreadRespGetContactList(MeetingContactsInfo*); // [hub]
    void sigInitPinYinMap(); // [worker]
    void sigUpdateContactList(); // [hub]
    void sigUpdateOneContact(EnterpriseContact*); // [picker]
    void sigResetSystemAuth(bool bScreenCapAuth = false); // [worker]
    void sigUnSleepMac(bool bUnSleep); // [worker]

    // ---- Devices and local media ----
    void sigHadRefreshMicDevices();
    void sigHadRefreshSpeakDevices();
    void sigHadRefreshCameraDevices();
    void sigLocalMicStatus(int iStatus);
    void sigLcoalCameraStatus(int iStatus);
    void sigLocalSpeakerStatus(int iStatus);
    void sigRtcErrAudio();
    void sigLocalVideoDataCallback(void* pCB);
    void sigUpdateLocalNetLevel(bool bNetWeak, int iLevel);

    // ---- Meeting state ----
    void sigJoinMeetingSuccess();
    void sigCanJoinMeeting();
    void sigCanNotJoinMeeting();
    void sigReturnMeetingExist(int nRet);
    void sigExitMeeting();
    void sigExitMeetingRoom(int iExitCode);
    void sigShowMainWidget(int iMeetingExitCode, QString qstrMsg);
    void sigRaiseMeetingRoom();
    void sigReiseMeetingRoom(bool bCloseForAttendee = false);
    void sigReJoinMeetingFinish();
    void sigMeetingTimeStart();
    void sigMeetingTimeStop();
    void sigStartSecondClock();
    void sigMeetingRoomHadMove();
    void sigSigninStatusChange();
    void sigSignInTagWidthChange();
    void sigLocalRoleChange(int iRole);
    void sigUpdateLocalIdentity();
    void sigUpdateLocalNickname();
    void sigApplySpeechVisible();
    void sigToolbarClickHelp(bool bAskHelp);

    // ---- Attendees ----
    void sigUpdateVectorSort(); // [worker]
    void sigUpdateAttendeeWidget();
    void sigClickAttendeeCamera(CVideoCtrl*, bool);
    void sigClickAttendeeMic(CVideoCtrl*, bool);
    void sigClickAttendeeMore(CVideoCtrl*);
    void sigSearchAttendeeListByText(QString qstrText); // [worker]
    void sigSearchAttendeeMicOnListByText(QString qstrText); // [worker]
    void sigZelChatUnJoinListUpdate();
    void sigZelChatSearchUnJoinListByText(QString qstrText); // [hub]
    void sigZelChatRemoveUnJoinPerson(ST_ZelChatUnJoinPerson*); // [hub]
    void sigZelChatReCallUnJoinPerson(ST_ZelChatUnJoinPerson*, bool bReCall); // [hub]

    // ---- Video, layouts, screens ----
    void ScreenMod_NotifyCurMode(int iMode, void* pVidCtrl);
    void sigScreenMod_SharePosChanged();
    void sigScreenModAddPersonFinish();
    void sigLayoutSelectionClick();
    void sigLayoutItemClick(QWidget*);
    void sigSelectPlayScreenMode(int iMode);
    void sigDlgScreenSwitchFocus(void* pVid);
    void sigSwitchExtendScreenModeNoExtendNormalX(QRect rcPrimary);
    void sigSwitchDualMode(bool bOpenDualScreen);
    void sigSwitchPrimaryAndSecondScreen();
    void sigDualScreenChangeToExtendMode();
    void sigDualScreenChangeToClone();
    void sigShowSwitchScreenChange();
    void sigExtendWndClicked();
    void sigMainWndClicked();
    void sigRemoteShareWgtGeometry(QRect&);

    // ---- Sharing ----
    void sigShareScreen(int iScreenIdx);
    void sigShareSelectConfirm(int iShareType, int iSelIdx);
    void sigEndShareComment();
    void sigEndShareButtonClick();
    void sigOpenShareWatermark(bool bShareWatermark);
    void sigOpenForbidScreenShot(bool bForbidScreenShot);
    void sigForbiddenScrShot();
    void sigLocalShareStatusChange();
    void sigLocalShare(bool bShow);

    // ---- Whiteboard and annotation ----
    void sigWBBtnPressExit(QWidget* pWB);
    void sigWBBtnEndShare();
    void sigWBBtnPressText(QWidget* pWB);
    void sigWBBtnPressPhoto(QWidget* pWB);
    void sigWBBtnPressHide(bool bHideTool, QWidget* pWB);
    void sigWBBtnPressSelect(QWidget* pWB);
    void sigWBBtnPressPen(QWidget* pWB);
    void sigWBBtnPressPenHightlighter(QWidget* pWB);
    void sigWBBtnPressPenLaser(QWidget* pWB);
    void sigWBBtnPressShape(QWidget* pWB);
    void sigWBBtnPressErase(QWidget* pWB);
    void sigWBBtnPressUndo(QWidget* pWB);
    void sigWBBtnPressRedo(QWidget* pWB);
    void sigWBBtnPressSave(QWidget* pWB);
    void sigWBBtnPressSaveEnd();
    void sigWBBtnCleanScreen(QWidget* pWB, bool bClean, bool bDelSelf);
    void sigWBBtnCleanScreenV2(QWidget* pWB);
    void sigWBBtnAnnotationAudh(QWidget* pWB);
    void sigWBInitCompleted(bool bInitSuccess, QWidget* pWB);
    void sigWBClientClick(QWidget* pWB);
    void sigWBChangePageIdx(QWidget* pWB, int iCurPageIdx, int iTotalPage);
    void sigWBChangeToPageIdx(QWidget* pWB, int iPageIdx);
    void sigWBSelectPen(QObject* pSender, int iPenType, int iColorIdx, int iShapeType);
    void sigWBClickShareTipBar(QWidget* pWB, bool bShowToolbar);
    void sigWBClickAnnotationItemAdd(QWidget* pSender);
    // An attendee's annotation choice flag was flipped; by user id, as the
    // record may be gone by the time a receiver looks.
    void sigWBClickAnnotationItemRadioCheck(QString qstrUserID);
    void sigWBLogoutWB(QWidget* pWB);
    void sigWBToolClick(QWidget* pWB);
    void sigWBHidePopup(QWidget* pWB);
    void sigWBWaitSemFailed();
    void sigWBDestroy(QWidget* pWB);
    void sigWBToolEnable(int iToolType, bool bEnable);
    void sigWBShowForJoinMeeting(QString& qstrShareUserID, QString& qstrShareUserName);
    void sigWBInitFailedRetry(bool bAnnonate, bool bRetry);
    void sigWBNetworkChange(bool bConnected);
    void sigWBDialogShow(QWidget* pWidget, bool bShow);
    void sigWBDulScreenChange();
    void sigUpdateAnnonateRight(int iEditControl, int iEditorName, int iEnBoardEdit);

    // ---- Toolbar, pop-ups, toasts ----
    void sigShowMeetingRoomToolbar(bool bShow, QPoint ptShareBtn);
    void sigMeetingRoomComboxItemClick(QWidget* pDlgPopup, QWidget* pComboBox, QString qstrItemText, int index);
    void sigMeetingRoomComboxPopupHide();
    void sigToolbarClicked();
    void sigToastAdd(Toast* pToast); // [hub]
    void sigToastRemove(Toast* pToast); // [hub]
    void sigToastDelete(Toast* pToast);

    // ---- Subtitles, side window, AI summary ----
    void sigSubtitleChangeLanguage(int iLocalLanguage, int iSubtitleLanguage);
    void sigSubtitleStartRecognition(bool bStart);
    void sigSubtitleOpenSubtitle(bool bOpen);
    void sigUpdateV2Subtitle();
    void sigOpenV2Subtitle(bool bOpen, bool bTip = false);
    void sigClickSubtitleItemBtn(int iBtnType);
    void sigClickAISummary(bool bOpen);
    void sigClickTabButton(QWidget*);
    void sigSubtitleHadUpdate();
    void sigClickTabMenuItem(int iTabBtnType, int iMenuID);
    void sigSideWndCloseAllTab();
    void sigShowDlgAISummary();
    void sigSubtitlePositionChange();
    void sigShowAISummary(QString strMsg, bool isStream, bool isEnd, int nResult);
    void sigCloseAISummary();
    void sigAISummaryAgain();
    void sigShowSubtitleMsg(QString strWordID, QString strUserID, qlonglong i64TS, QString strName, QString strMsgCh, QString strMsgEn);
    void sigUpdateAiSummaryBtnsState(bool bLoading);

protected:
    QGlobalDataSignals() = default;
    ~QGlobalDataSignals() override = default;

private:
    Q_DISABLE_COPY(QGlobalDataSignals)
};
