#pragma once
// Tells the user that changing the password needs a bound phone number.
// Accepted only through "去绑定"; every other way out rejects.

#include <QDialog>

namespace Ui {
class mainui_confirm;
}
class QPushButton;
class WidgetMacTitle;

class mainui_confirm : public QDialog {
    Q_OBJECT
public:
    explicit mainui_confirm(QWidget* parent = nullptr);
    ~mainui_confirm() override;

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pBtn);

private:
    void closeWith(int iResult);

    Ui::mainui_confirm* ui;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
