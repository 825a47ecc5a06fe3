#pragma once
// Incoming-invitation pop-up in the bottom-right corner of the screen. Both
// buttons only close it; it closes itself on the fifth one-second tick.

#include <QDialog>
#include <QString>

namespace Ui {
class mainui_invitationdlg;
}
class ContactWgt;
class QTimer;

class mainui_invitationdlg : public QDialog {
    Q_OBJECT
public:
    // qstrName names the avatar chip; qstrText is the name line.
    mainui_invitationdlg(QWidget* parent, QString qstrName, QString qstrText);
    ~mainui_invitationdlg() override;

    // Ticks counted so far; shared by every open pop-up.
    static int stayCount() { return s_iStayCount; }

public slots:
    void myStay();

private:
    Ui::mainui_invitationdlg* ui;
    ContactWgt* m_pAvatar = nullptr;
    QTimer* m_pTimer = nullptr;
    static int s_iStayCount;
};
