#pragma once
// The two small windows of a breakout's end, both children of the panel:
// the host's time-up prompt (end all groups or go on) and the members'
// notice that the groups close in some seconds, with a way back at once.

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class WidgetMacTitle;

class BreakDiscussion : public QDialog {
    Q_OBJECT
public:
    explicit BreakDiscussion(QWidget* parent = nullptr);
    QPushButton* continueButton() const { return m_pPbContinue; }
    QPushButton* finishButton() const { return m_pPbFinish; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }

signals:
    void sigHideGrayWidget();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pbContinue_clicked();
    void on_pbFinish_clicked();

private:
    void dismiss();

    QPushButton* m_pPbContinue = nullptr;
    QPushButton* m_pPbFinish = nullptr;
    QPushButton* m_pPushButtonClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
};

class ToastDiscussCutDown : public QWidget {
    Q_OBJECT
public:
    // seconds: the panel's end countdown, read at every refresh.
    explicit ToastDiscussCutDown(std::function<int()> seconds, QWidget* parent = nullptr);
    QLabel* middleLabel() const { return m_pLblMiddle; }
    QPushButton* returnButton() const { return m_pBtnRightReturn; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }
    // Refresh period; tests shorten it.
    void setRefreshInterval(int iMs);

private slots:
    void slotTimeout();

private:
    void returnToMainMeeting();

    std::function<int()> m_fnSeconds;
    QLabel* m_pLblMiddle = nullptr;
    QPushButton* m_pBtnRightReturn = nullptr;
    QPushButton* m_pPushButtonClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    QTimer* m_pTimer = nullptr;
};
