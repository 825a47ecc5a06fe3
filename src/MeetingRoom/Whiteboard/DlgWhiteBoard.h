#pragma once
// The window the whiteboard kit draws in. Up to three instances: the board
// itself, the annotation layer over the user's own share and the one over
// another attendee's share. The kit object is one for the process, so one
// kit run at a time: a window takes the one permit when it starts a run,
// and the kit's destruction report gives it back. Every hub signal that
// names a window is acted on only by that window.

#include "Component/WindowKind.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <memory>

class CVideoCtrl;
class DlgWhiteBoardHide;
class DlgWhiteBoardLoading;
class DlgWhiteBoardPagePanel2;
class DlgWhiteBoardPenSelect;
class DlgWhiteBoardShareTipBar;
class DlgWhiteBoardToolCleanMenu;
class DlgWhiteBoardToolbar;
class LumoWBInfoModel;
class QSemaphore;
class SeeThroughWindow;
class WhiteboardTools;

class DlgWhiteBoard : public QDialog {
    Q_OBJECT
public:
    // bCommentType: an annotation layer; bSponsor: the local user owns the
    // board or the shared screen. A window takes the free instance slot of
    // its kind.
    DlgWhiteBoard(QWidget* parent, bool bCommentType, bool bSponsor);
    ~DlgWhiteBoard() override;
    // Shown, its bars follow once its own window is mapped.
    void setVisible(bool visible) override;

    // The instances, created on first call; the Ptr forms never create one.
    static DlgWhiteBoard* GetInstance();
    static DlgWhiteBoard* GetAnnonateInstLocalShare();
    static DlgWhiteBoard* GetAnnonateInstOtherShare();
    static DlgWhiteBoard* GetWBInstPtr() { return s_pInst; }
    static DlgWhiteBoard* GetAnnonateInstLocalSharePtr() { return s_pInstAnnonateLocalShare; }
    static DlgWhiteBoard* GetAnnonateInstOtherSharePtr() { return s_pInstAnnonateOtherShare; }
    // Destroy the instance and clear its slot (only a log line when absent).
    static void Release();
    static void ReleaseAnnonateInstLocalShare();
    static void ReleaseAnnonateInstOtherShare();
    static bool IsAnnonateOtherShareWBVisable();

    // The one-permit semaphore that lets one kit run go at a time.
    static QSemaphore* s_pSem;
    static void InitWBSem();
    static bool IsWBSemReady() { return s_pSem != nullptr; }

    // Starts a kit run in this window (sized and shown by the caller): false
    // when the permit is not free within 100 ms, nothing else changed.
    bool InitWB(const QString& qstrName, bool bSponsor, bool bComment, bool bUnused);
    // Ends the run: the kit's exit when it runs, the permit back when it
    // never started; the window is detached.
    void LogoutWB();
    // Makes pParent the parent (fitted to it, shown and raised), or detaches.
    void SetWBParent(QWidget* pParent);
    void SetRoomToolbarPtr(QWidget* pToolbar) { m_pToolbar = pToolbar; }
    QWidget* GetRoomToolbarPtr() const { return m_pToolbar; }
    QWidget* roomToolbar() const { return m_pToolbar; }
    void SetWBGeometry(int x, int y, int w, int h) { setGeometry(x, y, w, h); }
    void resizeWB();
    void hideWBPopup();
    void initWBSlot();
    void deInitWBSlot();

    // 0 idle, 1 initialising, 2 running.
    int wbStatus() const { return m_iWBStatus; }
    bool isKitRunning() const { return m_iWBStatus == 2; }
    bool isConnected() const { return m_bWBConnected; }
    // The page panel's page, from 1, and page count (as the kit last reported).
    int curPage() const;
    int totalPages() const;
    QRect wbFrame() const { return m_rcWB; }
    DlgWhiteBoardToolbar* toolbar() const { return m_pWBToolbar; }
    DlgWhiteBoardLoading* loading() const { return m_pDlgWBLoading; }

    // ---- whiteboard tools: pickers, clear menu, remembered choices, saved
    // pages, drawing rights, small windows, placement ----
    // Button to kit tool and back (0 for none).
    static int getWBToolType(int iButton);
    static int getWBLocalToolType(int iKitTool);
    // Restores the remembered choice of this kind of board.
    void SetWBTool();
    // Back to the tool of the toolbar's previously pressed button.
    void changeToPreWBTool();
    // A member's drawing right on the whiteboard: non-zero lets the local
    // user draw (tools shown), 0 stops it; a toast names the member.
    void SetEnableWB(CVideoCtrl* pVideoCtrl, int iEnable);
    void SetEnableWBForAnnonate(bool bEnable);
    // Input passing through the board while its tools are away.
    void SetIgnoresMouseEvens(bool bIgnore);
    bool ignoresMouse() const { return m_bIgnoreMouse; }
    void resetWBToolPos();
    void showShareTipBar(bool bUnused);
    void maskWidget();
    bool isCursorInShareTip();
    void VirClickWB();
    DlgWhiteBoardPenSelect* penSelect() const { return m_pDlgWBPenSelect; }
    DlgWhiteBoardPenSelect* highlighterSelect() const { return m_pDlgWBPenHightlighter; }
    DlgWhiteBoardPenSelect* shapeSelect() const { return m_pDlgWBShapeSelect; }
    DlgWhiteBoardToolCleanMenu* cleanMenu() const { return m_pDlgWBCleanMenu; }
    DlgWhiteBoardHide* hideButton() const { return m_pDlgWBHide; }
    DlgWhiteBoardShareTipBar* shareTipBar() const { return m_pDlgWBShareTipBar; }
    DlgWhiteBoardPagePanel2* pagePanel() const { return m_pDlgWBPagePanel; }
    // The file the last page save wrote (empty before any or after a failure).
    QString lastSavedPage() const { return m_qstrLastSavedPage; }

    bool m_bCommentType = false;
    bool m_bSponsor = false;

public slots:
    void slotWBInitCompleted(bool bSuccess);
    void slotWBBtnPressPen();
    void slotWBBtnCleanScreen(bool bClean, bool bDelSelf);
    void slotWBBtnPressSelect();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static void releaseSlot(DlgWhiteBoard*& slot, const char* what);
    void startKit(const LumoWBInfoModel& model);
    void appearanceStep();
    void followUpStep();
    void giveBackUnstartedPermit();
    void showOwnBars();

    // Hub reactions (kit events).
    void onInitCompleted(bool bSuccess, QWidget* pWB);
    void onNetworkChange(bool bConnected);
    void onToolEnable(int iTool, bool bEnable);
    void onUpdateLocalNickname();
    void onDialogShow(QWidget* pWidget, bool bShow);
    void onClientClick(QWidget* pWB);
    void onChangePageIdx(QWidget* pWB, int iCur, int iTotal);
    void onChangeToPageIdx(QWidget* pWB, int iPage);
    void onHidePopup(QWidget* pWB);
    void onToolClick(QWidget* pWB);
    // Hub reactions (whiteboard tools).
    void connectToolSlots();
    void initTools();
    void onPressHide(bool bHide, QWidget* pWB);
    void onSelectPen(QObject* pSender, int iPenType, int iColorIdx, int iShapeType);
    void onCleanScreen(QWidget* pWB, bool bClean, bool bDelSelf);
    void onCleanScreenV2(QWidget* pWB);
    void onPressSave(QWidget* pWB);
    void onPressSaveEnd();
    void onUpdateAnnonateRight(int iEditControl, int iEditorName, int iEnBoardEdit);
    void onClickShareTipBar(QWidget* pWB, bool bShowToolbar);
    void onRemoteShareWgtGeometry(QRect& rcShareWgt);
    void onShareToolHadShow(bool bHadShow);
    void onShareToolClickAnnonate();
    void sendKitTool(int iKitTool, const QString& qstrCommon = QStringLiteral("0"));
    void showTools();
    void hideTools();
    void placeHideButton();
    void placeToolbar();
    QPoint ownShareToolbarPlace();
    QPoint boardOrigin() const;

    static DlgWhiteBoard* s_pInst;
    static DlgWhiteBoard* s_pInstAnnonateLocalShare;
    static DlgWhiteBoard* s_pInstAnnonateOtherShare;
    static DlgWhiteBoard* s_pTmpThis;

    DlgWhiteBoardToolbar* m_pWBToolbar = nullptr;
    std::unique_ptr<WhiteboardTools> m_pTools;
    // whiteboard tools: pop-ups and small windows
    DlgWhiteBoardToolCleanMenu* m_pDlgWBCleanMenu = nullptr;
    DlgWhiteBoardPenSelect* m_pDlgWBPenSelect = nullptr;
    DlgWhiteBoardPenSelect* m_pDlgWBPenHightlighter = nullptr;
    DlgWhiteBoardPenSelect* m_pDlgWBShapeSelect = nullptr;
    DlgWhiteBoardHide* m_pDlgWBHide = nullptr;
    DlgWhiteBoardShareTipBar* m_pDlgWBShareTipBar = nullptr;
    DlgWhiteBoardPagePanel2* m_pDlgWBPagePanel = nullptr;
    QString m_qstrLastSavedPage;
    bool m_bIgnoreMouse = false;
    // The layer over the own share, a window over the whole screen: seen
    // through where it paints nothing, with or without a compositing
    // manager (a child of the window; null for the other boards).
    SeeThroughWindow* m_pSeeThrough = nullptr;
    DlgWhiteBoardLoading* m_pDlgWBLoading = nullptr;
    QRect m_rcWB;
    QWidget* m_pToolbar = nullptr;
    int m_iWBStatus = 0;
    bool m_bWBConnected = true;
    bool m_bPlaceHideBtn = true;
    bool m_bPlaceToolbar = true;
    // Its bars show once its window is mapped.
    WindowKind::OwnedAfterMap m_ownBars;
    QPointer<QWidget> m_pDlgOverWB;

    // ---- annotation rights (DlgWhiteBoard_AnnotationRights.cpp) ----
public:
    class DlgWhiteBoardAnnotationAuth* annotationAuth() const { return m_pDlgWBAnnotationAuth; }

private:
    void initAnnotationRights();
    void onBtnAnnotationAudh(QWidget* pWB);
    class DlgWhiteBoardAnnotationAuth* m_pDlgWBAnnotationAuth = nullptr;
};
