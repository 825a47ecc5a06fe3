// The QR code log-in page: its cycle of address, picture and scan polling,
// and the messages it answers only while visible.
#include "TestSupport.h"

#include "CGlobal.h"
#include "Login/appqrcodewgt.h"
#include "ZelMeetingMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>
#include <string>

namespace {
// These are the names under which the simulator records the library calls. callNames() returns
// them as whole strings, so the order tests can compare lists, and lastCall() and setSilent() look
// calls up by the same text.
const char kUrl[] = "CZelAccountHelper::GetQRSinginQRURLV2";
const char kShort[] = "CZelAccountHelper::QueryShortUrlV2";
const char kGenerate[] = "CQRCodeHelper::GenerateQR";
} // namespace

// Each test gets its own data folder and its own page. The short-address request is silenced, so a
// shown page makes its two requests and then waits with the spinner on. The test then plays the
// answer itself, either by calling showShortUrl() or by posting WM_QRCODE_LONG_URL. A usable
// address leads to a generated picture and to polling; an empty or null one leads to the refresh
// button. The checks read the result from the widgets and from the recorded library calls.
class TstQRCodeWgt : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Declared after m_data, so the page is destroyed before the folder even when cleanup() has
    // not run.
    std::unique_ptr<AppQRCodeWgt> m_page;

    // Looks up a descendant by type and object name. findChild() returns null when either does not
    // match, so the names used here have to stay in step with the object names in the page.
    template <typename T>
    T* child(const char* name) const
    {
        return m_page->findChild<T*>(QLatin1String(name));
    }
    QLabel* picture() const { return child<QLabel>("qrCodeImageBackground"); }
    QLabel* spinner() const { return child<QLabel>("refreshLabel"); }
    QPushButton* refresh() const { return child<QPushButton>("refreshButton"); }
    // The page must pass exactly this path to GenerateQR. The file in it is written anew for each
    // code, so two codes within one test share one name.
    QString bmpPath() const { return m_data->path() + QStringLiteral("/qrcode/qrcode.bmp"); }
    // A label without a picture returns a null pixmap here, so the result can be asked directly
    // without testing a pointer first.
    static bool hasPicture(const QLabel* label) { return !label->pixmap(Qt::ReturnByValue).isNull(); }

    // Sends a library message and waits until the simulator has settled, so the checks that follow
    // see the page's reaction. wParam is a plain number or a pointer cast to an integer; what it
    // points to must live until this returns. A failing QVERIFY leaves only this helper: the test
    // is marked as failed but runs on.
    void post(int msg, uintptr_t wParam)
    {
        ZelSim::post(msg, wParam);
        QVERIFY(ZelSim::settle());
    }

private slots:
    void init()
    {
        // The folder is set up before the page is built and outlives it; cleanup() takes the two
        // down in the opposite order.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // The tests answer the short-address request themselves.
        ZelSim::setSilent(QLatin1String(kShort));
        // CGlobal is shared by the whole process and handleLoginSuccess() leaves a 1 here, so the
        // value is put back before each test.
        CGlobal::Instance().m_iSessionCloudType = 0;
        m_page = std::make_unique<AppQRCodeWgt>();
    }

    // Destroying a page that still polls makes a library call of its own, so the page goes while
    // the data folder is still in place.
    void cleanup()
    {
        m_page.reset();
        m_data.reset();
    }

    void form()
    {
        QCOMPARE(m_page->size(), QSize(340, 520));
        QVERIFY(!m_page->styleSheet().isEmpty());
        auto* title = child<QLabel>("qrCodeLoginLabel");
        QCOMPARE(title->text(), QStringLiteral("微信扫码登录"));
        QCOMPARE(title->geometry(), QRect(7, 70, 321, 33));
        QCOMPARE(child<QLabel>("qrCodeImage")->geometry(), QRect(60, 123, 220, 220));
        QCOMPARE(picture()->geometry(), QRect(69, 132, 204, 204));
        // Spinner and refresh button share one rectangle, centred on the 220 x 220 frame: 60 +
        // (220 - 44) / 2 = 148 and 123 + 88 = 211. They would cover each other, which is why the
        // other tests check that one is gone when the other shows.
        QCOMPARE(spinner()->geometry(), QRect(148, 211, 44, 44));
        QCOMPARE(refresh()->geometry(), QRect(148, 211, 44, 44));
        auto* comment = child<QLabel>("qrCodeLabel");
        QCOMPARE(comment->text(), QStringLiteral("扫描二维码登录更便捷"));
        QCOMPARE(comment->geometry(), QRect(10, 355, 321, 20));
        QCOMPARE(child<QPushButton>("switchLoginButton_mac")->geometry(), QRect(246, 0, 64, 64));
        QVERIFY(!m_page->isPolling());
        // isHidden() is asked instead of isVisible(): children of a page that has not been shown
        // are not visible anyway, so !isVisible() would pass whatever the page did.
        QVERIFY(refresh()->isHidden());
        QVERIFY(spinner()->isHidden());
        // Building the page asks the library for nothing.
        QVERIFY(TestSupport::callNames(QStringLiteral("CZelAccountHelper::")).isEmpty());
    }

    // There is no wait between show() and the checks, so both requests have to be made while the
    // page is being shown.
    void showStartsCycle()
    {
        m_page->show();
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetQRSinginQRURLV2", 1);
        ZEL_COMPARE_CALLS("CZelAccountHelper::QueryShortUrlV2", 1);
        // The list comparison also fixes the order: the long address is fetched first, because the
        // short-address request needs it as its argument.
        QCOMPARE(TestSupport::callNames(QStringLiteral("CZelAccountHelper::")),
                 (QStringList{QLatin1String(kUrl), QLatin1String(kShort)}));
        const QString url = ZelSim::lastCall(QLatin1String(kShort)).args.value(0).toString();
        QVERIFY(url.startsWith(QStringLiteral("https://")));
        QVERIFY(spinner()->isVisible());
        QVERIFY(!refresh()->isVisible());
        QVERIFY(m_page->spinnerTimer()->isActive());
        QCOMPARE(m_page->spinnerTimer()->interval(), 100);
        QCOMPARE(m_page->spinnerStep(), 0);
        QVERIFY(!hasPicture(picture()));
        // Polling belongs to a code on the screen, and with the answer silenced there is none yet.
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 0);
    }

    // Follows the chain that a short address sets off: the text goes unchanged to GenerateQR
    // together with the file path, the file appears, the label shows it, and only one poll is
    // started.
    void shortAddressShowsCode()
    {
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/1"));

        ZEL_COMPARE_CALLS("CQRCodeHelper::GenerateQR", 1);
        QCOMPARE(ZelSim::lastCall(QLatin1String(kGenerate)).args,
                 (QVariantList{QStringLiteral("https://x/s/1"), bmpPath()}));
        QVERIFY(QFileInfo::exists(bmpPath()));
        QVERIFY(hasPicture(picture()));
        // The label keeps its 204 x 204 size whatever size the generated picture has, so the
        // content has to be scaled to fit.
        QVERIFY(picture()->hasScaledContents());
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 1);
        QVERIFY(m_page->isPolling());
        QVERIFY(!m_page->spinnerTimer()->isActive());
        QCOMPARE(m_page->spinnerStep(), 0);
        QVERIFY(!spinner()->isVisible());
        QVERIFY(!refresh()->isVisible());
    }

    // An empty short address is the sign of a failed request. The cycle ends there: the refresh
    // button takes the spinner's place, and neither a picture nor a poll is started.
    void noShortAddressShowsRefresh()
    {
        m_page->show();
        m_page->showShortUrl(QString());
        QVERIFY(refresh()->isVisible());
        QVERIFY(!spinner()->isVisible());
        QVERIFY(!m_page->spinnerTimer()->isActive());
        ZEL_COMPARE_CALLS("CQRCodeHelper::GenerateQR", 0);
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 0);
        QVERIFY(!m_page->isPolling());
    }

    // Without an address nothing is dereferenced: the refresh button offers a new try.
    void noLongAddressShowsRefresh()
    {
        m_page->show();
        // 0 is a null pointer where longAddressShowsCode() passes the address of a std::string.
        post(WM_QRCODE_LONG_URL, 0);
        QVERIFY(refresh()->isVisible());
        QVERIFY(!spinner()->isVisible());
        ZEL_COMPARE_CALLS("CQRCodeHelper::GenerateQR", 0);
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 0);
    }

    // The page is destroyed without being hidden first, so the stop request must also come on this
    // path, and only once. cleanup() then finds m_page empty, and its reset() does nothing.
    void destroyedWhilePollingStops()
    {
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/10"));
        m_page.reset();
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 1);
    }

    void longAddressShowsCode()
    {
        m_page->show();
        const std::string longUrl = "https://x/qrlogin?ticket=42";   // owned by the library
        // The string is a local of this test, and post() settles before it returns, so the pointer
        // is valid while the message is handled. The page may read the text but must neither
        // change nor free it; the last check compares it once more.
        post(WM_QRCODE_LONG_URL, reinterpret_cast<uintptr_t>(&longUrl));
        QCOMPARE(ZelSim::lastCall(QLatin1String(kGenerate)).args.value(0).toString(), QString::fromStdString(longUrl));
        QVERIFY(hasPicture(picture()));
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 1);
        QVERIFY(!spinner()->isVisible());
        QVERIFY(!refresh()->isVisible());
        QCOMPARE(longUrl, std::string("https://x/qrlogin?ticket=42"));
    }

    // The page has not been shown, so both kinds of answer have to be dropped. That includes the
    // empty address, which would bring up the refresh button on a visible page.
    void hiddenPageIgnoresMessages()
    {
        m_page->showShortUrl(QStringLiteral("https://x/s/2"));
        m_page->showShortUrl(QString());
        const std::string longUrl = "https://x/qrlogin";
        post(WM_QRCODE_LONG_URL, reinterpret_cast<uintptr_t>(&longUrl));

        ZEL_COMPARE_CALLS("CQRCodeHelper::GenerateQR", 0);
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 0);
        QVERIFY(refresh()->isHidden());
        QVERIFY(!hasPicture(picture()));

        // Hidden again after a cycle: the same.
        m_page->show();
        m_page->hide();
        m_page->showShortUrl(QString());
        QVERIFY(refresh()->isHidden());
    }

    // The library's short-address message reaches a page through the log-in
    // window only: even a visible page leaves it alone. The relay releases
    // the heap text once (ASan reports a second free, LSan none).
    void postedShortUrlIsLeftToTheWindow()
    {
        m_page->show();
        post(WM_QRCODE_SHORT_URL, reinterpret_cast<uintptr_t>(new std::string("https://x/s/11")));
        ZEL_COMPARE_CALLS("CQRCodeHelper::GenerateQR", 0);
        // The spinner still turns because no one has passed the address on through showShortUrl();
        // the page's request counts as open.
        QVERIFY(spinner()->isVisible());
        QVERIFY(m_page->spinnerTimer()->isActive());
    }

    // Had the page taken one of these messages for an answer to its request, the spinner would
    // have stopped.
    void otherMessagesIgnored()
    {
        m_page->show();
        post(WM_SEND_VERIFY_CODE_SUCCESS, 0);
        post(2024, 0);
        QVERIFY(m_page->spinnerTimer()->isActive());
        QVERIFY(spinner()->isVisible());
    }

    void hideStopsPollingOnce()
    {
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/3"));
        QVERIFY(m_page->isPolling());
        m_page->hide();
        // Call counts add up over the whole test. The same 1 expected after the second hide()
        // therefore means that the second hide added no stop request.
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 1);
        QVERIFY(!m_page->isPolling());

        // Shown and hidden again before a code: nothing was polled, nothing to stop.
        m_page->show();
        m_page->hide();
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 1);
    }

    void hideWithoutPolling()
    {
        m_page->show();
        m_page->hide();
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 0);
    }

    // The holding frame hides and shows the page with itself.
    void followsItsFrame()
    {
        QWidget frame;
        m_page->setParent(&frame);
        // The frame is still hidden, so this only marks the page to be shown with it; the page
        // does not become visible yet.
        m_page->show();
        // Cleared so that the one address request counted below belongs to frame.show() and to
        // nothing before it.
        ZelSim::clearJournal();
        frame.show();
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetQRSinginQRURLV2", 1);
        m_page->showShortUrl(QStringLiteral("https://x/s/4"));
        frame.hide();
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 1);
        // The frame is a local and deletes its children when it goes. The page has to be taken out
        // first, or m_page would delete it a second time.
        m_page->setParent(nullptr);
    }

    void showTwiceAsksTwice()
    {
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/5"));
        // Kept as an image so that it can be compared after the label has been given the second
        // code.
        const QImage first = picture()->pixmap(Qt::ReturnByValue).toImage();
        m_page->hide();
        m_page->show();
        ZEL_COMPARE_CALLS("CZelAccountHelper::GetQRSinginQRURLV2", 2);
        ZEL_COMPARE_CALLS("CZelAccountHelper::QueryShortUrlV2", 2);
        QVERIFY(!hasPicture(picture()));   // a new cycle drops the old picture
        m_page->showShortUrl(QStringLiteral("https://x/s/6"));
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 2);
        QVERIFY(hasPicture(picture()));
        // Same size of file, written within the same second: still the new picture.
        QVERIFY(picture()->pixmap(Qt::ReturnByValue).toImage() != first);
    }

    // A refresh differs from showing the page again: it makes the same two requests but leaves the
    // old picture in place, while hiding and showing drops it, as showTwiceAsksTwice() checks.
    void refreshKeepsOldPicture()
    {
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/7"));
        const QImage shown = picture()->pixmap(Qt::ReturnByValue).toImage();
        m_page->showShortUrl(QString());
        QVERIFY(refresh()->isVisible());
        // Moves the spinner on to step 3 by hand, so that the 0 expected after the click proves a
        // reset and not merely an untouched counter.
        for (int i = 0; i < 3; ++i)
            m_page->timerEvent();
        // show() has already made both requests; without this the list compared below would hold
        // them twice.
        ZelSim::clearJournal();

        QTest::mouseClick(refresh(), Qt::LeftButton);
        QCOMPARE(TestSupport::callNames(QStringLiteral("CZelAccountHelper::")),
                 (QStringList{QLatin1String(kUrl), QLatin1String(kShort)}));
        QVERIFY(!refresh()->isVisible());
        QVERIFY(spinner()->isVisible());
        QVERIFY(m_page->spinnerTimer()->isActive());
        QCOMPARE(m_page->spinnerStep(), 0);
        QVERIFY(hasPicture(picture()));
        QCOMPARE(picture()->pixmap(Qt::ReturnByValue).toImage(), shown);
        QVERIFY(m_page->isPolling());   // the old code's polling goes on
    }

    void spinnerTurns()
    {
        m_page->show();
        const QImage upright = QPixmap(QStringLiteral(":/Image/login/weitubeifen_3.png")).toImage();
        QVERIFY(!upright.isNull());
        // Ten steps of 36 degrees make one full turn. The counter reaches 10 without wrapping to 0
        // at 360 degrees. Each step is compared with the upright picture turned once by the whole
        // angle, for example 108 degrees at step 3, so no blur from repeated turning can build up.
        for (int step = 1; step <= 10; ++step) {
            m_page->timerEvent();
            QCOMPARE(m_page->spinnerStep(), step);
            QTransform rotation;
            rotation.rotate(step * 36);
            const QImage expected =
                QPixmap::fromImage(upright).transformed(rotation, Qt::FastTransformation).toImage();
            // QImage compares the pixel format too, and the label's picture may use another one,
            // so it is converted before the comparison.
            QCOMPARE(spinner()->pixmap(Qt::ReturnByValue).toImage().convertToFormat(expected.format()), expected);
        }
    }

    void unwritableFolderStillPolls()
    {
        // A plain file with the folder's name stands in the way, so the folder cannot be created
        // and bmpPath() cannot be written.
        QFile blocker(m_data->path() + QStringLiteral("/qrcode"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/8"));
        QVERIFY(!hasPicture(picture()));
        // A missing picture does not end the cycle: the poll is started just as after a good one.
        ZEL_COMPARE_CALLS("CZelAccountHelper::StartPollQrCodeV2", 1);
        QVERIFY(m_page->isPolling());
    }

    // Success only records the session type in CGlobal. The poll goes on, and it is hiding or
    // destroying the page that stops it.
    void handleLoginSuccess()
    {
        m_page->show();
        m_page->showShortUrl(QStringLiteral("https://x/s/9"));
        m_page->handleLoginSuccess();
        QCOMPARE(CGlobal::Instance().m_iSessionCloudType, 1);
        ZEL_COMPARE_CALLS("CZelAccountHelper::StopPoolQrCodeV2", 0);
        QVERIFY(m_page->isPolling());
    }

    void titleButtons()
    {
        QSignalSpy minimise(m_page.get(), &AppQRCodeWgt::qrCodeWgtSignalMinimize);
        QSignalSpy close(m_page.get(), &AppQRCodeWgt::qrCodeWgtSignalClose);
        QSignalSpy toLogin(m_page.get(), &AppQRCodeWgt::qrCodeWgtSignalSwitchToLogin);
        // Button 1 minimises and button 0 closes. Button 2 must send neither signal, so both
        // counts stay at 1 after the three calls.
        m_page->onClickMacBtn(1, nullptr);
        m_page->onClickMacBtn(0, nullptr);
        m_page->onClickMacBtn(2, nullptr);
        QCOMPARE(minimise.count(), 1);
        QCOMPARE(close.count(), 1);
        QCOMPARE(close.at(0).at(0).toInt(), 3);
        m_page->show();
        QTest::mouseClick(child<QPushButton>("switchLoginButton_mac"), Qt::LeftButton);
        QCOMPARE(toLogin.count(), 1);
    }
};

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included after the class.
ZEL_TEST_MAIN(TstQRCodeWgt)
#include "tst_qrcodewgt.moc"
