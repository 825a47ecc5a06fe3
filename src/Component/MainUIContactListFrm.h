#pragma once
// The organisation address-book window: one contact picker under a title
// area; it forwards the picker's OK and Cancel and never hides itself (the
// window that opened it for a selection does). The hub makes the one
// instance and refills it after a log-out.

#include <QDialog>
#include <QList>
#include <QPoint>

class ContactList;
class EnterpriseContact;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WidgetMacTitle;

class MainUIContactListFrm : public QDialog {
    Q_OBJECT
public:
    explicit MainUIContactListFrm(QWidget* parent = nullptr);
    ~MainUIContactListFrm() override;

    void init();
    void addContactsList();
    void addSelectContactsList(QList<EnterpriseContact*>* pList);

    ContactList* contactList() const { return m_pContactList; }
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }
    QLabel* titleLabel() const { return m_pTitleLabel; }

signals:
    void contactSelectFinished(QList<EnterpriseContact*>* pList);
    void contactSelectCancel();

public slots:
    void on_ContactPushButtonOK(QList<EnterpriseContact*>* pList);
    void on_ContactPushButtonCancel();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    void onAddOneContact(EnterpriseContact* pEC);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ContactList* m_pContactList = nullptr;
    QFrame* m_pTitleFrame = nullptr;
    QWidget* m_pTitleWidget = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
