/*
 * Shows a fixed-size card with the signed-in user's details and a log-out button. The constructor
 * builds the children once, applies the window kind and style sheet, and leaves the card hidden.
 * Each show event calls fill(), which either blanks the four account labels or sets them from the
 * account and signal helpers by way of ProfileText. The card does not hide itself on losing the
 * focus: it emits sigFocusOutHide and leaves the rest to the receiver.
 */
#include "MainUI/DlgProfileEnterprise.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/MenuCloser.h"
#include "Component/QMyLable.h"
#include "Component/WindowKind.h"
#include "MainUI/ProfileResources.h"
#include "MainUI/ProfileText.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kEnterpriseWidth = 255;
constexpr int kEnterpriseHeight = 235;

QLabel* makeEnterpriseLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // Account data from the service is text, never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* makeEnterpriseLine(QWidget* parent, const char* name, int y)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    // A margin of 14 on both sides: 255 - 28 gives a width of 227, so the line ends at x = 241,
    // where the phone and mail labels end too.
    line->setGeometry(14, y, kEnterpriseWidth - 28, 1);
    return line;
}
} // namespace

DlgProfileEnterprise::DlgProfileEnterprise(QWidget* parent) : QWidget(parent)
{
    ProfileResources::init();
    setObjectName(QStringLiteral("DlgProfileEnterprise"));
    setWindowTitle(QStringLiteral("个人资料"));
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Menu, QStringLiteral("个人资料"), {}, 4);
    // A plain QWidget takes no focus from a click or the Tab key, and focusOutEvent can only
    // report a loss once the card has held the focus.
    setFocusPolicy(Qt::StrongFocus);
    GenerateResources(this, QStringLiteral(":/qss/dlgprofileenterprise.qss"));
    connect(m_pLogoutButton, &QPushButton::clicked, this, &DlgProfileEnterprise::on_logoutButton_clicked);
    hide();
}

void DlgProfileEnterprise::buildForm()
{
    setFixedSize(kEnterpriseWidth, kEnterpriseHeight);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frameCenterProfileEnterprise"));
    m_pFrame->setGeometry(0, 0, kEnterpriseWidth, kEnterpriseHeight);

    m_pLabelNickName = makeEnterpriseLabel(m_pFrame, "labelNickName", QString(), QRect(14, 12, 150, 50));
    // Top alignment keeps a one-line name at the upper edge of the 50 pixel high box; the default
    // would centre it vertically.
    m_pLabelNickName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLabelNickName->setWordWrap(true);
    m_pLabelDepartment = makeEnterpriseLabel(m_pFrame, "labelDepartment", QString(), QRect(14, 64, 150, 17));
    makeEnterpriseLine(m_pFrame, "lineAfterName", 92);
    makeEnterpriseLabel(m_pFrame, "labelPhone", QStringLiteral("手机号"), QRect(14, 104, 60, 20));
    m_pLabelPhoneNo = makeEnterpriseLabel(m_pFrame, "labelPhoneNo", QString(), QRect(74, 104, 167, 20));
    m_pLabelPhoneNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeEnterpriseLabel(m_pFrame, "labelMail", QStringLiteral("邮箱"), QRect(14, 132, 60, 20));
    // Created by hand because makeEnterpriseLabel only makes a plain QLabel, so the plain-text
    // format has to be set again here.
    m_pLabelMailNo = new QMyLable(m_pFrame);
    m_pLabelMailNo->setObjectName(QStringLiteral("labelMailNo"));
    m_pLabelMailNo->setTextFormat(Qt::PlainText);
    m_pLabelMailNo->setGeometry(71, 128, 170, 41);
    makeEnterpriseLine(m_pFrame, "lineAfterInfo", 180);
    m_pLogoutButton = new QPushButton(QStringLiteral("退出登录"), m_pFrame);
    m_pLogoutButton->setObjectName(QStringLiteral("logoutButton"));
    m_pLogoutButton->setGeometry(14, 190, kEnterpriseWidth - 28, 36);
    m_pLogoutButton->setFlat(true);
    m_pLogoutButton->setCursor(Qt::PointingHandCursor);
    // A click must not take the focus from the card: losing it hides the card.
    m_pLogoutButton->setFocusPolicy(Qt::NoFocus);
}

// Defined here and not in the header, where QMyLable is only forward-declared: turning it into a
// QLabel pointer needs the full class.
QLabel* DlgProfileEnterprise::mailNoLabel() const { return m_pLabelMailNo; }

void DlgProfileEnterprise::showEvent(QShowEvent* event)
{
    // Filled before the base handler, so the card is first painted with the current texts.
    fill();
    QWidget::showEvent(event);
}

void DlgProfileEnterprise::fill()
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    // Keep this ahead of the getters, so that they read the account after this call and not before
    // it.
    account->GetUserInfoV2();
    const QString qstrNickName = QString::fromStdString(account->GetNickName());
    const QString qstrPhone = QString::fromStdString(account->GetPhone());
    const QString qstrMail = QString::fromStdString(account->GetMail());
    const QString qstrCompany = QString::fromStdString(CZelSignalHelper::GetInstance()->GetCompany());
    // An empty nickname or the literal "未登录" counts as no account. The labels are cleared rather
    // than left alone, because the card is reused and would go on showing the previous user's
    // data.
    if (qstrNickName.isEmpty() || qstrNickName == QStringLiteral("未登录")) {
        m_pLabelDepartment->clear();
        m_pLabelNickName->clear();
        m_pLabelMailNo->clear();
        m_pLabelPhoneNo->clear();
        return;
    }
    const QFontMetrics metrics(m_pLabelDepartment->font());
    // The cut goes by pixels in the label's own font, not by a count of characters. If one
    // character is 14 wide, a name of 12 measures 168 against the label's 150.
    m_pLabelDepartment->setText(ProfileText::cutCompany(qstrCompany, metrics.horizontalAdvance(qstrCompany),
                                                        m_pLabelDepartment->width(),
                                                        metrics.horizontalAdvance(QStringLiteral("字"))));
    m_pLabelNickName->setText(qstrNickName);
    m_pLabelMailNo->setText(ProfileText::maskMail(qstrMail));
    m_pLabelPhoneNo->setText(ProfileText::maskPhone(qstrPhone, ProfileText::kCardPhoneWhole));
}

// Runs through the connect in the constructor. Calling connectSlotsByName as well would match this
// name and log out twice per click.
void DlgProfileEnterprise::on_logoutButton_clicked()
{
    qInfo("[APP]DlgProfileEnterprise::on_logoutButton_clicked");
    // The stored login data is overwritten with an empty string before the library is told.
    CGlobal::Instance(false).saveLoginDatas(std::string());
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
}

void DlgProfileEnterprise::focusOutEvent(QFocusEvent* event)
{
    // The signal depends on MenuCloser's answer, while the base handler runs in either case.
    if (MenuCloser::focusWasTaken())
        emit sigFocusOutHide();
    QWidget::focusOutEvent(event);
}

void DlgProfileEnterprise::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without NoPen the default pen would draw a dark outline round the card. The child frame
    // covers the same area and is painted over this ground.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), 4, 4);
}
