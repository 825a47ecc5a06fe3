#pragma once
// The live subtitle box: a transparent overlay that paints, above the meeting
// toolbar, the latest words of each speaker in one or two languages. Up to
// three windows show the same process-wide lines: in the video area, floating
// over a shared screen, and on the extended screen. The lines themselves are
// kept once per process (SubtitleLines), fed by one receiver and expired by
// one timer, whatever windows come and go.

#include "MeetingRoom/Subtitles/SubtitleLines.h"

#include <QImage>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

class DlgV2Subtitle : public QWidget {
    Q_OBJECT
public:
    explicit DlgV2Subtitle(QWidget* parent = nullptr);
    ~DlgV2Subtitle() override;

    // One assistant message (the arguments of the hub's sigShowSubtitleMsg);
    // dropped outside a meeting.
    static void AddMessage(QString strWordID, QString strUserID, qlonglong i64TS, QString strName, QString strMsgCh,
                           QString strMsgEn);
    static void CleanSubtitleList();
    static void TestShowSubtitleItem();
    static const SubtitleLines& shownLines();
    // How many windows exist (the audio check runs while one does).
    static int windowCount();

    void SetInExtendScreen(bool bIn) { m_bInExtendScreen = bIn; }
    bool IsInExtendScreen() const { return m_bInExtendScreen; }
    void SetFloating(bool bFloating) { m_bFloating = bFloating; }
    bool IsFloating() const { return m_bFloating; }

    // Hover and buttons of a window the host forwards input to.
    void TestHoverItem(const QPoint& pt);
    bool TestPressButton(const QPoint& pt);

    // Painted geometry, for hit tests: the box and the three buttons (null
    // when not drawn).
    QRect boxRect() const { return m_rcHover; }
    QRect closeRect() const { return m_rcClose; }
    QRect settingsRect() const { return m_rcSettings; }
    QRect sideRect() const { return m_rcSide; }
    bool isHovered() const { return m_iHoverIndex == 0; }
    // The text the box showed at its last paint: the tip, or the lines
    // (names and words as the user reads them), empty when nothing showed.
    QString paintedText() const { return m_qstrPainted; }
    int GetRoomToolbarHeight() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the box shows and where, for the window's present size.
    struct Box {
        QRect rect;            // null: no box
        bool bTip = false;
        int textHeight = 0;    // of the tip's text
        QString markup;        // the lines, as tables
        int header = 0;        // the hovered header's height; 0 unhovered
        int noticeHeight = 0;
    };
    Box layoutBox() const;
    void PaintTip(QPainter& painter, const Box& box);
    void MyPaint2(QPainter& painter, const Box& box);
    // The floating band shows its box alone: shaped to it before it paints.
    void fitBandToBox();
    void refresh();
    static bool roomIsBig();
    friend class DlgV2SubtitleArea;

    QRect m_rcHover;
    int m_iHoverIndex = -1;
    bool m_bInExtendScreen = false;
    QRect m_rcClose;
    QRect m_rcSettings;
    QRect m_rcSide;
    bool m_bFloating = false;
    QString m_qstrPainted;
};

// The transparent scroll area that hosts a subtitle window and decides,
// by the subtitle settings and the screens, whether it shows.
class DlgV2SubtitleArea : public QScrollArea {
    Q_OBJECT
public:
    DlgV2SubtitleArea(QWidget* parent, bool bFloating);
    ~DlgV2SubtitleArea() override;

    void TestDisplay(bool bShow);
    void SetInExtendScreen(bool bIn);
    void TestMouseMove(const QPoint& pt, const QPoint& unused = {});
    bool TestMousePress(const QPoint& pt, const QPoint& unused = {});
    DlgV2Subtitle* subtitleWindow() const { return m_pSubtitle; }

private:
    void onSideWindowAsked();
    void onLocalShare(bool bShare);
    void scrollToBottomAndRepaint();

    DlgV2Subtitle* m_pSubtitle = nullptr;
    bool m_bInExtendScreen = false;
};
