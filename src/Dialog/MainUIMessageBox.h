#pragma once
// The plain modal message box of the windows outside a meeting: title,
// message, OK and an optional Cancel. The answer is the result of the modal
// run: 1 (QDialog::Accepted) for OK, 0 for Cancel, the red dot or Escape.
// Callers create it on the heap, call showCancel(false) for a notice, run it
// through ModalRunner::exec and delete it.

#include <QDialog>
#include <QPoint>

namespace Ui {
class MainUIMessageBox;
}
class QPushButton;
class WidgetMacTitle;

class MainUIMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit MainUIMessageBox(const QString& qstrMessage, QWidget* parent = nullptr);
    ~MainUIMessageBox() override;

    void setMessage(const QString& qstrMessage);
    // false hides Cancel and centres OK in the row.
    void showCancel(bool bShow);

    // The answers. Plain functions, connected explicitly, so that the form's
    // connection by name does not connect them a second time.
    void on_pbClose_clicked();
    void on_pbCancel_clicked();
    void on_pbOk_clicked();

protected:

private:
    void onClickMacButton(int iBtnType, QPushButton* pBtn);

    Ui::MainUIMessageBox* ui = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
