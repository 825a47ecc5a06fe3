/*
 * Builds the page around a painted picture with caption and one button. A click reads the address
 * from CZelSignalHelper and the token from CZelAccountHelper, joins them in BuildAssistantUrl()
 * and hands the result to LinkOpener, together with a second text for display that holds no token.
 * The page sets rough positions when it is built and centres the picture and the button each time
 * it is shown.
 */
#include "MainUI/MainUiControlAssistant.h"

#include "Common/GenerateResources.h"
#include "Common/LogMask.h"
#include "Dialog/LinkOpener.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

MainUiControlAssistantTip::MainUiControlAssistantTip(QWidget* parent)
    : QWidget(parent), m_qstrCaption(QStringLiteral("您可以通过会控助手远程控制会议"))
{
    MainUiResources::init();
    setGeometry(0, 0, 220, 150);
    // Rendered at 300 by 300 but painted at 100 by 100, so there is detail to spare on scaled
    // screens; the smooth transform in paintEvent() does the shrinking.
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/mainUiSvg/会控助手.svg"), 300, 300, m_imgPicture, false, 1.0);
}

void MainUiControlAssistantTip::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // Picture, gap and caption take 116 + 32 = 148 pixels. At the height of 150 the top is (150 -
    // 1 - 147) / 2 = 1, so the picture covers 1 to 100 and the caption box ends at 148. A lower
    // widget would cut the block off.
    const int top = (h - 1 - 147) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(GenerateResources::GeFont(14));
    painter.fillRect(rect(), QColor(QStringLiteral("#FFFFFF")));
    if (!m_imgPicture.isNull())
        painter.drawImage(QRect((w - 1 - 99) / 2, top, 100, 100), m_imgPicture);
    painter.setPen(QColor(QStringLiteral("#2B2F37")));
    painter.drawText(QRect(0, top + 116, w, 32), Qt::AlignHCenter | Qt::AlignBottom, m_qstrCaption);
}

MainUiControlAssistant::MainUiControlAssistant(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUiControlAssistant"));
    resize(672, 600);
    setWindowTitle(QStringLiteral("Form"));

    auto* heading = new QLabel(QStringLiteral("会控助手"), this);
    heading->setObjectName(QStringLiteral("labelCtrl"));
    heading->setGeometry(40, 13, 491, 22);
    heading->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#2B2F37;"));
    m_pLabelInfo = new QLabel(QStringLiteral("通过会控助手可以远程控制您发起的会议"), this);
    m_pLabelInfo->setObjectName(QStringLiteral("labelCtrlInfo"));
    m_pLabelInfo->setGeometry(24, 39, 531, 20);
    m_pLabelInfo->setStyleSheet(QStringLiteral("font-size:14px;color:#87888B;"));
    m_pLabelInfo->hide();

    // Tall enough for the whole picture-and-caption block above the button,
    // wide enough for the caption in the application font.
    m_pTip = new MainUiControlAssistantTip(this);
    m_pTip->setObjectName(QStringLiteral("widgetAssistInfo"));
    // Measured with the font paintEvent() uses; another font here could clip the caption. The 20
    // extra pixels leave a margin of 10 on each side.
    const int captionWidth = QFontMetrics(GenerateResources::GeFont(14)).horizontalAdvance(m_pTip->caption()) + 20;
    m_pTip->setGeometry(210, 160, qMax(220, captionWidth), 150);

    m_pBtnOpen = new QPushButton(QStringLiteral("打开会控助手"), this);
    m_pBtnOpen->setObjectName(QStringLiteral("pushButtonControlAssistant"));
    m_pBtnOpen->setGeometry(230, 320, 160, 42);
    m_pBtnOpen->setStyleSheet(QStringLiteral(
        "#pushButtonControlAssistant{background:#5998FF;color:#FFFFFF;font-size:14px;border-radius:4px;}"));
    connect(m_pBtnOpen, &QPushButton::clicked, this, &MainUiControlAssistant::on_pushButtonControlAssistant_clicked);
    // An explicitly hidden child does not appear along with its parent, so the page stays away
    // until it is shown itself.
    hide();
}

// With "page?id=1" and the token "a+/=" the result is "page?id=1&accessToken=a%2B%2F%3D"; without
// a query the separator is "?". Left unencoded, a "+" could be read as a space and "=" or "&" as
// part of the query's own syntax.
QString MainUiControlAssistant::BuildAssistantUrl(const QString& qstrAddress, const QByteArray& token)
{
    const QChar separator = qstrAddress.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return qstrAddress + separator + QStringLiteral("accessToken=") +
           // The bytes as they are: fromLatin1(QByteArray) would stop at a zero byte.
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(token.constData(), token.size())));
}

void MainUiControlAssistant::on_pushButtonControlAssistant_clicked()
{
    // Address and token are read afresh at each click and kept in no member, so a changed token is
    // picked up.
    const QString address = CZelSignalHelper::GetInstance()->GetAssiatantUrl();
    const QByteArray token = QByteArray::fromStdString(CZelAccountHelper::GetInstance()->GetAppToken());
    const QString url = BuildAssistantUrl(address, token);
    // The token signs the user in: it never goes to the log.
    qInfo().noquote() << "[APP]on_pushButtonControlAssistant_clicked, qstrAssUrl:" << address
                      << "accessToken:" << LogMask::secret(QString::fromLatin1(token));
    // The notice shows the address without the token; its copy button copies it whole.
    const QString shown = BuildAssistantUrl(address, QByteArray()) + QStringLiteral("***");
    if (!LinkOpener::open(QUrl(url, QUrl::TolerantMode), this, shown))
        qWarning() << "[APP]on_pushButtonControlAssistant_clicked, no browser opened the assistant";
}

// The x values are replaced and the y values kept: at a width of 672 the 160-pixel button moves to
// (672 - 160) / 2 = 256.
void MainUiControlAssistant::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pBtnOpen->move((width() - m_pBtnOpen->width()) / 2, m_pBtnOpen->y());
    m_pTip->move((width() - m_pTip->width()) / 2, m_pTip->y());
}
