#pragma once
// The attendee list of one page of the attendee panel, painted in one
// widget: all attendees, those whose microphone is on, or the invited chat
// contacts who have not joined. It paints only the rows in view, from a copy
// of the hub's order taken under the hub's lock, and keeps what it painted
// (rows, texts, button rectangles) for its own hit tests: a press acts only
// on a button that is drawn, and only while its attendee or contact is still
// there. Button presses go out as the hub's signals; the room and the hub act.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class CVideoCtrl;
class MessageTip;
class QPainter;
struct tagZelChatUnJoinPerson;

class AttendeeMyWidget : public QWidget {
    Q_OBJECT
public:
    explicit AttendeeMyWidget(QWidget* parent = nullptr);
    ~AttendeeMyWidget() override;

    enum Mode { AllAttendees, MicOn, UnJoined };
    // How long after a refused whiteboard choice its toast comes.
    static constexpr int kLimitToastDelayMs = 200;
    // The page is chosen once, after construction.
    void setAttendeeOpenMicList();
    void setZelChatUnJoinList();
    Mode mode() const { return m_eMode; }

    // Left edge of every row.
    void setItemXPos(int iX);
    int itemXPos() const { return m_iItemX; }
    // In the panel's pop-up style avatar and texts move 16 px right.
    void setPopupIndent(bool bIndent);
    bool popupIndent() const { return m_bPopupIndent; }
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_colorBack; }

    // Whiteboard mode: the rows of the other attendees with a radio each that
    // chooses who may annotate the sharer's whiteboard.
    void setForWhiteBoard(bool bForWhiteBoard);
    bool isForWhiteBoard() const { return m_bForWhiteBoard; }
    // The whiteboard list's own search (the room's attendee search is left
    // alone): only the attendees matching the text, all for an empty text.
    void setOwnSearch(const QString& qstrText);

    // Scrolling: the offset is kept within 0 .. max(0, all rows - height).
    void addCurStartPosY(int iDelta);
    void setCurStartPosY(int iPos);
    int curStartPosY() const { return m_iStartPosY; }
    int allItemHeight() const { return m_iAllItemHeight; }
    int scrollbarLength() const { return m_iScrollbarH; }
    // The thumb of the last paint; empty when none was drawn.
    QRect scrollbarRect() const { return m_rectScrollbar; }

    // What the last paint drew, for the hit tests (and for tests to read).
    struct PaintedButton {
        int type = 0;          // AttendeeRowRules::ButtonType
        QRect rect;
        bool open = false;     // camera or microphone open, the radio chosen, as shown
        bool present = true;   // the device exists (else its "none" picture)
    };
    struct PaintedRow {
        CVideoCtrl* record = nullptr;   // compared only; read while the hub holds it
        std::string userId;
        QRect rect;
        QString name;          // as drawn, cut to its room
        QString tag;
        bool avatarImage = false;   // the head image (else the initials circle)
        QRect tipRect;         // the screenshot tip icon; empty when none
        std::vector<PaintedButton> buttons;   // only those drawn
    };
    struct PaintedContact {
        QString openId;
        QRect rect;
        QString name;
        QString status;
        QRect removeRect;      // empty when no remove button is drawn
        QRect recallRect;      // empty when no recall or cancel button is drawn
        bool callAgain = false;   // the recall button reads "重新呼叫"
    };
    const std::vector<PaintedRow>& paintedRows() const { return m_vecRows; }
    const std::vector<PaintedContact>& paintedContacts() const { return m_vecContacts; }
    // The text under the empty-page picture of the last paint; empty while rows show.
    QString placeholderText() const { return m_qstrPlaceholder; }
    MessageTip* screenShotTip() const { return m_pScreenShotTip; }

public slots:
    void slotUpdateAttendeeWidget();
    void slotUpdateZelChatUnJoinList();

signals:
    // Rows of the microphone-on page, after each update of its extents.
    void sigUpdateMicOnNum(int iNum);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateExtents(int iNum);
    int clampedOffset(int iPos) const;
    void drawAttendeeList(QPainter& painter);
    void drawAttendeeItem(QPainter& painter, CVideoCtrl* pRecord, const QRect& rcRow, bool bViewerManager,
                          bool bHasViewer, bool bForbidShots, const CVideoCtrl* pLocal);
    void drawZelChatList(QPainter& painter);
    void drawZelChatUnJoinItem(QPainter& painter, const tagZelChatUnJoinPerson& person, const QRect& rcRow,
                               bool bViewerManager);
    void drawPlaceholder(QPainter& painter, const QString& qstrText, int iTextLeft, int iTextRight);
    void drawScrollbar(QPainter& painter);
    bool testPressAttendeeButton(const QPoint& pt);
    // The whiteboard radio of a live record: flips its choice unless the
    // limit is reached (then a toast, nothing changes).
    void pressWhiteboardRadio(CVideoCtrl* pRecord);
    bool testPressZelChatButton(const QPoint& pt);
    void testHoverAttendeeButton(const QPoint& pt);
    void testHoverZelChatButton(const QPoint& pt);
    bool ownSearchMatches(const CVideoCtrl* pRecord) const;
    // The row's record when the hub still holds it as the same attendee, else null (logged).
    CVideoCtrl* liveRecord(const PaintedRow& row) const;

    Mode m_eMode = AllAttendees;
    int m_iStartPosY = 0;
    int m_iAllItemHeight = 0;
    int m_iScrollbarH = 0;
    int m_iItemX = 0;
    bool m_bPopupIndent = false;
    bool m_bForWhiteBoard = false;
    QString m_qstrOwnSearch;
    QColor m_colorBack{QStringLiteral("#25282F")};
    QRect m_rectScrollbar;
    bool m_bThumbDragging = false;
    bool m_bContentDragging = false;
    QPoint m_ptLast;
    std::vector<PaintedRow> m_vecRows;
    std::vector<PaintedContact> m_vecContacts;
    QString m_qstrPlaceholder;
    QString m_qstrHoverRemove;   // open id under the cursor's remove button
    QString m_qstrHoverRecall;   // open id under the cursor's recall or cancel button
    MessageTip* m_pScreenShotTip = nullptr;
};
