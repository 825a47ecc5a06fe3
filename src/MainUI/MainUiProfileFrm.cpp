#include "MainUI/MainUiProfileFrm.h"

#include "ZelMeetingDLL.h"

#include <QLabel>
#include <QVBoxLayout>

MainUiProfileFrm::MainUiProfileFrm(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MainUiProfileFrm"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    m_pLabelNickName = new QLabel(this);
    m_pLabelNickName->setObjectName(QStringLiteral("labelNickName"));
    layout->addWidget(m_pLabelNickName);
    hide();
}

void MainUiProfileFrm::UpdateUserInfo()
{
    m_pLabelNickName->setText(QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName()));
}

QString MainUiProfileFrm::nickNameText() const
{
    return m_pLabelNickName->text();
}
