#pragma once
// The settings window's "问题反馈" page: problem categories to tick, a text
// box and "提交", which reports both and has the logs uploaded.

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class MainUiSettingFeedbackList;

class MainUISettingFeedbackWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUISettingFeedbackWgt(QWidget* parent = nullptr);

    // The text box gives up the keyboard focus.
    void resetFocus();
    // Empties the text box (each time the page is entered).
    void refreshFeedbackText();

    MainUiSettingFeedbackList* feedbackList() const { return m_pList; }
    QTextEdit* textEdit() const { return m_pTextEdit; }
    QPushButton* commitButton() const { return m_pCommit; }

public slots:
    void on_pushButtonCommit_clicked();
    void on_textEdit_textChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* m_pFrame = nullptr;
    QLabel* m_pQuestion = nullptr;
    MainUiSettingFeedbackList* m_pList = nullptr;
    QTextEdit* m_pTextEdit = nullptr;
    QPushButton* m_pCommit = nullptr;
};
