#pragma once
// Empty enterprise address book: a picture, "您当前没有联系人" and a hint.
// Closed by the close dot; dragged with the left button.

#include <QDialog>
#include <QPoint>

namespace Ui {
class MainUi_Blank_AddressBookDlg;
}
class QPushButton;
class WidgetMacTitle;

class MainUi_Blank_AddressBookDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUi_Blank_AddressBookDlg(QWidget* parent = nullptr);
    ~MainUi_Blank_AddressBookDlg() override;

signals:
    void mouseButtonMove(QPoint ptNewPos);
    void signalMainWindowMove();

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pBtn);

protected:

private:
    Ui::MainUi_Blank_AddressBookDlg* ui;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
