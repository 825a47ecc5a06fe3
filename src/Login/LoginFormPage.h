#pragma once
// A form page of the log-in window: a title across the page with a back
// arrow and "返回" to its left, both leading back (what "back" means is the
// page's own). Escape is handed on to the host: it never closes the page.

#include <QDialog>

class QLabel;
class QPushButton;

class LoginFormPage : public QDialog {
    Q_OBJECT
public:
    explicit LoginFormPage(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_pTitle; }
    QPushButton* backButton() const { return m_pBtnBack; }
    QLabel* backLabel() const { return m_pLabelBack; }

protected:
    // Makes the title (object name, size) and the back arrow and label in holder.
    void buildTitleRow(QWidget* holder, const QString& qstrTitle, const char* titleName, const QSize& titleSize);
    // Places the row on the page and wires the arrow and the label to goBack.
    void placeTitleRow();
    virtual void goBack() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pBtnBack = nullptr;
    QLabel* m_pLabelBack = nullptr;
};
