// Avatar addresses from peers: hosts on this computer (its loopback and its
// own network addresses) or its link are refused once their name is
// resolved, and logged without their query; a host elsewhere (a private
// range too) is asked, under its own name.
#include "BaseTestSupport.h"
#include "LanAddress.h"
#include "../App/MessageCapture.h"

#include "Common/AvatarAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A listener that keeps what the first client sent.
class Listener : public QTcpServer {
public:
    explicit Listener(const QHostAddress& at)
    {
        listen(at);
        connect(this, &QTcpServer::newConnection, this, [this] {
            ++connections;
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
        });
    }
    int connections = 0;
    QByteArray received;
};

} // namespace

class TstAvatarAddress : public QObject {
    Q_OBJECT

private slots:
    void addressesOfThisComputerAndItsLinkAreRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("loopback") << "127.0.0.1" << false;
        QTest::newRow("loopback elsewhere in 127/8") << "127.45.6.7" << false;
        QTest::newRow("IPv6 loopback") << "::1" << false;
        QTest::newRow("unspecified") << "0.0.0.0" << false;
        QTest::newRow("this network") << "0.1.2.3" << false;
        QTest::newRow("IPv6 unspecified") << "::" << false;
        QTest::newRow("link-local") << "169.254.169.254" << false;
        QTest::newRow("IPv6 link-local") << "fe80::1" << false;
        QTest::newRow("IPv6 link-local, far end") << "febf:ffff::1" << false;
        QTest::newRow("loopback in IPv6") << "::ffff:127.0.0.1" << false;
        QTest::newRow("link-local in IPv6") << "::ffff:169.254.1.1" << false;
        QTest::newRow("private 10/8") << "10.0.0.8" << true;
        QTest::newRow("private 172.16/12") << "172.16.5.4" << true;
        QTest::newRow("private 192.168/16") << "192.168.1.20" << true;
        QTest::newRow("public") << "203.0.113.9" << true;
        QTest::newRow("IPv6 unique local") << "fd12:3456:789a::2" << true;
        QTest::newRow("IPv6 public") << "2001:db8::5" << true;
        QTest::newRow("private in IPv6") << "::ffff:10.1.2.3" << true;
        QTest::newRow("no address") << "" << false;
        const QHostAddress lan = TestSupport::lanAddress();
        if (!lan.isNull()) {
            QTest::newRow("this computer's network address") << lan.toString() << false;
            QTest::newRow("this computer's network address in IPv6") << "::ffff:" + lan.toString() << false;
        }
    }
    void addressesOfThisComputerAndItsLinkAreRefused()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(AvatarAddress::allowed(QHostAddress(address)), allowed);
    }

    void theLogShowsNoQueryNorPassword()
    {
        const QUrl url(QStringLiteral("http://who:secret@127.0.0.1:47393/internal/admin?action=delete&who=victim#top"));
        QCOMPARE(AvatarAddress::forLog(url), QStringLiteral("http://127.0.0.1:47393/internal/admin"));
    }

    // The request a peer's avatar address makes never reaches a listener of
    // this computer, also when a name leads there or the listener takes
    // every address of the computer; the refusal is logged without the query.
    void aHostOfThisComputerIsNeverAsked_data()
    {
        QTest::addColumn<QString>("host");   // LAN: this computer's network address
        QTest::newRow("address") << "127.0.0.1";
        QTest::newRow("name") << "localhost";
        QTest::newRow("network address") << "LAN";
    }
    void aHostOfThisComputerIsNeverAsked()
    {
        QFETCH(QString, host);
        QHostAddress listenAt = QHostAddress::LocalHost;
        if (host == QLatin1String("LAN")) {
            const QHostAddress lan = TestSupport::lanAddress();
            if (lan.isNull())
                QSKIP("this machine has no address on a network");
            host = lan.toString();
            listenAt = QHostAddress::AnyIPv4;
        }
        Listener listener(listenAt);
        QVERIFY(listener.isListening());
        QNetworkAccessManager net;
        MessageCapture log;
        const QUrl url(QStringLiteral("http://%1:%2/internal/admin?action=delete&who=victim")
                           .arg(host)
                           .arg(listener.serverPort()));
        int started = 0;
        AvatarAddress::fetch(net, url, "test", this, [&started](QNetworkReply*) { ++started; });
        const QString refused = QStringLiteral("head image address refused");
        // Refused, or asked: the lookup ends in one of them.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(refused) || started > 0, TestWaits::kHangMs);
        QVERIFY(log.contains(refused));
        const QString line = log.lines().filter(refused).constFirst();
        QVERIFY2(line.contains(QStringLiteral("http://%1:%2/internal/admin").arg(host).arg(listener.serverPort())),
                 qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("action")) && !line.contains(QStringLiteral("victim")), qPrintable(line));
        QCOMPARE(started, 0);
        // Nothing asked on its way either.
        QCOMPARE(net.findChildren<QNetworkReply*>().size(), 0);
        QCOMPARE(listener.connections, 0);
    }

    // A host on this network (this machine's own address stands in for a
    // private deployment's server) is asked under its own name.
    void aHostElsewhereIsAskedUnderItsName()
    {
        const QHostAddress lan = TestSupport::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address on a network");
        const TestSupport::LanAsElsewhere elsewhere;
        Listener listener(lan);
        QVERIFY(listener.isListening());
        QNetworkAccessManager net;
        const QUrl url(QStringLiteral("http://%1:%2/avatars/a.png?size=80").arg(lan.toString()).arg(listener.serverPort()));
        QPointer<QNetworkReply> reply;
        AvatarAddress::fetch(net, url, "test", this, [&reply](QNetworkReply* r) { reply = r; });
        QTRY_VERIFY_WITH_TIMEOUT(listener.received.contains("\r\n\r\n"), TestWaits::kHangMs);
        QVERIFY2(listener.received.startsWith("GET /avatars/a.png?size=80 HTTP/1.1\r\n"), listener.received.constData());
        QVERIFY2(listener.received.contains(QStringLiteral("\r\nHost: %1:%2\r\n").arg(lan.toString()).arg(listener.serverPort()).toLatin1()),
                 listener.received.constData());
        QVERIFY(reply);
        reply->abort();
        delete reply;
    }

    // The request goes to the address checked; the name stays in the Host
    // header and in the certificate check.
    void theRequestGoesToTheCheckedAddress()
    {
        const QUrl url(QStringLiteral("https://avatars.example.com:8443/a.png?x=1"));
        const QNetworkRequest request = AvatarAddress::pinnedRequest(url, QHostAddress(QStringLiteral("10.1.2.3")));
        QCOMPARE(request.url(), QUrl(QStringLiteral("https://10.1.2.3:8443/a.png?x=1")));
        QCOMPARE(request.rawHeader("Host"), QByteArray("avatars.example.com:8443"));
        QCOMPARE(request.peerVerifyName(), QStringLiteral("avatars.example.com"));
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::ManualRedirectPolicy));
        QCOMPARE(request.rawHeader("Accept-Encoding"), QByteArray("identity"));
        const QNetworkRequest six =
            AvatarAddress::pinnedRequest(QUrl(QStringLiteral("http://[2001:db8::5]/a.png")), QHostAddress(QStringLiteral("2001:db8::5")));
        QCOMPARE(six.url(), QUrl(QStringLiteral("http://[2001:db8::5]/a.png")));
        QCOMPARE(six.rawHeader("Host"), QByteArray("[2001:db8::5]"));
    }
};

ZEL_BASE_TEST_MAIN(TstAvatarAddress)
#include "tst_avataraddress.moc"
