#pragma once
// The meeting home page of the main window: a column of items on the left
// and their sub-pages on the right (my meetings, join, start, control
// assistant so far).

#include <QWidget>

#include <cstdint>

class MainUIMeetingJoinWgt;
class MainUIMeetingStartWgt;
class MainUiControlAssistant;
class MainUiMyMeetingManagerFrm;
class QButtonGroup;
class QStackedWidget;

class MainUiMeetingWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingWgt(QWidget* parent = nullptr);

    MainUIMeetingStartWgt* getMainUIMeetingStartWgtPtr() const { return m_pStartWgt; }
    MainUIMeetingJoinWgt* getMainUIMeetingJoinWgtPtr() const { return m_pJoinWgt; }
    MainUiMyMeetingManagerFrm* getMeetingManagerFrm() const { return m_pManagerFrm; }
    MainUiControlAssistant* getControlAssistant() const { return m_pAssistant; }
    // The sub-page shown (0 my meetings, 1 join, 2 start, 3 schedule,
    // 4 share screen, 5 control assistant).
    uint currentItem() const { return m_uCurrentItem; }
    QStackedWidget* stack() const { return m_pStack; }
    // Back to the first sub-page and the lists' first state.
    void ResetStatus();
    void InitMeetingManagerFrm();

signals:
    void MainUiMeetingSignal(int msg, uint param);
    void mySig_Min();
    void mySig_Close();
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void mySlotWhichItemSelect(uint item);
    void slotJoinEvent(int msg, uintptr_t param);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* pageOf(uint item) const;

    QStackedWidget* m_pStack = nullptr;
    QButtonGroup* m_pItems = nullptr;
    MainUiMyMeetingManagerFrm* m_pManagerFrm = nullptr;
    MainUIMeetingJoinWgt* m_pJoinWgt = nullptr;
    MainUIMeetingStartWgt* m_pStartWgt = nullptr;
    MainUiControlAssistant* m_pAssistant = nullptr;
    uint m_uCurrentItem = 0;
};
