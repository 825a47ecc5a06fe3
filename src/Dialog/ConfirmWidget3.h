#pragma once
// The meeting-in-progress dialog: the user returns to a running meeting of
// theirs (102) or starts anew after confirming that it ends (101); Cancel or
// close give 0. Also a generic three-button question with a callback.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

class ConfirmWidget3 : public QDialog {
    Q_OBJECT
public:
    // bDefaultStyle: the active palette; false: the white look.
    explicit ConfirmWidget3(bool bDefaultStyle, QWidget* parent = nullptr);
    ~ConfirmWidget3() override;

    void SetMsgTip(const QString& qstrMeetingNo, const QString& qstrSubject);
    // Yes asks for a confirmation first; the dialog becomes window-modal.
    void SetHasPopMsgBox();
    void CustomizeDialog(const QString& qstrMsg, const QString& qstrYes, const QString& qstrReturn,
                         const QString& qstrCancel, const QString& qstrTitle, std::function<void(int)> fnCallback);

public slots:
    void on_toolButtonReturn_clicked();
    void on_toolButtonCancel_clicked();
    void on_pushButtonClose_clicked();
    void on_pushButtonYes_clicked();
    void onEndDlgMsg(int iEndType, int iMsgTag);

private:
    void finish(int iResult);

    QLabel* m_pLabelTitle = nullptr;
    QLabel* m_pLabelMsg = nullptr;
    QLabel* m_pLabelMsg2 = nullptr;
    QToolButton* m_pButtonCancel = nullptr;
    QToolButton* m_pButtonReturn = nullptr;
    QPushButton* m_pButtonYes = nullptr;
    QPushButton* m_pButtonClose = nullptr;
    bool m_bMeetingTip = false;
    bool m_bHasPopMsgBox = false;
    std::function<void(int)> m_fnCallback;
};
