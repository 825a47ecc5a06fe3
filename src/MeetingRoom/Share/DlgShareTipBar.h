#pragma once
// The small floating bar shown while the local user shares: one painted,
// frameless, always-on-top window for the process. It tells that a share runs
// (or is paused), counts unread chat messages and pending applications, sits
// above or below the share toolbar, drags it along, shows it when the pointer
// comes near and hides it after a while without the pointer.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <QPointer>

#include <functional>

class DlgV2SubtitleArea;

class DlgShareTipBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;
    static constexpr int kShareWidth = 130;
    static constexpr int kIdleHideMs = 5000;
    static constexpr int kHoverTickMs = 200;

    // Creates the bar on first use.
    static DlgShareTipBar* GetInstance(QWidget* parent);
    // Deletes the bar; the next GetInstance makes a new one.
    static void Release();
    ~DlgShareTipBar() override;

    // Zeroes both counters.
    void ResetData();
    // Texts and widths for the counters and the share; resizes the bar.
    void ResetSize();
    // The bar was last left in the upper half of the room's screen.
    bool IsUpperScreen() const;
    // The toolbar, or else the bar, lies on the room's screen.
    bool IsTipBarInRoomScreen() const;
    QRect GetGlobalRect() const;
    bool IsHasNotReadMsg() const { return m_iMsgNum > 0; }
    // The local user is host or administrator and an application waits.
    bool IsHasNotHandleApply() const;
    // The share toolbar starts a drag: the bar's position is the start.
    void SetDragStartPos();
    // Hides and shows the bar to refresh its window, nothing else.
    void ReShow();
    // The subtitle strip keeps above window while that shows (the tools of
    // the annotation over the share), placed anew as it shows, hides or
    // moves; null: no window to keep above.
    void KeepSubtitleAbove(QWidget* window);
    // Where the subtitle strip goes: along the bottom of the work area of the
    // bar's screen, above the window it keeps above and the picture in
    // picture.
    QRect SubtitleRect() const;
    // The strip of that height in the work area avail, as low as it goes
    // clear of every window of keepClear: along the bottom, else just above
    // one of them. Where none leaves it room, along the bottom.
    static QRect SubtitleStripRect(const QRect& avail, int height, const QVector<QRect>& keepClear);

    // One tick of the hover timer (every 200 ms while shown): the pointer
    // over the bar or the toolbar keeps the toolbar; 5 s away from both
    // hide it.
    void HoverTick();
    // The clock of the idle time, in milliseconds (tests step it).
    void SetClock(std::function<qint64()> clock);

    // What the user sees.
    QString shareText() const { return m_qstrShareText; }
    QString applyText() const { return m_qstrApplyText; }
    QString msgText() const { return m_qstrMsgText; }
    int msgCount() const { return m_iMsgNum; }
    int applyCount() const { return m_iApplyNum; }
    QRect applyHitRect() const { return m_rcApply; }
    QRect msgHitRect() const { return m_rcMsg; }
    int shareSectionWidth() const { return m_iShareWidth; }
    int applySectionWidth() const { return m_iApplyWidth; }
    int msgSectionWidth() const { return m_iMsgWidth; }

signals:
    void sigShowShareTipBar(bool bShow);
    void sigClickApplyTip();
    void sigClickMsgTip();
    void sigHadRecvMessage();
    void sigShowChatWidget();
    void sigPrivilegeApply(int iApplyCount);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    explicit DlgShareTipBar(QWidget* parent);
    static DlgShareTipBar* s_pInst;
    void connectSignals();
    void onShowShareTipBar(bool bShow);
    void onShareToolMove();
    void onPrivilegeApply(int n);
    void onPointerOverBar();
    void showToolBarIfHidden();
    void TestShowSubtitle(bool bShow);
    void WatchPicInPic();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeAt(int x, int y);
    qint64 now() const;
    void touch() { m_i64LastActive = now(); }

    int m_iMsgNum = 0;
    int m_iApplyNum = 0;
    QString m_qstrShareText;
    QString m_qstrApplyText;
    QString m_qstrMsgText;
    int m_iShareWidth = kShareWidth;
    int m_iApplyWidth = 0;
    int m_iMsgWidth = 0;
    int m_iBarWidth = kShareWidth;
    QRect m_rcApply;
    QRect m_rcMsg;
    QFont m_font;
    QImage m_imgApply;
    QImage m_imgMsg;
    bool m_bPressed = false;
    QPoint m_ptStart;        // the bar's position at the press
    QPoint m_ptPress;        // the global pointer at the press
    QPoint m_ptRemembered;   // where the bar was last left; (0, 0) none
    bool m_bReshowing = false;
    qint64 m_i64LastActive = -1;   // idle clock; -1 until the first tick
    QTimer m_hoverTimer;
    std::function<qint64()> m_clock;
    // The live subtitle strip floating over the shared screen while subtitles are on.
    DlgV2SubtitleArea* m_pSubtitleArea = nullptr;   // no parent: deleted here when it goes
    QPointer<QWidget> m_pSubtitleKeepsAbove;
    QPointer<QWidget> m_pSubtitlePicInPic;   // the screen module's small window, watched as it moves
};
