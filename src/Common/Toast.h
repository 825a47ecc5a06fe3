#pragma once
// Short notices that show over the application's windows for a few seconds
// and then go away by themselves. Main thread only.
//
// The entry points create, place and show a toast (in a burst, no more in
// one turn of the event loop than the stack shows: ToastBurst); the hub keeps
// the toasts on screen in a stack (sigToastAdd) and deletes each one when its
// fade or timer ends (sigToastRemove) or it leaves the stack. Nobody else
// deletes a toast.

#include "Component/PlacedAsShown.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class IToastMsg;

// Background of a toast.
enum QZelMeetingToastStyle {
    ToastStyle_Default = 1,       // warm beige, rounded
    ToastStyle_MeetingRoom = 2,   // dark "#1E2126", rounded; named state "meetingroom"
    ToastStyle_Chart = 3,         // OK-button colour of the palette, square
};

class Toast : public PlacedAsShown<QWidget> {
    Q_OBJECT
public:
    // Placement inside a widget's geometry (adjustPos).
    enum E_POS {
        POS_TOP_LEFT = 0,
        POS_LEFT = 1,
        POS_BOTTOM_LEFT = 2,
        POS_TOP = 3,
        POS_CENTER = 4,
        POS_BOTTOM = 5,
        POS_TOP_RIGHT = 6,
        POS_RIGHT = 7,
        POS_BOTTOM_RIGHT = 8,
    };

    // bCenterOnShow: centre again on every show. bKeepWindowLevel: leave the
    // native window level alone (otherwise it floats above the Dock).
    explicit Toast(QWidget* parent = nullptr, bool bCenterOnShow = false, bool bKeepWindowLevel = false);
    ~Toast() override;

    // ---- Entry points ----
    // Centred over the reference window, fading. pWidget is not used.
    static void showTip(const QString& qstrText, QWidget* pWidget = nullptr, const QString& qstrIcon = QString(),
                        int iMs = 3000);
    // All three log and show the text as showTip with the tip icon and
    // 3000 ms; the other arguments are not used.
    static void showTipNew(QWidget* pWidget, const QString& qstrText, int iOffsetX, int iOffsetY,
                           const QString& qstrIcon = QString(), int iMs = 3000);
    static void showTipNew(QWidget* pWidget, const QString& qstrText, float fOffsetX, float fOffsetY,
                           const QString& qstrIcon = QString(), int iMs = 3000);
    static void showTipNew(QWidget* pWidget, const QString& qstrText, E_POS ePos, int iOffsetX, int iOffsetY,
                           const QString& qstrIcon = QString(), int iMs = 3000);
    // The usual entry inside a meeting: centred over pWidget when given (a
    // window or a widget in one), else over the reference window. pMsg is not
    // used. Null when the toast waits for the next turn of the event loop.
    static Toast* showTipMeetingRoom(const QString& qstrText, QWidget* pWidget = nullptr, IToastMsg* pMsg = nullptr,
                                     const QString& qstrIcon = QString(), int iMs = 3000, bool bFade = true);
    // "Chat saved" bar at the bottom of pParent with a button that opens the
    // folder. Not put on the hub's stack.
    static Toast* showTipChart(const QString& qstrDir, int iUnused = 0, QWidget* pParent = nullptr, int iMs = 3000);
    // In the middle of the primary screen, or of the first other screen when
    // bPrimary is false and one exists.
    static void showTipScreenCenter(const QString& qstrText, bool bPrimary = true,
                                    const QString& qstrIcon = QString(), int iMs = 3000);
    // Puts the toast on the hub's stack.
    static void posToast(Toast* pToast);

    // ---- One toast ----
    void setWorkingStyleSheet(QZelMeetingToastStyle eStyle);
    QZelMeetingToastStyle workingStyle() const { return m_eStyle; }
    void setText(const QString& qstrText);
    // Icons are never shown: hides the image label.
    void setImage(const QString& qstrPath);
    void setChartToast();
    void adjustPos(QWidget* pWidget, E_POS ePos);
    // Starts the toast's life and shows it: a fade of the window opacity
    // (0.8, held for the first 2000 ms, down to 0.5) or, without fade, a
    // timer; at the end the toast hides and asks the hub to remove it.
    void showAnimation(int iMs, bool bFade);
    void on_clicked_dir(const QString& qstrDir);

signals:
    // Emitted by the hub just before the toast is closed and deleted.
    void on_close_event();

public slots:
    void onAnimationFinish();

protected:
    void paintEvent(QPaintEvent* event) override;
    void placeAsShown() override;

private:
    void setupForm();
    QColor backgroundColor() const;

    QFrame* m_pFrame = nullptr;
    QLabel* m_pImageLabel = nullptr;
    QLabel* m_pTextLabel = nullptr;
    QZelMeetingToastStyle m_eStyle = ToastStyle_Default;
    int m_iBkAlpha = 229;
    bool m_bCenterOnShow = false;
    bool m_bRemoveRequested = false;
    QPointer<QWidget> m_pCentreOn;   // the widget it shows over; none: the reference window
};

// The meeting room's notice, the one way every part of the room shows one:
// over pRef (else the meeting window), no icon, 3000 ms, fading; a text that
// looks like markup (a name may) is shown as text.
Toast* roomToast(const QString& qstrText, QWidget* pRef = nullptr);
