#pragma once
// The host's message to all breakout groups: a text area of at most 2000
// characters; Return sends, Command (Control) with Return adds a line break
// at the end. A child of the breakout panel.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class DlgDisGrpChat : public QWidget {
    Q_OBJECT
public:
    explicit DlgDisGrpChat(QWidget* parent = nullptr);
    QPlainTextEdit* textEdit() const { return m_pPlainTextEdit; }
    QPushButton* sendButton() const { return m_pPushButtonSend; }
    QPushButton* cancelButton() const { return m_pPushButtonCancel; }

protected:
    // Slid up to be written in: what the user types goes into the text area.
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonSend_clicked();
    void on_pushButtonCancel_clicked();

private:
    QPlainTextEdit* m_pPlainTextEdit = nullptr;
    QPushButton* m_pPushButtonSend = nullptr;
    QPushButton* m_pPushButtonCancel = nullptr;
};
