#pragma once
// The meeting-in-progress dialog and a generic three-button question.
//
// Meeting-in-progress: SetMsgTip + SetHasPopMsgBox, run modally; the result
// is 102 (return to the running meeting) or 101 (start anew, after the user
// confirmed the restart question, tag MsgDlgBox_RestartMeeting); 0 for
// Cancel, the red dot, Escape.
// Generic: CustomizeDialog with a callback shows the dialog non-modally and
// hands 101 (Yes) or 102 (Return) to the callback; cancelling calls nothing.

#include <QDialog>
#include <QPoint>

#include <functional>

namespace Ui {
class ConfirmWidget3;
}
class QAbstractButton;
class QPushButton;
class WidgetMacTitle;

class ConfirmWidget3 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResultYes = 101;
    static constexpr int kResultReturn = 102;

    // bDefaultStyle true: the active palette's sheet; false: the white sheet.
    explicit ConfirmWidget3(bool bDefaultStyle, QWidget* parent = nullptr);
    ~ConfirmWidget3() override;

    void SetMsgTip(const QString& qstrMeetingNo, const QString& qstrSubject);
    // Yes asks the restart question first; the dialog becomes window-modal so
    // that the question (a window of its own) stays usable.
    void SetHasPopMsgBox();
    // An empty button text hides that button; its place in the row stays empty.
    void CustomizeDialog(const QString& qstrMsg, const QString& qstrYes, const QString& qstrReturn,
                         const QString& qstrCancel, const QString& qstrTitle, std::function<void(int)> fnCallback);
    // Swaps the places of the first buttons (Yes, Return, Cancel) carrying these texts.
    void SwitchButtonPos(const QString& qstrText1, const QString& qstrText2);
    void handleCallback(int iResult);

    // The answers. Plain functions, connected explicitly, so that the form's
    // connection by name does not connect them a second time.
    void on_toolButtonReturn_clicked();
    void on_toolButtonCancel_clicked();
    void on_pushButtonClose_clicked();
    void on_pushButtonYes_clicked();

public slots:
    void onEndDlgMsg(int iEndType, int iMsgTag);
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Hides the dialog, then hands the result to the callback or ends the run.
    void answer(int iResult);
    // The restart question is pointless once this dialog has ended.
    void withdrawRestartQuestion();
    QAbstractButton* buttonByText(const QString& qstrText) const;

    Ui::ConfirmWidget3* ui = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    bool m_bMeetingTip = false;
    std::function<void(int)> m_fnCallback;
    bool m_bHasPopMsgBox = false;
};
