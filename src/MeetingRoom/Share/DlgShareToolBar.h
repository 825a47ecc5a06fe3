#pragma once
// The floating toolbar that stands in for the room's toolbar while the local
// user shares: one painted, frameless, always-on-top window for the process.
// Devices with their menus, attendees, more, annotation with its rights
// pop-up, the share's end and its options. The share tip bar shows, hides and
// drags it; the room and the room's toolbar carry out its buttons.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>

class DlgShareToolAnnotateMenu;

class DlgShareToolBar : public QWidget {
    Q_OBJECT
public:
    enum Button {
        BtnNone = 0,
        BtnMic = 1,
        BtnMicArrow,
        BtnSpeaker,
        BtnSpeakerArrow,
        BtnCamera,
        BtnCameraArrow,
        BtnAttendee,
        BtnMore,
        BtnAnnotate,
        BtnAnnotateArrow,
        BtnEndShare,
        BtnShareOptions,
        ButtonCount = BtnShareOptions
    };
    static constexpr int kWidth = 606;
    static constexpr int kHeight = 76;

    // Creates the bar on first use.
    static DlgShareToolBar* GetInstance(QWidget* parent = nullptr);

    // The bar may hide when idle: no pop-up of its own and no microphone
    // menu is open.
    bool IsCanHide() const;
    // The window's rectangle; the null rectangle while hidden.
    QRect GetGlobalRect() const;
    // Global x of the middle of the more button.
    int GetMoreBtnXPos() const;
    void SetShowMicMenu(bool bShow);
    void SetShowSpeakMenu(bool bShow);
    void SetShowCameraMenu(bool bShow);
    bool isMicMenuShown() const { return m_bMicMenu; }
    bool isSpeakMenuShown() const { return m_bSpeakMenu; }
    bool isCameraMenuShown() const { return m_bCameraMenu; }
    void SetShowMoreMenuTag(bool bShow) { m_bShowMoreMenu = bShow; }
    // Clears or sets the wanted-open flag of one of its pop-ups.
    void SetShowPopupMenuTag(QWidget* menu, bool bShow);
    // The annotate button: asks for the annotation layer on a screen share.
    void OnClickAnnonate();

    // What the user sees and the tests read.
    // The button's rectangle as last painted (null when not painted).
    QRect buttonRect(Button id) const;
    int highlightedButton() const { return m_iHighlight; }
    // Label of the end button ("结束共享" or "共享屏幕").
    QString endShareText() const;
    // The caption painted on the button; empty for the arrows.
    QString buttonText(Button id) const;
    DlgShareToolAnnotateMenu* annotateMenu() const { return m_pAnnotateMenu; }
    DlgShareToolAnnotateMenu* shareOptionsMenu() const { return m_pShareMennu; }
    bool isAnnotateMenuWanted() const { return m_bShowAnnonateMenu; }
    bool isShareMenuWanted() const { return m_bShowShareMenu; }
    bool isMoreMenuWanted() const { return m_bShowMoreMenu; }
    int micState() const { return m_iMicState; }
    int cameraState() const { return m_iCameraState; }
    int speakerState() const { return m_iSpeakerState; }
    bool isMeetingLocked() const { return m_bLocked; }

signals:
    void sigShowToolBar(bool bShow);
    void sigShowPopupMenu(bool bShowAnnonateMenu, bool bShowShareMenu);
    void sigShareToolHadShow(bool bHadShow);
    // The tip bar is dragged: the bar follows it.
    void sigShareTipMove();
    // The bar moved: the tip bar follows it.
    void sigShareToolMove();
    void sigToolSpeakerMoreClicked(int ixPos, bool bShow);
    void sigToolMicMoreClicked(int ixPos, bool bShow);
    void sigToolCameraMoreClicked(int ixPos, bool bShow);
    // Its buttons; the room's toolbar acts on them (bForRTCError: asked by a media error).
    void sigShareToolEndShare();
    void sigShareToolClickMic(bool bForRTCError);
    void sigShareToolClickSpeaker();
    void sigShareToolClickCamera(bool bForRTCError);
    void sigShareToolClickAttendee();
    // Annotation of the local share may start: the whiteboard layer opens it.
    void sigShareToolClickAnnonate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    explicit DlgShareToolBar(QWidget* parent);
    void loadImages();
    void connectSignals();
    using Rects = std::array<QRect, ButtonCount + 1>;
    // Button rectangles for the current state (button 10 only while the local
    // share can be annotated); computeButtonRects keeps them for hit tests.
    Rects currentRects() const;
    void computeButtonRects();
    int hitTest(const QPoint& pt) const;
    void setHighlight(int id);
    void repaintButton(int id);
    void onClick(const QPoint& pt);
    void onShowToolBar(bool bShow);
    void onShowPopupMenu(bool bShowAnnonateMenu, bool bShowShareMenu);
    void onShareTipMove();
    void onAnnotateChecked(bool bAllow, bool bShowName);
    void onShareOptionsChecked(bool bShareAudio, bool bSmoothFirst);
    void placePopup(QWidget* menu, int iArrowId, int iRightEdge);
    // Global x of the middle of a button.
    int buttonCentreX(int id) const;
    void paintButton(QPainter& p, int id, const QImage& icon, const QString& label);
    void paintArrow(QPainter& p, int id, bool bDown);

    Rects m_rcButtons{};
    int m_iHighlight = 0;
    int m_iMicState = 0;
    int m_iCameraState = 0;
    int m_iSpeakerState = 0;
    bool m_bLocked = false;
    bool m_bShowAnnonateMenu = false;
    bool m_bShowShareMenu = false;
    bool m_bShowMoreMenu = false;
    bool m_bMicMenu = false;
    bool m_bSpeakMenu = false;
    bool m_bCameraMenu = false;
    bool m_bPressed = false;
    QPoint m_ptPressGlobal;
    QPoint m_ptPressWindow;
    DlgShareToolAnnotateMenu* m_pAnnotateMenu = nullptr;
    DlgShareToolAnnotateMenu* m_pShareMennu = nullptr;

    QImage m_imgMic[3];       // on, off, none
    QImage m_imgSpeaker[3];
    QImage m_imgCamera[3];
    QImage m_imgAttendee;
    QImage m_imgLockedAttendee;
    QImage m_imgMore;
    QImage m_imgAnnotate;
    QImage m_imgEndShare;
    QImage m_imgOpenShare;
    QImage m_imgArrowUp;
    QImage m_imgArrowDown;
    QImage m_imgRedDot;
};
