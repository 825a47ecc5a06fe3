#pragma once
// The rename dialog: one field with the current name and OK / cancel. The
// callback gets 1 and the trimmed new name on OK, 0 and the name as typed on
// cancel, on the close dot and on Escape; it is called once, then the dialog
// hides and deletes itself. Characters outside the Basic Multilingual Plane
// (emoji) are refused, so the length limit counts characters.

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;

class MeetingModifyNameDlg : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<void(int, QString&)>;
    MeetingModifyNameDlg(QWidget* parent, Callback fnCallback, const QString& qstrName, int iMaxLength);

    void SetNameEditMaxLength(int iMaxLength);
    // Delivers the result with the current name, hides and deletes the dialog.
    void handleCallback(int iResult);

    // OK's check; Escape and a window close answer as cancel does.
    void accept() override;
    void reject() override;

    QLineEdit* edit() const { return m_pNameEdit; }
    QPushButton* acceptButton() const { return m_pAcceptButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonClose_clicked();
    void on_cancelButton_clicked();
    void on_acceptButton_clicked();

private:
    void onTextChanged(const QString& qstrText);
    void placeChildren();

    Callback m_fnCallback;
    QString m_qstrName;
    bool m_bAnswered = false;
    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pNameEdit = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
