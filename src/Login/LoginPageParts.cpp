/*
 * Holds the placing, notice and text rules the form pages share, plus two helpers that attach
 * themselves to a widget. PasswordCharGuard listens to its edit and writes the last accepted text
 * back when a change fails isPasswordText. CodeCountdown takes over a button's text and enabled
 * state from start() until its timer or stop() gives them back. Both are children of their widget
 * and die with it.
 */
#include "Login/LoginPageParts.h"

#include "Common/Toast.h"
#include "Component/LoadingWgt.h"
#include "Login/LoginResources.h"

#include <QRegularExpression>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <mutex>

// Outside any namespace: the resource initialiser is a global function.
static void initFormResources()
{
    Q_INIT_RESOURCE(resources_loginforms);
}

namespace LoginPageParts {

void initResources()
{
    initLoginPageResources();
    static std::once_flag once;
    std::call_once(once, [] { initFormResources(); });
}

void placeTitleRow(QWidget* page, QLabel* title, QPushButton* back, QLabel* backLabel)
{
    title->move((page->width() - title->width()) / 2, 72);
    const int iTitleCenterY = title->y() + title->height() / 2;
    back->move(40, iTitleCenterY - back->height() / 2);
    // With a 10 px arrow at x 40 the label starts at 40 + 10 + 4 = 54.
    backLabel->move(back->x() + back->width() + 4, iTitleCenterY - backLabel->height() / 2);
}

QFrame* makeUnderline(QWidget* parent, const char* name, const QWidget* field, int x, int width)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setStyleSheet(QStringLiteral("border: 1px solid #E0E0E0;border-radius: 4px;"));
    line->setGeometry(x, field->y() + field->height() + 7, width, 1);
    return line;
}

void showSpinnerOn(LoadingWgt* spinner, const QPushButton* button, int iShiftLeft)
{
    spinner->move(button->x() + (button->width() - spinner->width()) / 2 - iShiftLeft,
                  button->y() + (button->height() - spinner->height()) / 2);
    // Hiding first makes show() send a fresh show event even if the spinner is already up.
    spinner->hide();
    spinner->show();
    spinner->raise();
}

void showNotice(QWidget* page, const QString& text, int iOffsetY)
{
    Toast::showTipNew(page, text, Toast::POS_BOTTOM, 0, iOffsetY, QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
}

QString agreementNotice()
{
    return QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》");
}

bool isPasswordText(const QString& text)
{
    // Empty text passes, which lets the guard accept a cleared field.
    for (const QChar c : text) {
        if (c.unicode() < 33 || c.unicode() > 126)
            return false;
    }
    return true;
}

bool isAccountText(const QString& text)
{
    // The leading letter or digit is enough alone; the rest adds at most 40 + 1 characters.
    static const QRegularExpression account(
        QStringLiteral("^([a-z]|[A-Z]|[0-9])[0-9a-zA-Z_@\\-\\.]{0,40}[0-9a-zA-Z_@\\-\\.]?$"));
    return account.match(text).hasMatch();
}

} // namespace LoginPageParts

PasswordCharGuard::PasswordCharGuard(QLineEdit* edit, const char* logTag)
    : QObject(edit), m_pEdit(edit), m_logTag(logTag)
{
    connect(edit, &QLineEdit::textChanged, this, &PasswordCharGuard::onTextChanged);
}

void PasswordCharGuard::onTextChanged(const QString& text)
{
    if (LoginPageParts::isPasswordText(text)) {
        m_qstrAccepted = text;
        return;
    }
    // A password never reaches the log, not even a refused one.
    qInfo().noquote() << QStringLiteral("[APP]%1 refused a character, length:").arg(QLatin1String(m_logTag))
                      << text.size();
    const int iCursor = m_pEdit->cursorPosition();
    // setText drops the cursor position, hence the copy taken before. It also emits textChanged
    // again; that nested call sees accepted text and ends there.
    m_pEdit->setText(m_qstrAccepted);
    // Typing a refused character after the first of "abc" leaves the cursor at 2, which goes back
    // to 1; the bound covers longer pastes.
    m_pEdit->setCursorPosition(qBound(0, iCursor - 1, m_qstrAccepted.size()));
}

CodeCountdown::CodeCountdown(QPushButton* button) : QObject(button), m_pButton(button)
{
    m_timer.setInterval(kStepMs);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &CodeCountdown::tick);
}

QString CodeCountdown::idleText()
{
    return QStringLiteral("获取验证码");
}

void CodeCountdown::start()
{
    m_iLeft = kSeconds;
    m_pButton->setEnabled(false);
    m_pButton->setText(QStringLiteral("%1s").arg(m_iLeft));
    m_timer.start();
}

void CodeCountdown::stop()
{
    m_timer.stop();
    m_iLeft = 0;
    m_pButton->setText(idleText());
    m_pButton->setEnabled(true);
}

void CodeCountdown::tick()
{
    // "0s" stays for a full step: 60 ticks lead from 60 to 0 and the 61st frees the button.
    if (m_iLeft <= 0) {
        stop();
        return;
    }
    --m_iLeft;
    m_pButton->setText(QStringLiteral("%1s").arg(m_iLeft));
}
