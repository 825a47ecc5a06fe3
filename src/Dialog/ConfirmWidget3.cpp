#include "ConfirmWidget3.h"

#include "Dialog/QDlgMessageBox.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr int kResultYes = 101;
constexpr int kResultReturn = 102;
} // namespace

ConfirmWidget3::ConfirmWidget3(bool bDefaultStyle, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmWidget3"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(CGlobal::Instance().GetAppName());
    setFixedSize(400, 216);
    if (!bDefaultStyle)
        setStyleSheet(QStringLiteral("#ConfirmWidget3 { background: #FFFFFF; }"));

    m_pLabelTitle = new QLabel(QStringLiteral("提示"), this);
    m_pLabelTitle->setObjectName(QStringLiteral("label"));
    m_pLabelTitle->setGeometry(26, 20, 348, 20);
    m_pLabelTitle->setAlignment(Qt::AlignCenter);
    m_pButtonClose = new QPushButton(this);
    m_pButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pButtonClose->setGeometry(364, 20, 20, 20);
    m_pButtonClose->setFlat(true);
    m_pButtonClose->hide();
    m_pLabelMsg = new QLabel(QStringLiteral("您的会议还在进行中，"), this);
    m_pLabelMsg->setObjectName(QStringLiteral("labelMsg"));
    m_pLabelMsg->setGeometry(30, 70, 351, 20);
    m_pLabelMsg->setAlignment(Qt::AlignCenter);
    m_pLabelMsg2 = new QLabel(this);
    m_pLabelMsg2->setObjectName(QStringLiteral("labelMsg_2"));
    m_pLabelMsg2->setGeometry(30, 110, 351, 20);
    m_pLabelMsg2->setAlignment(Qt::AlignCenter);
    m_pLabelMsg2->hide();
    m_pButtonCancel = new QToolButton(this);
    m_pButtonCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    m_pButtonCancel->setText(QStringLiteral("取消"));
    m_pButtonCancel->setGeometry(38, 162, 100, 34);
    m_pButtonReturn = new QToolButton(this);
    m_pButtonReturn->setObjectName(QStringLiteral("toolButtonReturn"));
    m_pButtonReturn->setText(QStringLiteral("加入该会议"));
    m_pButtonReturn->setGeometry(150, 162, 100, 34);
    m_pButtonYes = new QPushButton(QStringLiteral("继续发起会议"), this);
    m_pButtonYes->setObjectName(QStringLiteral("pushButtonYes"));
    m_pButtonYes->setGeometry(262, 162, 100, 34);

    connect(m_pButtonCancel, &QToolButton::clicked, this, &ConfirmWidget3::on_toolButtonCancel_clicked);
    connect(m_pButtonReturn, &QToolButton::clicked, this, &ConfirmWidget3::on_toolButtonReturn_clicked);
    connect(m_pButtonYes, &QPushButton::clicked, this, &ConfirmWidget3::on_pushButtonYes_clicked);
    connect(m_pButtonClose, &QPushButton::clicked, this, &ConfirmWidget3::on_pushButtonClose_clicked);
}

ConfirmWidget3::~ConfirmWidget3() = default;

void ConfirmWidget3::SetMsgTip(const QString& qstrMeetingNo, const QString& qstrSubject)
{
    m_bMeetingTip = true;
    m_pLabelTitle->setText(QStringLiteral("您有会议正在进行中"));
    const QFontMetrics metrics(m_pLabelMsg->font());
    const QString subject = metrics.elidedText(qstrSubject, Qt::ElideRight, m_pLabelMsg->width() - 40);
    m_pLabelMsg->setText(QStringLiteral("会议主题：%1").arg(subject));
    m_pLabelMsg2->setText(QStringLiteral("会议号：%1").arg(qstrMeetingNo));
    m_pLabelMsg2->show();
}

void ConfirmWidget3::SetHasPopMsgBox()
{
    m_bHasPopMsgBox = true;
    setWindowModality(Qt::WindowModal);
}

void ConfirmWidget3::CustomizeDialog(const QString& qstrMsg, const QString& qstrYes, const QString& qstrReturn,
                                     const QString& qstrCancel, const QString& qstrTitle,
                                     std::function<void(int)> fnCallback)
{
    m_fnCallback = std::move(fnCallback);
    const auto setButton = [](QAbstractButton* button, const QString& text) {
        button->setText(text);
        button->setVisible(!text.isEmpty());
    };
    setButton(m_pButtonYes, qstrYes);
    setButton(m_pButtonReturn, qstrReturn);
    setButton(m_pButtonCancel, qstrCancel);
    m_pLabelMsg->setText(qstrMsg);
    m_pLabelTitle->setText(qstrTitle);
    if (m_fnCallback) {
        showNormal();
        raise();
    }
}

void ConfirmWidget3::finish(int iResult)
{
    hide();
    if (m_fnCallback)
        m_fnCallback(iResult);
    else
        done(iResult);
}

void ConfirmWidget3::on_pushButtonYes_clicked()
{
    qInfo() << "[APP]on_pushButtonYes_clicked";
    if (!m_bHasPopMsgBox) {
        finish(kResultYes);
        return;
    }
    connect(&QGlobalData::Instance(), &QGlobalData::sigEndDlgMessage, this, &ConfirmWidget3::onEndDlgMsg,
            Qt::UniqueConnection);
    QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
    box->CustomizeDialogInParentCenter(QStringLiteral("继续发起会议将结束正在进行的会议，请确定是否继续发起会议"),
                                       QStringLiteral("重新发起"), QStringLiteral("取消"), MsgDlgBox_RestartMeeting,
                                       QString());
}

void ConfirmWidget3::onEndDlgMsg(int iEndType, int iMsgTag)
{
    if (iMsgTag != MsgDlgBox_RestartMeeting)
        return;
    qInfo() << "[APP]ConfirmWidget3::onEndDlgMsg iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
    if (iEndType == MsgBoxEnd_Accept) {
        hide();
        done(kResultYes);
    }
}

void ConfirmWidget3::on_toolButtonReturn_clicked() { finish(kResultReturn); }

void ConfirmWidget3::on_toolButtonCancel_clicked()
{
    reject();
    close();
}

void ConfirmWidget3::on_pushButtonClose_clicked() { close(); }
