/*
 * Holds back the deletion of an account until the user has ticked the agreement and answered a
 * second question. A click on the delete button runs onUnRegister, which checks the tick and opens
 * the message box; its answer arrives in onConfirmAnswer, which sends the stored code and closes
 * the page. SetConfirmCode has to be called before that answer, as the code is read at that
 * moment. Cancel and the close button end with Closed and send nothing.
 */
#include "MainUI/MainUiProfileUnRegisterConfirm.h"

#include "Common/Toast.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/ProfileResources.h"
#include "ZelAccountHelper.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {
QString deletionConditions()
{
    const QStringList paragraphs{
        QStringLiteral("注销账号前请确认："),
        QStringLiteral("1.账号资产已结清：包含不限于VIP权益、相关服务等。"),
        QStringLiteral("2.账号处于安全状态：近十五天无修改密码、手机号等敏感操作。"),
        QStringLiteral("3.账号注销不可找回：账号注销后，将删除账号所有关联信息，账号将无法登录且不可找回。")};
    QString html = QStringLiteral("<body style=\"font-family:'Microsoft YaHei'; font-size:14px;\">");
    // The zero margin takes away the default space around a paragraph. The texts go in unescaped,
    // so a new condition must not contain raw markup characters.
    for (const QString& p : paragraphs)
        html += QStringLiteral("<p style=\"margin:0px;\">%1</p>").arg(p);
    return html + QStringLiteral("</body>");
}
} // namespace

MainUiProfileUnRegisterConfirm::MainUiProfileUnRegisterConfirm(QWidget* parent)
    : ProfileDialogBase(parent, "MainUiProfileUnRegisterConfirm", "frameUnRegisterConfirm", QSize(400, 302),
                        QStringLiteral(":/qss/mainuiprofileunregister.qss"))
{
    setWindowTitle(QStringLiteral("注销账号"));
    auto* tip = new QLabel(QStringLiteral("注销账号"), frame());
    tip->setObjectName(QStringLiteral("labelUnRegisterTip"));
    tip->setGeometry(50, 24, 300, 31);
    tip->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pConditions = new QTextEdit(frame());
    m_pConditions->setObjectName(QStringLiteral("textEditUnRegisterConfirmInfo"));
    m_pConditions->setGeometry(25, 62, 351, 135);
    m_pConditions->setReadOnly(true);
    // Read-only alone would still let the text be selected; this switches selection off as well.
    m_pConditions->setTextInteractionFlags(Qt::NoTextInteraction);
    m_pConditions->setUndoRedoEnabled(false);
    m_pConditions->setFrameShape(QFrame::NoFrame);
    m_pConditions->setHtml(deletionConditions());
    m_pAgree = new QCheckBox(QStringLiteral("我已阅读并同意以上内容"), frame());
    m_pAgree->setObjectName(QStringLiteral("checkBoxUnRegisterAgree"));
    m_pAgree->setGeometry(25, 206, 300, 22);
    m_pCancelButton = makeButton("pushButtonCancel", QStringLiteral("取消"), QRect(0, 0, 80, 34));
    m_pUnRegisterButton = makeButton("pushButtonUnRegister", QStringLiteral("注销"), QRect(0, 0, 80, 34));
    m_pCloseButton = makeButton("closeButton", QString(), QRect(372, 12, 16, 16));
    placeButtonPair(m_pCancelButton, m_pUnRegisterButton);
    raiseTitle();

    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { done(Closed); });
    connect(m_pCloseButton, &QPushButton::clicked, this, [this] { done(Closed); });
    connect(m_pUnRegisterButton, &QPushButton::clicked, this, &MainUiProfileUnRegisterConfirm::onUnRegister);
}

void MainUiProfileUnRegisterConfirm::onUnRegister()
{
    qInfo("[APP]MainUiProfileUnRegisterConfirm pushButtonUnRegister click");
    // Checked at the click instead of disabling the button, so that a missing tick is explained by
    // a tip and the page stays open.
    if (!m_pAgree->isChecked()) {
        Toast::showTipNew(nullptr, QStringLiteral("注销前请先同意以上内容"), Toast::POS_CENTER, 0, 0,
                          QLatin1String(ProfileResources::kTipIcon), ProfileResources::kTipMs);
        return;
    }
    // The answer is handled in the callback alone; code placed after this call must not count on
    // having it.
    DlgLumoMsgBox::ShowLumoMsgBox(
        QString(), QStringLiteral("请确定是否注销?"), [this](int iEndType, void*) { onConfirmAnswer(iEndType); }, this,
        false, QStringLiteral("确定"), QStringLiteral("取消"), false);
}

void MainUiProfileUnRegisterConfirm::onConfirmAnswer(int iEndType)
{
    qInfo() << "[APP]pushButtonUnRegister, iEndType:" << iEndType;
    // Any answer but 1 leaves the page open with its tick, ready for another try.
    if (iEndType != 1)
        return;
    // Nothing is learned here about the outcome: DeletionRequested means that the request was
    // made, not that the account is gone.
    CZelAccountHelper::GetInstance()->DeleteAccount(m_qstrConfirmCode.toStdString());
    done(DeletionRequested);
}
