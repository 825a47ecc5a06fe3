#pragma once
// The AI summary as a small floating dialog: title, the summary page, copy,
// save and summarise again, and a button that moves the summary into the
// room's side window. The meeting room creates it hidden and shows it on the
// hub's sigShowDlgAISummary.

#include <QDialog>
#include <QPoint>

#include <functional>

class MeetingRoomSideWndAISummary;
class QLabel;
class QMouseEvent;
class QPushButton;
class QScrollArea;
class WidgetMacTitle;

class DlgAISummary : public QDialog {
    Q_OBJECT
public:
    explicit DlgAISummary(QWidget* parent = nullptr);
    ~DlgAISummary() override;

    // Shows or hides the side button by the room's size and the sharing state.
    void TestShowSlideBtn();
    // Drags the dialog: the room's event filter forwards presses and moves.
    void testMove(QMouseEvent* event);

    MeetingRoomSideWndAISummary* page() const { return m_pPage; }
    QPushButton* copyButton() const { return m_pBtnCopy; }
    QPushButton* saveButton() const { return m_pBtnSave; }
    QPushButton* againButton() const { return m_pBtnAgain; }
    QPushButton* sideButton() const { return m_pBtnSide; }
    QPushButton* closeXButton() const { return m_pBtnCloseX; }
    QLabel* tipLabel() const { return m_pTip; }
    QScrollArea* scrollArea() const { return m_pScroll; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

    // Where save asks for a path; tests replace the platform dialog.
    void setSavePathAsker(std::function<QString(QWidget*, const QString&, const QString&)> ask);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void InitSlotMap();
    void onButtonsState(bool bLoading);
    void onSummaryHeight(int iH);
    void setCommandsEnabled(bool bEnabled);
    void closeSummary();
    void on_pushButton_copy_clicked(bool);
    void on_pushButton_save_clicked(bool);
    void on_pushButton_sumarryAgain_clicked(bool);
    void on_pushButton_closeX_clicked(bool);
    void on_pushButton_side_clicked(bool);

    QWidget* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pTip = nullptr;
    QScrollArea* m_pScroll = nullptr;
    MeetingRoomSideWndAISummary* m_pPage = nullptr;
    QPushButton* m_pBtnCopy = nullptr;
    QPushButton* m_pBtnSave = nullptr;
    QPushButton* m_pBtnAgain = nullptr;
    QPushButton* m_pBtnCloseX = nullptr;
    QPushButton* m_pBtnSide = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    std::function<QString(QWidget*, const QString&, const QString&)> m_fnAskSavePath;
    bool m_bFollow = true;
    QPoint m_ptPress;
};
