#pragma once
// The sharer's annotation rights for its whiteboard: everybody, chosen
// members (picked in the member list below the option) or nobody else may
// annotate. Showing it only reads the mode in force from the meeting
// library and displays it; OK sends the chosen mode, Cancel goes back to
// the mode shown. A frameless window owned by its whiteboard window.

#include <QPointer>
#include <QWidget>

class DlgWhiteBoardAnnotationList;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class WidgetMacTitle;

class DlgWhiteBoardAnnotationAuth : public QWidget {
    Q_OBJECT
public:
    // parent: the whiteboard window; its logout resets the choice.
    explicit DlgWhiteBoardAnnotationAuth(QWidget* parent);
    ~DlgWhiteBoardAnnotationAuth() override;

    QPushButton* optionAll() const { return m_pPushButtonAll; }
    QPushButton* optionPart() const { return m_pPushButtonPart; }
    QPushButton* optionNoOther() const { return m_pPushButtonNoOther; }
    QPushButton* checkMark() const { return m_pPushButton; }
    QToolButton* okButton() const { return m_pToolButtonOk; }
    QToolButton* cancelButton() const { return m_pToolButtonCancel; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }
    DlgWhiteBoardAnnotationList* memberList() const { return m_pMemberList; }
    // The option chosen now, and the one in force when the dialog was last shown.
    QPushButton* chosenOption() const { return m_pChosen; }
    QPushButton* confirmedOption() const { return m_pConfirmed; }

    void testShowSelect();
    void testResetBtnPos();
    void UpdateCheckButtonPos();
    void setBtnSytle();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonAll_clicked();
    void on_pushButtonPart_clicked();
    void on_pushButtonNoOther_clicked();
    void on_toolButtonOk_clicked();
    void on_toolButtonCancel_clicked();
    void on_pbClose_clicked();

private:
    void chooseOption(QPushButton* pOption);
    void showLimit();
    void sendChosenMode();
    void onLogoutWB(QWidget* pWB);

    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pPushButtonAll = nullptr;
    QPushButton* m_pPushButtonPart = nullptr;
    QPushButton* m_pPushButtonNoOther = nullptr;
    QPushButton* m_pPushButton = nullptr;   // the check mark
    QToolButton* m_pToolButtonOk = nullptr;
    QToolButton* m_pToolButtonCancel = nullptr;
    QPushButton* m_pPbClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    DlgWhiteBoardAnnotationList* m_pMemberList = nullptr;
    QPointer<QWidget> m_pWhiteBoard;
    QPushButton* m_pChosen = nullptr;
    QPushButton* m_pConfirmed = nullptr;
};
