/*
 * Builds the strip of four log-in buttons and two separators and arranges it for the page it sits
 * on. The constructor creates the buttons once, and showEvent then calls layoutButtons, which
 * hides the page's own button and hands the remaining ones to placeRow in display order. A click
 * changes nothing here: it goes out through askPage as a window id on the shared sigAppUIMsg
 * signal, and AppDlgBase answers it by switching pages. The log-in purpose in CGlobal is read on
 * each showing and decides between the three-button and the two-button row.
 */
#include "Login/AppBottomBtn.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/WindowIds.h"
#include "Login/LoginResources.h"
#include "HubFont.h"
#include "QGlobalDataSignals.h"

#include <QFrame>
#include <QPushButton>

namespace {
constexpr int kBarWidth = 340;
constexpr int kBarHeight = 40;
// Centres the 20 px separators in the 40 px bar: (40 - 20) / 2 = 10.
constexpr int kLineY = 10;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* pButton = new QPushButton(text, parent);
    pButton->setObjectName(QLatin1String(name));
    pButton->setGeometry(geometry);
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setCursor(Qt::PointingHandCursor);
    return pButton;
}

QFrame* makeLine(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* pLine = new QFrame(parent);
    pLine->setObjectName(QLatin1String(name));
    pLine->setFrameShape(QFrame::NoFrame);
    pLine->setGeometry(geometry);
    return pLine;
}

// The null parameter matters to the receiver: for the account page it means no "log in first" tip
// and an unchanged log-in purpose, and for the enterprise page it clears the private-account entry
// flag.
void askPage(int iMsg)
{
    emit QGlobalDataSignals::Instance().sigAppUIMsg(iMsg, nullptr);
}
} // namespace

AppBottomBtn::AppBottomBtn(int iType, QWidget* parent)
    : QWidget(parent), m_iPageType(iType)
{
    initLoginPageResources();
    setObjectName(QStringLiteral("AppBottomBtn"));
    // Has to run before the connects below, which use the buttons it creates.
    buildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kBarWidth, kBarHeight);
    GenerateResources(this, QStringLiteral(":/qss/login/AppBottomBtn.qss"));

    connect(m_pBtnLogin, &QPushButton::clicked, this, [] { askPage(APP_MSG_LOGIN_ACCOUNT); });
    connect(m_pBtnCodeLogin, &QPushButton::clicked, this, [] { askPage(APP_MSG_LOGIN_SMS); });
    connect(m_pBtnCompanyLogin, &QPushButton::clicked, this, [] { askPage(APP_MSG_LOGIN_PRI_ACCOUNT); });
    connect(m_pBtnRegister, &QPushButton::clicked, this, [] { askPage(APP_MSG_REGISTER); });
}

void AppBottomBtn::buildForm()
{
    m_pWidgetBottom = new QWidget(this);
    m_pWidgetBottom->setObjectName(QStringLiteral("widgetBottom"));
    m_pWidgetBottom->setGeometry(0, 0, kBarWidth, kBarHeight);

    // These rectangles are only starting values and overlap; placeRow replaces them for the page
    // types that have a layout.
    m_pBtnLogin = makeButton(m_pWidgetBottom, "pushButtonLogin", QStringLiteral("账号登录"), QRect(30, 0, 110, 40));
    m_pBtnCodeLogin = makeButton(m_pWidgetBottom, "pushButtonCodeLogin", QStringLiteral("验证码登录"), QRect(90, 0, 118, 40));
    m_pBtnCompanyLogin =
        makeButton(m_pWidgetBottom, "pushButtonCompanyLogin", QStringLiteral("企业账号登录"), QRect(190, 0, 118, 40));
    m_pBtnRegister = makeButton(m_pWidgetBottom, "pushButtonRegister", QStringLiteral("注册"), QRect(210, 0, 110, 40));
    m_pLineFirst = makeLine(m_pWidgetBottom, "lineFirst", QRect(20, 20, 1, 20));
    m_pLineSecond = makeLine(m_pWidgetBottom, "lineSecond", QRect(0, 0, 1, 20));
}

void AppBottomBtn::showEvent(QShowEvent* event)
{
    layoutButtons();
    QWidget::showEvent(event);
}

void AppBottomBtn::placeRow(const QList<QPushButton*>& buttons, const QList<int>& widths)
{
    // The x of each button is the sum of the widths before it. If RealSize leaves them unchanged,
    // 110, 120, 110 puts the separators at 110 and 230 and fills the 340 px bar. Both lists must
    // have the same length, since widths is indexed by the button's position.
    int x = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        const int w = RealSize(widths.at(i));
        buttons.at(i)->setGeometry(x, 0, w, kBarHeight);
        x += w;
        if (i == 0)
            m_pLineFirst->move(x, kLineY);
        else if (i == 1 && buttons.size() > 2)
            m_pLineSecond->move(x, kLineY);
    }
    // A two-button row has one separator; the second would cut through a button.
    m_pLineFirst->raise();
    m_pLineSecond->setVisible(buttons.size() > 2);
    m_pLineSecond->raise();
}

void AppBottomBtn::layoutButtons()
{
    QPushButton* pHidden = nullptr;
    switch (m_iPageType) {
    case 0: pHidden = m_pBtnLogin; break;
    case 1: pHidden = m_pBtnCompanyLogin; break;
    case 2: pHidden = m_pBtnRegister; break;
    case 4: pHidden = m_pBtnCodeLogin; break;
    default: return;
    }

    const bool bForJoin = CGlobal::Instance().m_iLoginPurpose != 0;
    m_pWidgetBottom->move(0, 0);
    m_pBtnLogin->show();
    m_pBtnCodeLogin->show();
    m_pBtnRegister->show();
    m_pBtnCompanyLogin->setVisible(!bForJoin);
    // Comes after the show calls, which would otherwise bring the page's own button back.
    pHidden->hide();

    const QList<int> threeWidths{110, 120, 110};
    const QList<int> twoWidths{170, 170};
    switch (m_iPageType) {
    case 0:
        if (bForJoin)
            placeRow({m_pBtnRegister, m_pBtnCodeLogin}, twoWidths);
        else
            placeRow({m_pBtnRegister, m_pBtnCompanyLogin, m_pBtnCodeLogin}, threeWidths);
        break;
    case 1:
        // One row serves both purposes, because the enterprise button is this page's own and is
        // hidden in either case.
        placeRow({m_pBtnRegister, m_pBtnCodeLogin, m_pBtnLogin}, threeWidths);
        break;
    case 2:
        if (bForJoin)
            placeRow({m_pBtnLogin, m_pBtnCodeLogin}, twoWidths);
        else
            placeRow({m_pBtnLogin, m_pBtnCompanyLogin, m_pBtnCodeLogin}, threeWidths);
        break;
    case 4:
        if (bForJoin)
            placeRow({m_pBtnRegister, m_pBtnLogin}, twoWidths);
        else
            placeRow({m_pBtnRegister, m_pBtnCompanyLogin, m_pBtnLogin}, threeWidths);
        break;
    }
    if (bForJoin && m_iPageType != 1)
        m_pBtnCompanyLogin->resize(0, kBarHeight);
}
