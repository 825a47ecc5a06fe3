#pragma once
// The share toolbar's more menu: one painted, frameless, always-on-top pop-up
// for the process, hanging from the toolbar's more button. Each row only
// emits its signal; the room's toolbar and its more menu carry them out, so
// both menus behave alike.

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>

class DlgShareToolMoreMenu : public QWidget {
    Q_OBJECT
public:
    // Row ids; 6 and 7 are not used.
    enum Row {
        RowNone = 0,
        RowInvite = 1,
        RowChat = 2,
        RowLayout = 3,
        RowMeetingSet = 4,
        RowCheckIn = 5,
        RowAudioSet = 8,
        RowVideoSet = 9,
        RowEndMeeting = 10,
        RowGroupDiscuss = 11,
        RowAssist = 12,
        RowHelp = 13,
        RowSubtitle = 14,
        RowAISummary = 15,
        RowCount = 15
    };
    static constexpr int kWidth = 132;

    // What decides the rows and their texts.
    struct State {
        int role = 3;                  // local role: 1 host, 2 administrator
        bool inGroup = false;          // inside a breakout group
        bool checkIn = false;          // the check-in row shows
        bool startCheckIn = true;      // no check-in runs: one may be started
        bool groupButton = false;      // the room offers breakout groups
        bool subtitleRight = false;    // second-generation subtitles and the translation right
        bool subtitleOpen = false;
        bool summaryRight = false;
        bool summaryOpen = false;
        bool creator = false;          // the signed-in account created the meeting
        bool helpButton = false;       // an ordinary member of a breakout group
        bool helpPending = false;
    };
    struct Item {
        Row id;
        QString text;
    };
    // The rows shown, top to bottom.
    static QVector<Item> Rows(const State& state);
    // The state now: the local role, the hub, the room and the library.
    State CurrentState() const;

    static DlgShareToolMoreMenu* GetInstance(QWidget* parent = nullptr);
    // Has no effect: the check-in row follows the role and the running
    // check-in.
    void SetCheckInTag(bool) {}

    // The row's rectangle as last painted (null when not painted).
    QRect rowRect(Row id) const;
    // What a click on the row does: its signal, and the menu closes. A row
    // not shown does nothing.
    void pressRow(Row id);
    int highlightedRow() const { return m_iHighlight; }

signals:
    void sigShowShareToolMoreMenu(bool bShow);
    void sigShareToolMoreMenuClickMeetingSet();
    void sigShareToolMoreMenuClickCheckIn();
    void sigShareToolMoreMenuClickAudioSet();
    void sigShareToolMoreMenuClickVideoSet();
    void sigShareToolMoreMenuClickGroupDiscuss();
    void sigShareToolMoreMenuClickAssist();
    void sigShareToolMoreMenuClickHelp();
    void sigShareToolMoreMenuClickV2Subtitle();
    void sigShareToolMoreMenuClickAISummary();
    // Relayed by the room's toolbar.
    void sigShareToolMoreMenuClickInvate();
    void sigShareToolMoreMenuClickChat();
    void sigShareToolMoreMenuClickLayout();
    void sigShareToolMoreMenuClickEndMeeting();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit DlgShareToolMoreMenu(QWidget* parent);
    void onShow(bool bShow);
    void onFocusOut();
    using Rects = std::array<QRect, RowCount + 1>;
    static Rects RectsFor(const QVector<Item>& rows);
    void layoutRows(const QVector<Item>& rows);
    // The check-in row, the height for the rows and the place by the toolbar.
    void fitToRows();
    int hitTest(const QPoint& pt) const;
    void setHighlight(int id);
    void emitRow(int id);
    void closeMenu();
    // Below the toolbar's more button when the tip bar is in the upper half
    // of its screen, above it otherwise.
    QPoint placeFor(int iHeight) const;

    Rects m_rcRows{};
    std::array<QImage, RowCount + 1> m_icons{};
    QImage m_imgRedDot;
    int m_iHighlight = 0;
    bool m_bCheckIn = false;
};
