#include "Login/dlgenvselect.h"

#include "CGlobal.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QPushButton>

DlgEnvSelect::DlgEnvSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgEnvSelect"));
    // It belongs to the log-in window; with no title strip of its own, the
    // window manager's frame gives it a title, a close button and a handle.
    WindowKind::setUp(this, WindowKind::Kind::Framed, QStringLiteral("环境设置"));
    // Its own ground and its list's, as the style's would come from the
    // palette and show the window ground.
    setStyleSheet(QStringLiteral("#DlgEnvSelect { background: #FFFFFF; }"
                                 "QComboBox QAbstractItemView { background: #FFFFFF; border: 1px solid #E0E0E0; }"));
    resize(400, 300);

    auto* label = new QLabel(QStringLiteral("请选择环境"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(60, 90, 211, 31);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("comboBoxSelectEnv"));
    m_pCombo->setGeometry(50, 130, 291, 32);
    m_pCombo->addItems({QStringLiteral("0-正式环境（内网）"), QStringLiteral("1-正式环境（外网）"),
                        QStringLiteral("2-测试环境"), QStringLiteral("3-开发环境")});
    const int env = CGlobal::Instance().m_iEnvironment;
    m_pCombo->setCurrentIndex(env >= 0 && env < m_pCombo->count() ? env : 0);

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("pushButtonSave"));
    save->setGeometry(110, 240, 181, 41);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &DlgEnvSelect::on_pushButtonSave_clicked);
}

void DlgEnvSelect::on_pushButtonSave_clicked()
{
    CGlobal& global = CGlobal::Instance();
    const int iSelEnvIdx = m_pCombo->currentIndex();
    const int iPrevious = global.m_iEnvironment;
    global.SetAppEnv(iSelEnvIdx);
    qInfo() << "iSelEnvIdx:" << iSelEnvIdx;
    // Which service the client talks to decides where accounts and meetings
    // live: every switch is on record.
    if (iPrevious != iSelEnvIdx)
        qInfo().noquote() << QStringLiteral("[APP]service environment switched from %1 to %2").arg(iPrevious).arg(iSelEnvIdx);
    if (global.IsZelChatMeeting())
        return;
    MeetingApi_DnsClear();
    CZelSignalHelper::GetInstance()->SetPublicParam(1);
    hide();
    MeetingController::Instance()->BlockToGetSysConfig(true);
}
