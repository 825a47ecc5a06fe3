#pragma once
// What the form-based log-in pages share: the title row, the underlines,
// the spinner placement, the notices and the password character guard.

#include <QObject>
#include <QString>
#include <QTimer>

class LoadingWgt;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace LoginPageParts {

// Registers the style sheets and pictures of the form pages.
void initResources();

// Title centred across the page at y 72; back arrow at x 40 and the back
// label 4 px right of it, both centred vertically on the title.
void placeTitleRow(QWidget* page, QLabel* title, QPushButton* back, QLabel* backLabel);

// A 1 px line (#E0E0E0) 7 px below its field, at the given x and width.
QFrame* makeUnderline(QWidget* parent, const char* name, const QWidget* field, int x, int width);

// The spinner centred on the button, shifted left by iShiftLeft px, shown and raised.
void showSpinnerOn(LoadingWgt* spinner, const QPushButton* button, int iShiftLeft);

// A toast over the page with the tip icon for 3000 ms.
void showNotice(QWidget* page, const QString& text, int iOffsetY);

QString agreementNotice();

// True when every character is printable ASCII without the space (33-126).
bool isPasswordText(const QString& text);

// An account name: a letter or digit, then up to 41 letters, digits, "_",
// "@", "-" and ".".
bool isAccountText(const QString& text);

} // namespace LoginPageParts

// Keeps a password field to printable ASCII: a change that brings in any
// other character, wherever it sits (typed or pasted), is undone and the
// field goes back to the last accepted text. The text itself is never logged.
class PasswordCharGuard : public QObject {
    Q_OBJECT
public:
    PasswordCharGuard(QLineEdit* edit, const char* logTag);

    QString lastAccepted() const { return m_qstrAccepted; }
    void forget() { m_qstrAccepted.clear(); }

private:
    void onTextChanged(const QString& text);

    QLineEdit* m_pEdit;
    const char* m_logTag;
    QString m_qstrAccepted;
};

// The countdown on a "获取验证码" button once a code is on its way: the button
// is off and shows "60s", one second less at every 1000 ms step, and after
// "0s" it is usable again with its own text.
class CodeCountdown : public QObject {
    Q_OBJECT
public:
    static constexpr int kSeconds = 60;
    static constexpr int kStepMs = 1000;

    explicit CodeCountdown(QPushButton* button);

    static QString idleText();
    // The code was sent: the button goes off and counts down from 60.
    void start();
    // Back to the usable button with its own text.
    void stop();
    // One step of the countdown.
    void tick();
    bool isActive() const { return m_timer.isActive(); }
    const QTimer* timer() const { return &m_timer; }

private:
    QPushButton* m_pButton;
    QTimer m_timer;
    int m_iLeft = 0;
};
