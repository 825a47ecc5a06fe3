#pragma once
// The member picker of the annotation rights: the attendee list in its
// whiteboard mode, where each attendee's radio chooses it, with a search
// field. A frameless window owned by its annotation member list; OK closes
// it once a valid number of attendees is chosen.

#include <QWidget>

class AttendeeMyWidget;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class WidgetMacTitle;

class DlgWhiteBoardMemberList : public QWidget {
    Q_OBJECT
public:
    explicit DlgWhiteBoardMemberList(QWidget* parent = nullptr);
    ~DlgWhiteBoardMemberList() override;

    AttendeeMyWidget* attendeeList() const { return m_pAttendeeList; }
    QLineEdit* searchEdit() const { return m_pSearchLineEdit; }
    QAction* clearAction() const { return m_pClearAction; }
    QToolButton* okButton() const { return m_pToolButtonOk; }
    QToolButton* cancelButton() const { return m_pToolButtonCancel; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_toolButtonOk_clicked();
    void on_toolButtonCancel_clicked();
    void on_pbClose_clicked();
    void on_searchLineEdit_textChanged(const QString& qstrText);

private:
    void setNewStyle();

    QFrame* m_pFrameWidget = nullptr;
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pSearchLineEdit = nullptr;
    QFrame* m_pFrame = nullptr;
    QToolButton* m_pToolButtonCancel = nullptr;
    QToolButton* m_pToolButtonOk = nullptr;
    QPushButton* m_pPbClose = nullptr;
    AttendeeMyWidget* m_pAttendeeList = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    QAction* m_pClearAction = nullptr;
};
