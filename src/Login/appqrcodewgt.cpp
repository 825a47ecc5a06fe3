/*
 * Runs the wait for a sign-in QR code, from the request to the scan polling, in step with the
 * page's visibility. Being shown starts a cycle that asks the account helper for an address and
 * turns the spinner. Answers come back by two routes, on_middleLayerPostMsg for the long address
 * and showShortUrl for the short one, and both end in showCode, which draws the picture and starts
 * polling. m_bPolling records that polling was started, so that hiding or destroying the page
 * knows whether to stop it. An empty answer puts the refresh button in the spinner's place, and a
 * click there begins another cycle.
 */
#include "Login/appqrcodewgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginResources.h"
#include "QRCodeHelper.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTransform>

namespace {
constexpr int kQrPageWidth = 340;
constexpr int kQrPageHeight = 520;
// Ten steps of 36 degrees make a full turn, so at 100 ms a step the spinner goes round once a
// second. The two values set the speed together.
constexpr int kSpinnerStepMs = 100;
constexpr int kSpinnerDegreesPerStep = 36;
const char kSpinnerImage[] = ":/Image/login/weitubeifen_3.png";

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text = QString())
{
    auto* pLabel = new QLabel(text, parent);
    pLabel->setObjectName(QLatin1String(name));
    pLabel->setGeometry(geometry);
    return pLabel;
}
} // namespace

AppQRCodeWgt::AppQRCodeWgt(QWidget* parent)
    : QWidget(parent)
{
    initLoginPageResources();
    buildForm();
    GenerateResources(this, QStringLiteral(":/qss/appqrcodewgt.qss"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppQRCodeWgt::onClickMacBtn);

    LibraryMessages::subscribe(this, &AppQRCodeWgt::on_middleLayerPostMsg);

    m_bPolling = false;
    m_pRefreshButton->hide();
    // A pixmap turned to a slanted angle gets a larger bounding box. Centring keeps the spinner's
    // middle fixed while that size changes from tick to tick.
    m_pRefreshLabel->setAlignment(Qt::AlignCenter);
    m_pRefreshLabel->setPixmap(QPixmap(QLatin1String(kSpinnerImage)));
    m_pRefreshLabel->hide();

    // timerEvent has two overloads here, this slot and the QWidget handler that takes an event.
    // The empty qOverload picks the one without arguments.
    connect(&m_spinner, &QTimer::timeout, this, qOverload<>(&AppQRCodeWgt::timerEvent));
}

AppQRCodeWgt::~AppQRCodeWgt()
{
    // The hide event no longer reaches this class once it is being destroyed.
    if (m_bPolling)
        CZelAccountHelper::GetInstance()->StopPoolQrCodeV2();
}

void AppQRCodeWgt::buildForm()
{
    setObjectName(QStringLiteral("AppQRCodeWgt"));
    setFixedSize(kQrPageWidth, kQrPageHeight);
    setAttribute(Qt::WA_TranslucentBackground);

    m_pTitle = makeLabel(this, "qrCodeLoginLabel", QRect(7, 70, 321, 33), QStringLiteral("微信扫码登录"));
    m_pTitle->setAlignment(Qt::AlignCenter);

    // The picture lies under the frame.
    m_pQrCodeImageBackground = makeLabel(this, "qrCodeImageBackground", QRect(69, 132, 204, 204));
    m_pQrCodeImageBackground->setScaledContents(true);
    m_pQrCodeImage = makeLabel(this, "qrCodeImage", QRect(60, 123, 220, 220));

    // The spinner and the refresh button share one rectangle, centred at (170, 233) like the 220
    // pixel frame. They take turns there, so code that shows one hides the other.
    m_pRefreshLabel = makeLabel(this, "refreshLabel", QRect(148, 211, 44, 44));

    m_pRefreshButton = new QPushButton(this);
    m_pRefreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_pRefreshButton->setGeometry(148, 211, 44, 44);
    m_pRefreshButton->setFocusPolicy(Qt::NoFocus);
    m_pRefreshButton->setCursor(Qt::PointingHandCursor);

    m_pQrCodeLabel = makeLabel(this, "qrCodeLabel", QRect(10, 355, 321, 20), QStringLiteral("扫描二维码登录更便捷"));
    m_pQrCodeLabel->setAlignment(Qt::AlignCenter);
    m_pQrCodeLabel->setFixedHeight(20);
    m_pQrCodeLabel->setMinimumWidth(140);

    m_pBtnSwitchLogin = new QPushButton(this);
    m_pBtnSwitchLogin->setObjectName(QStringLiteral("switchLoginButton_mac"));
    m_pBtnSwitchLogin->setGeometry(246, 0, 64, 64);
    m_pBtnSwitchLogin->setFocusPolicy(Qt::NoFocus);
    m_pBtnSwitchLogin->setCursor(Qt::PointingHandCursor);

    connect(m_pRefreshButton, &QPushButton::clicked, this, &AppQRCodeWgt::on_refreshButton_clicked);
    connect(m_pBtnSwitchLogin, &QPushButton::clicked, this, &AppQRCodeWgt::on_switchLoginButton_mac_clicked);
}

void AppQRCodeWgt::handleLoginSuccess()
{
    CGlobal::Instance().m_iSessionCloudType = 1;
}

void AppQRCodeWgt::on_switchLoginButton_mac_clicked()
{
    emit qrCodeWgtSignalSwitchToLogin();
}

void AppQRCodeWgt::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 1)
        emit qrCodeWgtSignalMinimize();
    else if (iBtnType == 0)
        emit qrCodeWgtSignalClose(3);
}

// Requests the addresses and puts the page into its waiting state; the answers arrive in later
// calls. With bClearPicture false, as after a click on refresh, the picture shown so far stays
// until showCode replaces it.
void AppQRCodeWgt::startCycle(bool bClearPicture)
{
    CZelAccountHelper* pAccount = CZelAccountHelper::GetInstance();
    const std::string strUrl = pAccount->GetQRSinginQRURLV2();
    pAccount->QueryShortUrlV2(strUrl);

    m_pQrCodeImage->clear();
    if (bClearPicture)
        m_pQrCodeImageBackground->clear();

    m_pRefreshLabel->setPixmap(QPixmap(QLatin1String(kSpinnerImage)));
    m_pRefreshLabel->show();
    m_pRefreshLabel->raise();
    m_pRefreshButton->hide();

    // Ticks are delivered by the event loop, so the counter is zero before the first one arrives
    // even though the timer starts a line earlier. That first tick shows 36 degrees.
    m_spinner.start(kSpinnerStepMs);
    m_iSpinnerStep = 0;
}

void AppQRCodeWgt::on_refreshButton_clicked()
{
    startCycle(false);
}

// Turns the original image by the total angle instead of turning the last result again, so
// rounding losses do not add up. Step 3 gives 108 degrees and step 10 gives 360, upright again.
void AppQRCodeWgt::timerEvent()
{
    ++m_iSpinnerStep;
    QTransform rotation;
    rotation.rotate(m_iSpinnerStep * kSpinnerDegreesPerStep);
    const QPixmap pixmap{QLatin1String(kSpinnerImage)};
    m_pRefreshLabel->setPixmap(pixmap.transformed(rotation, Qt::FastTransformation));
}

void AppQRCodeWgt::stopSpinner()
{
    m_spinner.stop();
    m_iSpinnerStep = 0;
}

// For the long address, wParam is zero or points to a std::string, which is read within this call
// and not kept.
void AppQRCodeWgt::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    // The short address comes through the log-in window, which hands the
    // text to the visible page (showShortUrl).
    if (msg != WM_QRCODE_LONG_URL)
        return;
    // Only the visible page handles it.
    if (!isVisible())
        return;

    stopSpinner();
    if (!wParam) {
        // A long address that did not come is treated like a missing short one.
        showNoAddress(msg);
        return;
    }
    refreshLongQRCode(*reinterpret_cast<const std::string*>(wParam));
    m_pRefreshLabel->hide();
    m_pRefreshButton->hide();
}

// The visibility test comes before everything else: polling started on a hidden page would have no
// coming hide event to stop it.
void AppQRCodeWgt::showShortUrl(const QString& qstrShortUrl)
{
    if (!isVisible())
        return;
    stopSpinner();
    if (qstrShortUrl.isEmpty()) {
        showNoAddress(WM_QRCODE_SHORT_URL);
        return;
    }
    refreshQRCode(qstrShortUrl.toStdString());
    m_pRefreshLabel->hide();
    m_pRefreshButton->hide();
}

void AppQRCodeWgt::showNoAddress(int msg)
{
    // No address to show: the user may ask again.
    qWarning() << "[APP]AppQRCodeWgt no sign-in address, msg:" << msg;
    m_pRefreshLabel->hide();
    m_pRefreshButton->show();
    m_pRefreshButton->raise();
}

void AppQRCodeWgt::refreshQRCode(const std::string& strUrl)
{
    showCode(strUrl);
}

void AppQRCodeWgt::refreshLongQRCode(const std::string& strUrl)
{
    showCode(strUrl);
}

// Both address kinds come through here, and every instance writes the same file, so the latest
// code replaces the one before. Polling starts after the picture is set, and m_bPolling must be
// set with it, since hideEvent and the destructor stop polling only when it is true.
void AppQRCodeWgt::showCode(const std::string& strUrl)
{
    const QString qstrFolder = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/qrcode/");
    QDir dir(qstrFolder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        qWarning() << "[APP]AppQRCodeWgt cannot create" << qstrFolder;
    const QString qstrFile = qstrFolder + QStringLiteral("qrcode.bmp");

    if (!CQRCodeHelper::GenerateQR(strUrl.c_str(), qstrFile.toUtf8().constData()))
        qWarning() << "[APP]AppQRCodeWgt GenerateQR failed:" << qstrFile;

    // Read through QImage: QPixmap's cache keys a file by name, size and
    // modification second, and a new code of the same size written within
    // the same second would show the old picture.
    const QPixmap pixmap = QPixmap::fromImage(QImage(qstrFile));
    m_pQrCodeImageBackground->setScaledContents(true);
    m_pQrCodeImageBackground->setPixmap(pixmap);

    CZelAccountHelper::GetInstance()->StartPollQrCodeV2();
    m_bPolling = true;
}

void AppQRCodeWgt::showEvent(QShowEvent* event)
{
    startCycle(true);
    QWidget::showEvent(event);
}

// Clearing the flag keeps the destructor from stopping the polling a second time. The next show
// begins a whole new cycle with a new address.
void AppQRCodeWgt::hideEvent(QHideEvent* event)
{
    if (m_bPolling) {
        CZelAccountHelper::GetInstance()->StopPoolQrCodeV2();
        m_bPolling = false;
    }
    QWidget::hideEvent(event);
}
