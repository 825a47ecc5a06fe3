/*
 * Paints a speech bubble whose size, colour, arrow and click signal all follow from one type fixed
 * at construction. The setters store a value and ask for a repaint; paintEvent then works out
 * body, arrow and text afresh from the current widget size, that type, the arrow offset and the
 * global skin flag. Presses, showing and timer expiry leave as signals, and the widget does not
 * hide or delete itself.
 */
#include "Component/MessageTip.h"

#include "Common/GenerateResources.h"
#include "HubFont.h"
#include "QGlobalFunc.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kAudioSettingWidth = 410;
constexpr int kAudioSettingHeight = 70;

// Only picks the fill colour. sizeFor and mousePressEvent list the same three types themselves, so
// another clickable type has to be added in all three places.
bool isClickable(MessageTipsType eType)
{
    return eType == MessageTips_Invite || eType == MessageTips_GroupDiscuss || eType == MessageTips_DiscussHelp;
}

bool isSmallFont(MessageTipsType eType)
{
    return eType == MessageTips_Normal || eType == MessageTips_QosMonitor || eType == MessageTips_NetCheck;
}

// The new skin is tested first, so it makes even clickable bubbles white. Without it, types that
// match neither test get black at alpha 205, which lets the background show through.
QColor fillColour(MessageTipsType eType)
{
    if (QGlobalFunc::m_bIsNewSkin)
        return QColor(QStringLiteral("#FFFFFF"));
    if (isClickable(eType))
        return QColor(22, 129, 255);
    if (eType == MessageTips_NetCheck)
        return QColor(QStringLiteral("#FF2C2C2C"));
    return QColor(0, 0, 0, 205);
}

} // namespace

MessageTip::MessageTip(const QString& qstrContents, QWidget* parent, MessageTipsType eType)
    : QWidget(parent), m_strTipsContents(qstrContents), m_eTipsType(eType)
{
    setObjectName(QStringLiteral("MessageTip"));
    setWindowTitle(QStringLiteral("Form"));
    resize(200, 52);
    m_pPushClose = new QPushButton(this);
    m_pPushClose->setObjectName(QStringLiteral("pushClose"));
    m_pPushClose->setGeometry(165, -3, 40, 36);
    m_pPushClose->setFocusPolicy(Qt::TabFocus);

    // A child of its parent when it has one, else a frameless top-level window.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    resize(sizeFor(m_strTipsContents, m_eTipsType));
    update();
    m_pPushClose->hide();
}

int MessageTip::textWidth(const QString& qstrText)
{
    return QFontMetrics(GenerateResources::GeFont(14)).boundingRect(qstrText).width();
}

// The padding covers the insets paintEvent takes: without the new skin, text 100 wide in a normal
// tip gives a width of 140, of which the body keeps 128.
QSize MessageTip::sizeFor(const QString& qstrText, MessageTipsType eType)
{
    switch (eType) {
    case MessageTips_Invite:
    case MessageTips_GroupDiscuss:
    case MessageTips_DiscussHelp:
        return QSize(textWidth(qstrText) + 48, 45);
    case MessageTips_AudioSetting:
        return QSize(kAudioSettingWidth, kAudioSettingHeight);
    case MessageTips_QosMonitor:
        return QSize(textWidth(qstrText) + 40, 48);
    case MessageTips_Normal:
    case MessageTips_NetCheck:
    default:
        return QSize(textWidth(qstrText) + 40, 52);
    }
}

void MessageTip::setTipsContents(const QString& qstrContents)
{
    m_strTipsContents = qstrContents;
    if (isSmallFont(m_eTipsType))
        resize(textWidth(m_strTipsContents) + 40, height());
    else if (m_eTipsType == MessageTips_AudioSetting)
        resize(kAudioSettingWidth, kAudioSettingHeight);
    update();
}

void MessageTip::setArrowsPosition(int iPos)
{
    m_iArrowsPosition = iPos;
    update();
}

void MessageTip::startTimer2Close()
{
    // A child timer per call, so a second call never cancels the first.
    auto* pTimer = new QTimer(this);
    pTimer->setSingleShot(true);
    pTimer->setInterval(10000);
    connect(pTimer, &QTimer::timeout, this, &MessageTip::timerClose);
    // Frees the timer once it has fired. Until then it is a child of the tip and dies with it.
    connect(pTimer, &QTimer::timeout, pTimer, &QObject::deleteLater);
    pTimer->start();
}

void MessageTip::timerClose()
{
    emit sigCloseMessageTip();
}

void MessageTip::mousePressEvent(QMouseEvent* event)
{
    // The base leaves the press ignored, so the parent sees it as well.
    QWidget::mousePressEvent(event);
    switch (m_eTipsType) {
    case MessageTips_Invite:
        emit sigClickMessageTip();
        break;
    case MessageTips_GroupDiscuss:
        emit SigClickGroupDiscussTip();
        break;
    case MessageTips_DiscussHelp:
        emit sigClickDiscussHelpTip();
        break;
    default:
        break;
    }
}

void MessageTip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit sigShowMsgTip();
}

void MessageTip::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const bool bLight = QGlobalFunc::m_bIsNewSkin;
    const int W = width();
    const int H = height();
    const int m = bLight ? 8 : 0;

    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(isSmallFont(m_eTipsType) ? 13 : 14);
    SetDefaultFontFamily(font);
    painter.setFont(font);

    if (bLight)
        QGlobalFunc::PaintShadow(this, painter, 8, 4, true, QColor(Qt::white));

    // contentRect() returns this, so it is null until the first paint and follows a resize only at
    // the next one. The rows left free below it are for the downward arrow.
    m_rectContent = QRect(QPoint(m, m), QPoint(W - 1 - m, H - 6 - m));
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QColor fill = fillColour(m_eTipsType);
    painter.setBrush(fill);
    painter.setPen(Qt::transparent);

    QRect rcText = m_rectContent;
    rcText.setLeft(rcText.left() + 6);
    rcText.setTop(rcText.top() + 5);
    rcText.setRight(rcText.right() - 6);
    painter.drawRoundedRect(rcText, 5, 5, Qt::AbsoluteSize);

    QPolygon arrow;
    if (m_eTipsType == MessageTips_QosMonitor) {
        arrow << QPoint(0, H / 2) << QPoint(6, H / 2 - 6) << QPoint(6, H / 2 + 6) << QPoint(0, H / 2);
    } else if (m_eTipsType == MessageTips_NetCheck) {
        const int l = rcText.left();
        const int t = rcText.top();
        const int b = rcText.bottom();
        // c is the top of a 10 pixel span centred on the body. At height 52 without the new skin
        // the body runs from 5 to 46, so c is 21 and the tip sits at y 26. The base reaches 2
        // pixels into the body to leave no seam; the overlap does not show because this type's
        // fills are opaque.
        const int c = t + (b - t + 1 - 10) / 2;
        arrow << QPoint(l - 5, c + 5) << QPoint(l + 2, c + 12) << QPoint(l + 2, c - 2);
    } else {
        // The base is 10 wide and centred, then moved left by a: at width 140 and a = 20 it spans
        // x 45 to 55 with the tip at 50. Nothing clamps a, so a large value takes the arrow off
        // the body.
        const int u = (W - 10) / 2;
        const int a = m_iArrowsPosition;
        const int v = bLight ? H - 10 : H - 5;
        arrow << QPoint(u + 10 - a, v) << QPoint(W / 2 - a, v + 5) << QPoint(u - a, v) << QPoint(u + 10 - a, v);
    }
    painter.drawPolygon(arrow);

    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    if (m_eTipsType == MessageTips_AudioSetting) {
        painter.drawText(rcText.adjusted(10, 6, -10, -6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         m_strTipsContents);
    } else {
        painter.drawText(rcText, Qt::AlignCenter | Qt::TextSingleLine, m_strTipsContents);
    }
}
