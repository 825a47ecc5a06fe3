#pragma once
// The window the first whiteboard kit generation draws a shared whiteboard
// in: one instance, no annotation layers, no redo, no permit to take. It
// owns the same satellites as the second generation's window (toolbar,
// pickers, hide button, tip bar, page panel, rights dialog, spinner) and
// acts on a hub signal only when the signal names it.

#include "Component/WindowKind.h"

#include <QWidget>

#include <memory>

class CVideoCtrl;
class DlgWhiteBoardAnnotationAuth;
class DlgWhiteBoardHide;
class DlgWhiteBoardLoading;
class DlgWhiteBoardPagePanel2;
class DlgWhiteBoardPenSelect;
class DlgWhiteBoardShareTipBar;
class DlgWhiteBoardToolbar;
class LumoWBInfoModelv1;
class WhiteboardTools;

class DlgWhiteBoardV1 : public QWidget {
    Q_OBJECT
public:
    // Created on first call; GetWBInstPtr does not create it.
    static DlgWhiteBoardV1* GetInstance();
    static DlgWhiteBoardV1* GetWBInstPtr() { return s_pInst; }
    // Destroys the window (only a log line when there is none).
    static void Release();
    ~DlgWhiteBoardV1() override;
    // Shown, its bars follow once its own window is mapped.
    void setVisible(bool visible) override;

    // Starts the kit in the window (sized and shown by the caller): 100 ms
    // later for the sharer, s_iViewerStartMs for a viewer. Always true.
    bool InitWB(const QString& qstrName, bool bLocalShare, bool bUnused);
    // From a viewer's board's opening until its kit starts; tests shorten it.
    static inline int s_iViewerStartMs = 2000;
    // Ends the kit's run when it runs; the caller detaches the window.
    void LogoutWB();
    void SetRoomToolbarPtr(QWidget* pToolbar) { m_pToolbar = pToolbar; }
    QWidget* GetRoomToolbarPtr() const { return m_pToolbar; }
    void hideWBPopup();
    void initWBSlot();
    void deInitWBSlot();

    // 0 idle, 1 starting, 2 running.
    int wbStatus() const { return m_iWBStatus; }
    bool isKitRunning() const { return m_iWBStatus == 2; }
    bool isConnected() const { return m_bWBConnected; }

    // ---- tools, saving, drawing rights and layout ----
    // Button to kit tool and back (0 for none); the first generation has no redo.
    static int getWBToolType(int iButton);
    static int getWBLocalToolType(int iKitTool);
    // Restores the remembered whiteboard choice.
    void SetWBTool();
    // Back to the tool of the toolbar's previously pressed button.
    void changeToPreWBTool();
    // A member's drawing right: non-zero lets the local user draw (tools
    // shown), 0 stops it; a toast names the member.
    void SetEnableWB(CVideoCtrl* pVideoCtrl, int iEnable);
    void resetWBToolPos();
    void showShareTipBar(bool bUnused);

    DlgWhiteBoardToolbar* toolbar() const { return m_pWBToolbar; }
    DlgWhiteBoardPenSelect* penSelect() const { return m_pDlgWBPenSelect; }
    DlgWhiteBoardPenSelect* highlighterSelect() const { return m_pDlgWBPenHightlighter; }
    DlgWhiteBoardPenSelect* shapeSelect() const { return m_pDlgWBShapeSelect; }
    DlgWhiteBoardHide* hideButton() const { return m_pDlgWBHide; }
    DlgWhiteBoardShareTipBar* shareTipBar() const { return m_pDlgWBShareTipBar; }
    DlgWhiteBoardPagePanel2* pagePanel() const { return m_pDlgWBPagePanel; }
    DlgWhiteBoardAnnotationAuth* annotationAuth() const { return m_pDlgWBAnnotationAuth; }
    DlgWhiteBoardLoading* loading() const { return m_pDlgWBLoading; }
    // The file the last page save wrote (empty before any or after a failure).
    QString lastSavedPage() const { return m_qstrLastSavedPage; }

public slots:
    void slotWBInitCompleted(bool bSuccess);
    void slotWBBtnPressPen();
    void slotWBBtnCleanScreen(bool bClean);
    void slotWBBtnPressSelect();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DlgWhiteBoardV1();
    void showOwnBars();
    void startKit(const LumoWBInfoModelv1& model);
    void appearanceStep();
    void followUpStep();

    // Hub reactions (DlgWhiteBoardV1_Tools.cpp).
    void initTools();
    void onNetworkChange(bool bConnected);
    void onToolEnable(int iTool, bool bEnable);
    void onPressSave();
    void onBtnAnnotationAudh();
    void onChangePageIdx(int iCur, int iTotal);
    void onChangeToPageIdx(int iPage);
    // Collapsing and placing (DlgWhiteBoardV1_Placement.cpp).
    void onPressHide(bool bHide);
    void showTools();
    // The window's rectangle on the screen.
    QRect boardRect() const;
    void onClickShareTipBar(bool bShowToolbar);

    static DlgWhiteBoardV1* s_pInst;
    static DlgWhiteBoardV1* s_pTmpThis;

    DlgWhiteBoardToolbar* m_pWBToolbar = nullptr;
    std::unique_ptr<WhiteboardTools> m_pTools;
    DlgWhiteBoardPenSelect* m_pDlgWBPenSelect = nullptr;
    DlgWhiteBoardPenSelect* m_pDlgWBPenHightlighter = nullptr;
    DlgWhiteBoardPenSelect* m_pDlgWBShapeSelect = nullptr;
    DlgWhiteBoardHide* m_pDlgWBHide = nullptr;
    DlgWhiteBoardShareTipBar* m_pDlgWBShareTipBar = nullptr;
    DlgWhiteBoardPagePanel2* m_pDlgWBPagePanel = nullptr;
    DlgWhiteBoardAnnotationAuth* m_pDlgWBAnnotationAuth = nullptr;
    DlgWhiteBoardLoading* m_pDlgWBLoading = nullptr;
    QWidget* m_pToolbar = nullptr;
    int m_iWBStatus = 0;
    bool m_bWBConnected = true;
    // Its bars show once its window is mapped.
    WindowKind::OwnedAfterMap m_ownBars;
    QString m_qstrLastSavedPage;
};
