/*
 * Lets the user pick who may annotate on a board: everybody, a chosen set of members, or nobody. A
 * click on an option only changes the pending choice, m_pChosen, and the layout; a request goes
 * out through CZelSignalHelper when OK is pressed. Each show takes the choice afresh from the mode
 * in force and remembers it in m_pConfirmed, which Cancel goes back to. The member list supplies
 * the people for the middle mode and is on display only while that option is chosen. When the
 * board it belongs to logs out, the pending choice returns to everybody and the remembered one is
 * dropped.
 */
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationAuth.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"
#include "HubFont.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/AnnotationChoice.h"
#include "MeetingRoom/Whiteboard/AnnotationRightsStyle.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardAnnotationList.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <vector>

namespace {

// The values of m_iCurEditControl that showEvent turns into an option. Sending doesn't use them:
// each mode has its own request there.
constexpr int kModeNobody = 0;
constexpr int kModeChosen = 1;
constexpr int kModeEverybody = 2;
constexpr int kAuthToastMs = 3000;
// Added to sizes that have already gone through RealSize, so the gap stays 12 pixels whatever the
// scaling does to the buttons.
constexpr int kOptionGap = 12;

// Qt doesn't look at property selectors such as [css="myPress"] again when a dynamic property
// changes; taking the style off and putting it on makes it match the rules anew.
void repolishAuthWidget(QWidget* pWidget)
{
    pWidget->style()->unpolish(pWidget);
    pWidget->style()->polish(pWidget);
}

// An empty name matches neither "myPress" nor "Limit", so it puts the button back to its plain
// look.
void setCss(QWidget* pWidget, const QString& qstrName)
{
    pWidget->setProperty("css", qstrName);
    repolishAuthWidget(pWidget);
}

// The three option buttons' rules: plain, chosen ("myPress"), hover,
// pressed, and "Limit" for the everybody option while a limit holds.
QString optionRules(const QString& qstrPlain, const QString& qstrChosen, const QString& qstrHover,
                    const QString& qstrText)
{
    QString qstrRules;
    for (const char* name : {"pushButtonAll", "pushButtonPart", "pushButtonNoOther"}) {
        const QString id = QLatin1Char('#') + QLatin1String(name);
        // The placeholders don't follow the parameter order: %3 is the text colour, the last
        // parameter, while %4 is the chosen and %5 the hover colour. The chosen colour also serves
        // as the pressed one. The multi-argument arg() fills all five in one pass, so an inserted
        // value is not searched for placeholders again.
        qstrRules += QStringLiteral("%1{background-color:%2;color:%3;font-size:14px;border:none;border-radius: 4px;"
                                    "text-align:left;padding-left:16px;}"
                                    "%1[css=\"myPress\"]{background-color:%4;}%1:hover{background-color:%5;}"
                                    "%1:pressed{background-color:%4;}")
                         .arg(id, qstrPlain, qstrText, qstrChosen, qstrHover);
    }
    // Comes last because it weighs the same as the hover and pressed rules, and between equals the
    // later rule wins.
    return qstrRules + QStringLiteral("#pushButtonAll[css=\"Limit\"]{background-color:#565E6C;}");
}

QString checkMarkRule(const QString& qstrImage)
{
    return QStringLiteral("#pushButton,#pushButton:disabled{border:none;background:transparent;border-image:url(%1);}")
        .arg(qstrImage);
}

// The object name is what the style rules select on, so it must be one of the three listed in
// optionRules or the button gets none of them.
QPushButton* optionButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(RealSize(368), RealSize(36));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* authButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The parent is kept as m_pWhiteBoard too: onLogoutWB compares it with the board named in the
// signal to tell its own board from the others.
DlgWhiteBoardAnnotationAuth::DlgWhiteBoardAnnotationAuth(QWidget* parent)
    : QWidget(parent), m_pWhiteBoard(parent)
{
    AnnotationChoice::initResources();
    setObjectName(QStringLiteral("DlgWhiteBoardAnnotationAuth"));
    setFixedSize(400, 393);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setGeometry(0, 0, 400, 393);
    m_pLabel = new QLabel(tr("白板批注权限设置"), m_pFrame);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(40, 20, 321, 31);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pPushButtonAll = optionButton(m_pFrame, "pushButtonAll", tr("允许所有参会者批注"));
    m_pPushButtonPart = optionButton(m_pFrame, "pushButtonPart", tr("允许部分参会者批注"));
    m_pPushButtonNoOther = optionButton(m_pFrame, "pushButtonNoOther", tr("不允许其他参会者批注"));
    m_pPushButton = new QPushButton(m_pFrame);
    m_pPushButton->setObjectName(QStringLiteral("pushButton"));
    m_pPushButton->setFixedSize(20, 20);
    // Only a picture: a press there belongs to the option under it.
    m_pPushButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pToolButtonCancel = authButton(m_pFrame, "toolButtonCancel", tr("取消"), QRect(110, 340, 80, 34));
    m_pToolButtonOk = authButton(m_pFrame, "toolButtonOk", tr("确定"), QRect(202, 340, 80, 34));
    m_pPbClose = new QPushButton(m_pFrame);
    m_pPbClose->setObjectName(QStringLiteral("pbClose"));
    m_pPbClose->setGeometry(370, 20, 20, 20);
    m_pPbClose->hide();
    // Gives the layout and the check mark an option to work with before the first show, when
    // showEvent replaces it by the mode in force.
    m_pChosen = m_pPushButtonAll;

    // The kind first: window flags changed after the style sheet restyle the whole dialog.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("批注权限"), Qt::WindowStaysOnTopHint, 4);
    // The dark look, set on the dialog for all its children. With the new skin, setBtnSytle gives
    // single widgets sheets of their own, which win over this one.
    setStyleSheet(QStringLiteral("#frame{border-radius: 4px;background-color: %1;}").arg(GenerateResources::GetDlgBkColor())
                  + optionRules(QStringLiteral("#1AFFFFFF"), QStringLiteral("#5998FF"), QStringLiteral("#5998FF"),
                                QStringLiteral("#E0E0E0"))
                  + QStringLiteral("#label{font-size:16px;color:#FFFFFF;}"
                                   "#toolButtonCancel{background-color:#565E6C;color:#FFFFFF;font-size:14px;border:none;"
                                   "border-radius:4px;}"
                                   "#toolButtonOk{background-color:#5998FF;color:#FFFFFF;font-size:14px;border:none;"
                                   "border-radius:4px;}")
                  + checkMarkRule(QStringLiteral(":/Image/WhiteBoard/wb_annotation_select.png")));
    setBtnSytle();
    hide();
    m_pPushButton->setEnabled(true);
    m_pPushButton->hide();
    WindowDragFilter::install(this, WindowDragFilter::Buttons::LeftOnly, WindowDragFilter::OnPress::Raise);

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    // Button type 0 in the title takes the same way as Cancel, so the pending choice is rolled
    // back there as well.
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            on_toolButtonCancel_clicked();
    });
    connect(&QGlobalData::Instance(), &QGlobalData::sigWBLogoutWB, this, &DlgWhiteBoardAnnotationAuth::onLogoutWB);
    connect(m_pPushButtonAll, &QPushButton::clicked, this, &DlgWhiteBoardAnnotationAuth::on_pushButtonAll_clicked);
    connect(m_pPushButtonPart, &QPushButton::clicked, this, &DlgWhiteBoardAnnotationAuth::on_pushButtonPart_clicked);
    connect(m_pPushButtonNoOther, &QPushButton::clicked, this,
            &DlgWhiteBoardAnnotationAuth::on_pushButtonNoOther_clicked);
    connect(m_pToolButtonOk, &QToolButton::clicked, this, &DlgWhiteBoardAnnotationAuth::on_toolButtonOk_clicked);
    connect(m_pToolButtonCancel, &QToolButton::clicked, this,
            &DlgWhiteBoardAnnotationAuth::on_toolButtonCancel_clicked);
    connect(m_pPbClose, &QPushButton::clicked, this, &DlgWhiteBoardAnnotationAuth::on_pbClose_clicked);

    // Lives inside the frame but is also handed the board. It has to exist before testResetBtnPos
    // runs below, which moves or hides it without a null check.
    m_pMemberList = new DlgWhiteBoardAnnotationList(m_pFrame, parent);
    m_pMemberList->setFixedSize(RealSize(368), RealSize(110));
    m_pMemberList->hide();
    // Shrinks the label from its 321 pixels to its text; showEvent then centres it by the new
    // width.
    m_pLabel->adjustSize();
    testResetBtnPos();
}

DlgWhiteBoardAnnotationAuth::~DlgWhiteBoardAnnotationAuth() = default;

// Puts the light look over the dark one, for the new skin only; otherwise the sheet from the
// constructor stays as it is. The widgets it styles must already exist.
void DlgWhiteBoardAnnotationAuth::setBtnSytle()
{
    if (!QGlobalFunc::m_bIsNewSkin)
        return;
    const QString qstrTemplate = optionRules(QStringLiteral("#F7F7F7"), QStringLiteral("#F0F0F0"),
                                             QStringLiteral("#F0F0F0"), QStringLiteral("#262626"));
    // One string holds the rules of all three buttons; each button picks out those with its own
    // object name.
    for (QPushButton* pOption : {m_pPushButtonAll, m_pPushButtonPart, m_pPushButtonNoOther}) {
        pOption->setStyleSheet(qstrTemplate);
        repolishAuthWidget(pOption);
    }
    m_pLabel->setStyleSheet(QStringLiteral("#label{font-size: 16px;color: #262626;}"));
    repolishAuthWidget(m_pLabel);
    AnnotationRightsStyle::applyLightButtons(m_pToolButtonCancel, m_pToolButtonOk);
    m_pFrame->setStyleSheet(
        QStringLiteral("#frame{border-radius: 4px;background-color: %1;}").arg(GenerateResources::GetDlgBkColor()));
    repolishAuthWidget(m_pFrame);
    m_pPushButton->setStyleSheet(checkMarkRule(QStringLiteral(":/Image/skin2/WhiteBoard/wb_annotation_select.svg")));
    repolishAuthWidget(m_pPushButton);
}

// ---- layout and display ----------------------------------------------------

void DlgWhiteBoardAnnotationAuth::testResetBtnPos()
{
    // Stacks the options from the top and makes room for the member list under the middle one when
    // that is chosen. If RealSize left numbers unchanged, the options would sit at y 70, 118 and
    // 166; with the list shown, the list takes 166 and the last option moves to 288.
    const int x = RealSize(16);
    const int iStep = RealSize(36) + kOptionGap;
    m_pPushButtonAll->move(x, RealSize(70));
    m_pPushButtonPart->move(x, m_pPushButtonAll->y() + iStep);
    int iNext = m_pPushButtonPart->y() + iStep;
    if (m_pChosen == m_pPushButtonPart) {
        m_pMemberList->move(x, iNext);
        m_pMemberList->show();
        WindowKind::raise(m_pMemberList);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a list at 166 with
        // height 110 has its bottom at 275, and the next option starts at 276 + 12 = 288.
        iNext = m_pMemberList->geometry().bottom() + 1 + kOptionGap;
    } else {
        m_pMemberList->hide();
    }
    m_pPushButtonNoOther->move(x, iNext);
}

// Puts the check mark near the right end of the chosen option, centred in height. It reads the
// option's current geometry, so it has to run after testResetBtnPos. Unscaled, the first option
// (16, 70, 368 by 36) gets the 20 pixel mark at x 324, y 78.
void DlgWhiteBoardAnnotationAuth::UpdateCheckButtonPos()
{
    if (!m_pChosen)
        return;
    const QRect rc = m_pChosen->geometry();
    m_pPushButton->move(rc.x() + rc.width() - RealSize(60), rc.y() + (rc.height() - m_pPushButton->height()) / 2);
    m_pPushButton->show();
    WindowKind::raise(m_pPushButton);
}

// Makes an option the pending one and redraws the dialog to match; nothing is sent. The layout
// comes before the check mark, because the last option moves when the member list opens or closes.
void DlgWhiteBoardAnnotationAuth::chooseOption(QPushButton* pOption)
{
    m_pChosen = pOption;
    for (QPushButton* pButton : {m_pPushButtonAll, m_pPushButtonPart, m_pPushButtonNoOther})
        setCss(pButton, pButton == pOption ? QStringLiteral("myPress") : QString());
    testResetBtnPos();
    UpdateCheckButtonPos();
}

// While a member limit holds, the everybody option is greyed and disabled. Without one it is only
// enabled again; its css property is left to chooseOption.
void DlgWhiteBoardAnnotationAuth::showLimit()
{
    const bool bLimit = AnnotationChoice::memberLimit() > 0;
    if (bLimit) {
        qInfo() << "[APP]Limit setProperty";
        setCss(m_pPushButtonAll, QStringLiteral("Limit"));
    }
    m_pPushButtonAll->setEnabled(!bLimit);
}

void DlgWhiteBoardAnnotationAuth::testShowSelect()
{
    // Has to come before showLimit: it rewrites the css property of all three buttons and would
    // wipe out the "Limit" look.
    chooseOption(m_pChosen);
    showLimit();
}

void DlgWhiteBoardAnnotationAuth::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pLabel->move((m_pFrame->width() - m_pLabel->width()) / 2, 20);
    // The mode in force is displayed, not sent again.
    const int iMode = CZelSignalHelper::GetInstance()->m_iCurEditControl;
    // A mode outside 0 to 2 leaves m_pChosen as it was, so the dialog still opens with one option
    // marked.
    switch (iMode) {
    case kModeEverybody: m_pChosen = m_pPushButtonAll; break;
    case kModeChosen: m_pChosen = m_pPushButtonPart; break;
    case kModeNobody: m_pChosen = m_pPushButtonNoOther; break;
    default:
        qWarning() << "[APP]DlgWhiteBoardAnnotationAuth unknown annotation mode:" << iMode << ", the choice stays";
        break;
    }
    testShowSelect();
    // What Cancel returns to. It is taken after the mode is read, so it stands for the state at
    // opening and not for later clicks.
    m_pConfirmed = m_pChosen;
}

// ---- options and buttons ---------------------------------------------------

void DlgWhiteBoardAnnotationAuth::on_pushButtonAll_clicked()
{
    // Asked again at the click, since the button is only disabled when the dialog is shown and a
    // limit may begin while it is open.
    if (AnnotationChoice::memberLimit() > 0)
        return;
    chooseOption(m_pPushButtonAll);
}

void DlgWhiteBoardAnnotationAuth::on_pushButtonPart_clicked() { chooseOption(m_pPushButtonPart); }

void DlgWhiteBoardAnnotationAuth::on_pushButtonNoOther_clicked() { chooseOption(m_pPushButtonNoOther); }

void DlgWhiteBoardAnnotationAuth::on_toolButtonOk_clicked()
{
    // The chosen-members mode needs at least one live member. With none, a toast says so for three
    // seconds and the dialog stays open with nothing sent.
    if (m_pChosen == m_pPushButtonPart && m_pMemberList->liveMembers().empty()) {
        Toast::showTipMeetingRoom(tr("请至少添加一个参会者"), this, nullptr, QString(), kAuthToastMs, true);
        return;
    }
    hide();
    sendChosenMode();
}

// Sends one request for the pending choice. m_pConfirmed is left alone: the next show reads the
// mode in force and sets it then.
void DlgWhiteBoardAnnotationAuth::sendChosenMode()
{
    CZelSignalHelper* pSignal = CZelSignalHelper::GetInstance();
    if (m_pChosen == m_pPushButtonAll) {
        qInfo() << "[APP]DlgWhiteBoardAnnotationAuth RequestAllowAllComments";
        pSignal->RequestAllowAllComments();
    } else if (m_pChosen == m_pPushButtonNoOther) {
        qInfo() << "[APP]DlgWhiteBoardAnnotationAuth RequestForbidAllComments";
        pSignal->RequestForbidAllComments();
    } else {
        // The members are collected from the list at the moment of sending, each one copied into a
        // record with its user, customer and device identifiers.
        std::vector<BoardUserInfo> vecMembers;
        for (const CVideoCtrl* pRecord : m_pMemberList->liveMembers()) {
            const CCustomerInfo* pCustomer = pRecord->GetCustomerInfo();
            BoardUserInfo info;
            info.user_id = pRecord->GetUserID();
            info.customer_id = pCustomer->customer_id;
            info.device_id = pCustomer->device_id;
            info.device_type = pCustomer->device_type;
            vecMembers.push_back(std::move(info));
        }
        qInfo() << "[APP]DlgWhiteBoardAnnotationAuth RequestSetPartComments, members:" << vecMembers.size();
        pSignal->RequestSetPartComments(vecMembers);
    }
}

void DlgWhiteBoardAnnotationAuth::on_toolButtonCancel_clicked()
{
    hide();
    // Null before the first show and after a logout; the pending choice then stays. The buttons
    // aren't redrawn here, as the next show does that.
    if (m_pConfirmed)
        m_pChosen = m_pConfirmed;
}

void DlgWhiteBoardAnnotationAuth::on_pbClose_clicked() { close(); }

void DlgWhiteBoardAnnotationAuth::onLogoutWB(QWidget* pWB)
{
    // The signal reaches the dialogs of all boards, so a null board or another one's logout is
    // ignored.
    if (!pWB || pWB != m_pWhiteBoard)
        return;
    qInfo() << "[APP]DlgWhiteBoardAnnotationAuth sigWBLogoutWB";
    m_pChosen = m_pPushButtonAll;
    // With the run over there is no earlier choice to go back to, so a Cancel before the next show
    // leaves the everybody option in place.
    m_pConfirmed = nullptr;
}

// ---- dragging --------------------------------------------------------------
