/*
 * Draws the check-in tag and keeps it current from SDK signals. No check-in state is stored:
 * painting reads the flag from QGlobalData, so a plain update() is enough to show a change.
 * Painting also corrects the widget's width and announces it. The finish signals hide the tag,
 * while showing it is left to the code that uses it.
 */
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "MeetingRoom/Attendees/CheckInResources.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>

namespace {
// 31, which is 5 pixels past the tag picture painted from x 10 to 26.
constexpr int kTextLeft = 5 + 16 + 10;

bool signedIn() { return QGlobalData::Instance().m_bSignedIn; }
} // namespace

MeetingRoomScreenTag::MeetingRoomScreenTag(QWidget* parent) : QWidget(parent)
{
    CheckInResources::init();
    setObjectName(QStringLiteral("meetingRoomScreenTag"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Starts at the width for not signed in; the first paint corrects it if the flag says
    // otherwise.
    setGeometry(0, 0, kWidthNotSignedIn, kHeight);
    // Both pictures are requested at four times the size they are painted at: 64 for 16 and 48 for
    // 12.
    QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kSigninTag2), 64, 64, m_imgTag, false, 1.0);
    QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kSigninJump), 48, 48, m_imgJump, false, 1.0);
    hide();

    // The state is the hub's (the room keeps it); the tag shows it.
    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigSignInUpdateResp, this, [this] {
        qInfo() << "[APP]MeetingRoomScreenTag sigSignInUpdateResp";
        update();
    });
    connect(sdk, &SDKSignal::sigLaunchSignIn, this, [this] {
        qInfo() << "[APP]MeetingRoomScreenTag sigLaunchSignIn";
        update();
    });
    connect(sdk, &SDKSignal::sigFinishSignInBroadcast, this, [this] {
        qInfo() << "[APP]MeetingRoomScreenTag sigFinishSignInBroadcast";
        hide();
    });
    connect(sdk, &SDKSignal::sigFinishSignIn, this, [this](int iRet) {
        qInfo() << "[APP]MeetingRoomScreenTag sigFinishSignIn, iRet:" << iRet;
        // A failed finish leaves the tag up, since the check-in may still be running; the
        // broadcast above hides it without a condition.
        if (iRet == 0)
            hide();
    });
}

QString MeetingRoomScreenTag::text()
{
    return signedIn() ? tr("签到进行中（您已签到）") : tr("签到进行中（您未签到）");
}

void MeetingRoomScreenTag::mousePressEvent(QMouseEvent*) { emit sigClickSignInTag(); }

void MeetingRoomScreenTag::paintEvent(QPaintEvent*)
{
    const bool bSignedIn = signedIn();
    const int iWidth = bSignedIn ? kWidthSignedIn : kWidthNotSignedIn;
    // The test keeps this from repeating: once the width is 185 or 198 as the flag demands, later
    // paints neither resize nor emit. The resize takes effect at once, so width() below is already
    // the new one.
    if (width() != iWidth) {
        setFixedWidth(iWidth);
        emit QGlobalData::Instance().sigSignInTagWidthChange();
    }
    QPainter painter(this);
    const QFont font = GenerateResources::GeFont(14);
    painter.setFont(font);
    // Measured with the not-signed-in text in both states, so the jump picture's position, taken
    // from this rect's right edge, does not depend on the flag.
    const QRect rcText(kTextLeft, 0, QFontMetrics(font).horizontalAdvance(tr("签到进行中（您未签到）")) + 1, kHeight);

    painter.fillRect(rect(), QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    // The first two hex digits are alpha: 80 is about half opaque, CC is 80 percent.
    painter.setBrush(QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#801C1D20") : QStringLiteral("#CC1C1D20")));
    painter.drawRoundedRect(QRect(0, 0, width(), kHeight), 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, true);

    if (!m_imgTag.isNull())
        painter.drawImage(QRect(10, (height() - 16) / 2, 16, 16), m_imgTag);
    // The jump picture appears only while the user has yet to check in.
    if (!bSignedIn && !m_imgJump.isNull())
        painter.drawImage(QRect(rcText.right() + 4 + 1, (height() - 12) / 2, 12, 12), m_imgJump);
    painter.setPen(QColor(QGlobalFunc::m_bIsNewSkin ? QStringLiteral("#FFFFFF") : QStringLiteral("#FFB147")));
    painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter, text());
}
