#pragma once
// The meeting home page of the main window: a column of six items on the
// left (my meetings, join, start, schedule, share screen, control
// assistant) and their sub-pages on the right, exactly one item selected.

#include <QWidget>

#include <cstdint>

class MainUIMeetingJoinWgt;
class MainUIMeetingStartWgt;
class MainUIScreenShareWgt;
class MainUiControlAssistant;
class MainUiMeetingAppointMeeting;
class MainUiMyMeetingManagerFrm;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class SelectButton;

class MainUiMeetingWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingWgt(QWidget* parent = nullptr);
    ~MainUiMeetingWgt() override;

    MainUIMeetingStartWgt* getMainUIMeetingStartWgtPtr() const { return m_pStartWgt; }
    MainUIMeetingJoinWgt* getMainUIMeetingJoinWgtPtr() const { return m_pJoinWgt; }
    MainUiMyMeetingManagerFrm* getMeetingManagerFrm() const { return m_pManagerFrm; }
    MainUIScreenShareWgt* getScreenShareWgt() const { return m_pScreenShare; }
    // The schedule form and the control assistant, built on their first use.
    MainUiControlAssistant* getControlAssistant();
    MainUiMeetingAppointMeeting* getAppointMeeting();
    SelectButton* itemButton(uint item) const { return item < 6 ? m_buttons[item] : nullptr; }
    // The selected item (0 my meetings, 1 join, 2 start, 3 schedule,
    // 4 share screen, 5 control assistant).
    uint currentItem() const { return m_uSelectIndex; }
    QStackedWidget* stack() const { return m_pStack; }
    // Item 0 and the lists' first state.
    void ResetStatus();
    void InitMeetingManagerFrm();

signals:
    void MainUiMeetingSignal(int msg, uint param);
    void mySig_Min();
    void mySig_Max(bool bMax);
    void mySig_Close();
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void mySlotWhichItemSelect(uint index);
    void editMetting(int id);
    void slotJoinEvent(int msg, uint param);
    void myMinSlot();
    void on_minButton_clicked();
    void myCloseSlot();
    void on_closeButton_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onAppointMeetingSuccess();
    void addPage(QWidget* page);

    QFrame* m_pFrameLeft = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QPushButton* m_pMinButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QLabel* m_pBarCode = nullptr;
    QLabel* m_pScanText1 = nullptr;
    QLabel* m_pScanText2 = nullptr;
    SelectButton* m_buttons[6] = {};
    MainUiMyMeetingManagerFrm* m_pManagerFrm = nullptr;
    MainUIMeetingJoinWgt* m_pJoinWgt = nullptr;
    MainUIMeetingStartWgt* m_pStartWgt = nullptr;
    MainUIScreenShareWgt* m_pScreenShare = nullptr;
    MainUiMeetingAppointMeeting* m_pAppoint = nullptr;
    MainUiControlAssistant* m_pAssistant = nullptr;
    uint32_t m_uSelectIndex = 0;
};
