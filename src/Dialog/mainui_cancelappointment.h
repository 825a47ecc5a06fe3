#pragma once
// Yes/no question of the meeting pages ("确定取消该会议？" by default).
// Accepted only through "确定"; "取消", the close dot and the form's close
// button reject. The dialog can be dragged with the left button.

#include <QDialog>
#include <QPoint>

namespace Ui {
class mainui_cancelappointment;
}
class QPushButton;
class WidgetMacTitle;

class mainui_cancelappointment : public QDialog {
    Q_OBJECT
public:
    explicit mainui_cancelappointment(QWidget* parent = nullptr);
    ~mainui_cancelappointment() override;

    // Replaces the question text.
    void SetGuideText(const QString& qstrText);

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pBtn);

protected:

private:
    void placeButtons();

    Ui::mainui_cancelappointment* ui;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
