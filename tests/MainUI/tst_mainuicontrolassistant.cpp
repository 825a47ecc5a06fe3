// The control assistant page: the address it opens carries the token
// percent-encoded, and the token never reaches the log.
#include "TestSupport.h"

#include "../App/MessageCapture.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUiControlAssistant.h"
#include "ZelAccountHelper.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// Stands in for the browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were opened, so a test can check both how many there were and
    // what each one held.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name passed to setUrlHandler, so it must stay a slot
    // called "open" that takes one QUrl.
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// The data-driven test checks the address builder alone. The two click tests register a handler
// for the http scheme, which is shared by the whole process, and take it back right after the
// click so that no later test inherits it.
class TstMainUiControlAssistant : public QObject {
    Q_OBJECT

private slots:
    void urlCarriesTheTokenEncoded_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("url");
        // Plus, slash and equals signs become %2B, %2F and %3D. A bare plus in a query is commonly
        // read back as a space, which would change the token.
        QTest::newRow("base64 token") << "https://a.example/console" << QByteArray("ab+c/d==")
                                      << "https://a.example/console?accessToken=ab%2Bc%2Fd%3D%3D";
        // A question mark already in the address makes the parameter join with an ampersand
        // instead of a second question mark.
        QTest::newRow("address with a query") << "https://a.example/c?x=1" << QByteArray("t+")
                                              << "https://a.example/c?x=1&accessToken=t%2B";
        // Without an address the result begins at the question mark. The ampersand must turn into
        // %26, or "u" would start a parameter of its own.
        QTest::newRow("no address") << QString() << QByteArray("t&u") << "?accessToken=t%26u";
        QTest::newRow("empty token") << "https://a.example/c" << QByteArray() << "https://a.example/c?accessToken=";
        // A zero byte does not end the token: what follows it is sent too.
        QTest::newRow("zero byte in the token") << "https://a.example/c" << QByteArray("a\0b+", 4)
                                                << "https://a.example/c?accessToken=a%00b%2B";
    }
    void urlCarriesTheTokenEncoded()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, token);
        QFETCH(QString, url);
        QCOMPARE(MainUiControlAssistant::BuildAssistantUrl(address, token), url);
    }

    void openingUsesTheSignedInTokenAndLogsNoToken()
    {
        TestSupport::ScopedUserData data;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        const QByteArray token = QByteArray::fromStdString(CZelAccountHelper::GetInstance()->GetAppToken());
        // A precondition for the rest: without a plus the plain and the encoded token could be
        // equal, and the checks on the opened address and the log would prove less.
        QVERIFY(token.contains('+'));

        UrlCatcher browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        MainUiControlAssistant page;
        page.show();
        QVERIFY(page.infoLabel()->isHidden());
        QCOMPARE(page.openButton()->x(), (page.width() - page.openButton()->width()) / 2);
        MessageCapture log;
        QTest::mouseClick(page.openButton(), Qt::LeftButton);
        // Done before the checks, because a failing QCOMPARE returns from the function at once and
        // would skip it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

        QCOMPARE(browser.urls.size(), 1);
        // FullyEncoded keeps the percent escapes. The default form may decode some of them and
        // hide a difference.
        const QString opened = browser.urls.first().toString(QUrl::FullyEncoded);
        QCOMPARE(opened, QStringLiteral("http://127.0.0.1/assistant?accessToken=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(token))));
        // Shows that the capture did record the click. On an empty log the two checks for a
        // missing token would pass without meaning anything.
        QVERIFY(log.contains(QStringLiteral("on_pushButtonControlAssistant_clicked")));
        const QString all = log.lines().join(QLatin1Char('\n'));
        QVERIFY(!all.contains(QString::fromLatin1(token)));
        QVERIFY(!all.contains(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(token)))));
    }

    // No browser takes the address: the user is told, with the address to copy.
    void noBrowserShowsTheAddressToCopy()
    {
        TestSupport::ScopedUserData data;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        const QString token = QString::fromLatin1(
            QUrl::toPercentEncoding(QString::fromStdString(CZelAccountHelper::GetInstance()->GetAppToken())));
        const QString address = QStringLiteral("http://127.0.0.1/assistant?accessToken=") + token;

        QObject noBrowser;   // has no slot "open": opening fails
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &noBrowser, "open");
        MainUiControlAssistant page;
        page.show();
        QTest::mouseClick(page.openButton(), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

        // Looks among the page's children and counts visible boxes only, since a closed box may
        // still exist as a child.
        auto shownBoxes = [&page] {
            QList<DlgLumoMsgBox*> out;
            for (DlgLumoMsgBox* box : page.findChildren<DlgLumoMsgBox*>())
                if (box->isVisible())
                    out << box;
            return out;
        };
        QCOMPARE(shownBoxes().size(), 1);
        DlgLumoMsgBox* box = shownBoxes().first();
        // The token signs the user in: the notice does not show it.
        QCOMPARE(box->messageLabel()->text(), QStringLiteral("无法打开链接，请手动访问：\n"
                                                             "http://127.0.0.1/assistant?accessToken=***"));
        QCOMPARE(box->okButton()->text(), QStringLiteral("复制链接"));
        // Emptied first, so that text left from earlier cannot pass for the copied link.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
        // The copy carries the whole encoded token, although the notice shows asterisks in its
        // place.
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        QVERIFY(shownBoxes().isEmpty());
    }

    void tipHoldsItsWholeBlock()
    {
        MainUiControlAssistantTip tip;
        QCOMPARE(tip.size(), QSize(220, 150));
        QCOMPARE(tip.caption(), QStringLiteral("您可以通过会控助手远程控制会议"));
        const QImage image = tip.grab().toImage();
        QVERIFY(!image.isNull());
    }
};

ZEL_TEST_MAIN(TstMainUiControlAssistant)
#include "tst_mainuicontrolassistant.moc"
