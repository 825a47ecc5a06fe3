#pragma once
// The panel the meeting room docks at its right edge: the subtitle history
// and the AI summary as tabs. It never shows or hides itself; when its last
// tab closes it says so (sigSideWndCloseAllTab) and the room hides it.

#include <QWidget>

class MeetingRoomSideWndAISummary;
class MeetingRoomSideWndSubtitle;
class MeetingRoomSideWndTop;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class MeetingRoomSideWnd : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomSideWnd(QWidget* parent = nullptr);

    int GetTabCount() const;
    int GetCurTabType() const;
    // The pointer is on the handle of either page's vertical scroll bar.
    bool IsMouseOnVerticalScrollBar() const;
    static bool TestMoveOnScrollBar(const QScrollArea* area);

    MeetingRoomSideWndTop* tabBar() const { return m_pTop; }
    QStackedWidget* pages() const { return m_pStacked; }
    MeetingRoomSideWndSubtitle* subtitlePage() const { return m_pSubtitle; }
    MeetingRoomSideWndAISummary* summaryPage() const { return m_pSummary; }
    QScrollArea* subtitleArea() const { return m_pScrollSubtitle; }
    QScrollArea* summaryArea() const { return m_pScrollSummary; }
    QLabel* summaryTip() const { return m_pSummaryTip; }
    QPushButton* copyButton() const { return m_pBtnCopy; }
    QPushButton* saveButton() const { return m_pBtnSave; }
    QPushButton* againButton() const { return m_pBtnAgain; }
    bool followsSubtitles() const { return m_bSubtitleFollow; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void InitSlotMap();
    void onClickTabMenuItem(int iTabType, int iMenuId);
    void onSubtitlePositionChange();
    void onSubtitleHeight(int iH);
    void onSummaryHeight(int iH);
    void onButtonsState(bool bLoading);
    void setCommandsEnabled(bool bEnabled);
    void on_pushButton_copy_clicked(bool);
    void on_pushButton_save_clicked(bool);
    void on_pushButton_sumarryAgain_clicked(bool);

    MeetingRoomSideWndTop* m_pTop = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QScrollArea* m_pScrollSubtitle = nullptr;
    MeetingRoomSideWndSubtitle* m_pSubtitle = nullptr;
    QScrollArea* m_pScrollSummary = nullptr;
    MeetingRoomSideWndAISummary* m_pSummary = nullptr;
    QLabel* m_pSummaryTip = nullptr;
    QPushButton* m_pBtnCopy = nullptr;
    QPushButton* m_pBtnSave = nullptr;
    QPushButton* m_pBtnAgain = nullptr;
    bool m_bSubtitleFollow = true;
    bool m_bSummaryFollow = true;
};
