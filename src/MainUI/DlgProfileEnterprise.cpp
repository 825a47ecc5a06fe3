#include "MainUI/DlgProfileEnterprise.h"

#include "ZelAccountHelper.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DlgProfileEnterprise::DlgProfileEnterprise(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgProfileEnterprise"));
    // A pop-up of the main window: a tool window, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(240, 80);
    auto* layout = new QVBoxLayout(this);
    m_pLabelNickName = new QLabel(this);
    m_pLabelNickName->setObjectName(QStringLiteral("labelNickName"));
    m_pLabelNickName->setTextFormat(Qt::PlainText);
    m_pLabelNickName->setStyleSheet(QStringLiteral("background:#FFFFFF;border-radius:8px;font-size:16px;"
                                                   "color:#2B2F37;padding:12px;"));
    layout->addWidget(m_pLabelNickName);
    hide();
}

void DlgProfileEnterprise::UpdateUserInfo()
{
    const QString name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    m_pLabelNickName->setText(m_pLabelNickName->fontMetrics().elidedText(name, Qt::ElideRight, 200));
}

void DlgProfileEnterprise::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        emit sigFocusOutHide();
}
