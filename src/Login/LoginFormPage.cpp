/*
 * Builds the title row for the form pages derived from it and turns a press on the back arrow or
 * the back label into goBack(), which the page supplies. A page calls buildTitleRow first and
 * placeTitleRow after it, since the second moves and connects the widgets the first made.
 */
#include "Login/LoginFormPage.h"

#include "Login/LoginPageParts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

LoginFormPage::LoginFormPage(QWidget* parent) : QDialog(parent) {}

void LoginFormPage::buildTitleRow(QWidget* holder, const QString& qstrTitle, const char* titleName,
                                  const QSize& titleSize)
{
    m_pTitle = new QLabel(qstrTitle, holder);
    m_pTitle->setObjectName(QLatin1String(titleName));
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->resize(titleSize);
    m_pBtnBack = new QPushButton(holder);
    m_pBtnBack->setObjectName(QStringLiteral("pushButtonBack"));
    m_pBtnBack->resize(10, 16);
    m_pBtnBack->setFocusPolicy(Qt::NoFocus);
    m_pBtnBack->setCursor(Qt::PointingHandCursor);
    m_pLabelBack = new QLabel(QStringLiteral("返回"), holder);
    m_pLabelBack->setObjectName(QStringLiteral("labelBack"));
    m_pLabelBack->resize(28, 20);
    m_pLabelBack->setCursor(Qt::PointingHandCursor);
}

void LoginFormPage::placeTitleRow()
{
    LoginPageParts::placeTitleRow(this, m_pTitle, m_pBtnBack, m_pLabelBack);
    // A QLabel has no clicked signal, so presses on it are caught by eventFilter. Placing the row
    // a second time would connect the arrow again and call goBack twice a click.
    m_pLabelBack->installEventFilter(this);
    connect(m_pBtnBack, &QPushButton::clicked, this, &LoginFormPage::goBack);
}

bool LoginFormPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pLabelBack && event->type() == QEvent::MouseButtonPress)
        goBack();
    return QDialog::eventFilter(watched, event);
}

void LoginFormPage::keyPressEvent(QKeyEvent* event)
{
    // A page never closes itself: Escape must not hide it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
