// The bottom switch bar of the log-in pages, the agreement line and the
// opening of the agreement pages.
#include "TestSupport.h"

#include "CGlobal.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Login/AgreementUrls.h"
#include "Login/AppBottomBtn.h"
#include "Login/WidgetTexItem.h"
#include "QGlobalData.h"

#include "../App/MessageCapture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

// Stands in for the browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Holds the addresses in the order they were opened. agreementPagesOpen() compares the whole
    // list, so a page opened twice or in the wrong order fails there.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name string given to setUrlHandler(). Renaming it or
    // changing its parameter still compiles, but the addresses would no longer arrive here.
    void openUrl(const QUrl& url) { urls << url; }
};

class TstLoginBottom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Shared by the tests of the run, while m_data is made anew for each. It has to stay alive as
    // long as it is registered as the https handler.
    UrlRecorder m_browser;

    // Looks the button up by object name and gives nullptr when there is none. The callers use the
    // result unchecked, so a renamed button crashes the test instead of failing a comparison.
    static QPushButton* button(AppBottomBtn& bar, const char* name)
    {
        return bar.findChild<QPushButton*>(QLatin1String(name));
    }
    static QFrame* line(AppBottomBtn& bar, const char* name) { return bar.findChild<QFrame*>(QLatin1String(name)); }

    // The font the agreement line measures its texts with.
    static QFontMetrics lineMetrics()
    {
        // Family and pixel size must be those the widget paints with, because lineCells() compares
        // the measured widths exactly, without tolerance.
        QFont font;
        SetDefaultFontFamily(font);
        font.setPixelSize(14);
        return QFontMetrics(font);
    }

private slots:
    void initTestCase()
    {
        // The handler is registered per scheme and for the whole process. Only https addresses are
        // diverted to m_browser, and cleanupTestCase() gives the scheme back.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "openUrl");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init()
    {
        // The new object is built before the assignment would destroy an old one. Because
        // cleanup() has already reset the pointer, two data scopes never exist at the same time.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // The recorder outlives a single test, so addresses left from an earlier one would break
        // the isEmpty() checks further down.
        m_browser.urls.clear();
        // A test may have taken the browser away.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "openUrl");
    }
    void cleanup() { m_data.reset(); }

    // Checks what holds without the bar being shown: size, window attributes, texts and the object
    // names the other tests search by.
    void barForm()
    {
        AppBottomBtn bar(4);
        QCOMPARE(bar.size(), QSize(340, 40));
        QVERIFY(bar.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(bar.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!bar.styleSheet().isEmpty());
        QCOMPARE(button(bar, "pushButtonLogin")->text(), QStringLiteral("账号登录"));
        QCOMPARE(button(bar, "pushButtonCodeLogin")->text(), QStringLiteral("验证码登录"));
        QCOMPARE(button(bar, "pushButtonCompanyLogin")->text(), QStringLiteral("企业账号登录"));
        QCOMPARE(button(bar, "pushButtonRegister")->text(), QStringLiteral("注册"));
        QVERIFY(bar.findChild<QWidget*>(QStringLiteral("widgetBottom")));
        QVERIFY(line(bar, "lineFirst"));
        QVERIFY(line(bar, "lineSecond"));
    }

    // Each entry: the visible buttons left to right as "name:x:width".
    void barLayout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("lineFirstX");
        QTest::addColumn<int>("lineSecondX");   // -1: not shown

        const QString reg = QStringLiteral("pushButtonRegister");
        const QString ent = QStringLiteral("pushButtonCompanyLogin");
        const QString sms = QStringLiteral("pushButtonCodeLogin");
        const QString acc = QStringLiteral("pushButtonLogin");
        // Three cells fill the 340 pixels of the bar: 0+110=110, 110+120=230, 230+110=340. The two
        // inner borders, 110 and 230, are also where the separator lines are expected.
        auto three = [](const QString& a, const QString& b, const QString& c) {
            return QStringList{a + ":0:110", b + ":110:120", c + ":230:110"};
        };
        // Two equal cells of 170 fill the same 340 pixels, which leaves one border and so one
        // separator line, at x 170.
        auto two = [](const QString& a, const QString& b) { return QStringList{a + ":0:170", b + ":170:170"}; };

        // In the rows a page never offers the button leading to itself. A purpose of 1 also drops
        // the enterprise button, except for type 1, whose row is the same for both purposes.
        QTest::newRow("account page") << 0 << 0 << three(reg, ent, sms) << 110 << 230;
        QTest::newRow("account page, for a join") << 0 << 1 << two(reg, sms) << 170 << -1;
        QTest::newRow("enterprise dialog") << 1 << 0 << three(reg, sms, acc) << 110 << 230;
        QTest::newRow("enterprise dialog, for a join") << 1 << 1 << three(reg, sms, acc) << 110 << 230;
        QTest::newRow("registration page") << 2 << 0 << three(acc, ent, sms) << 110 << 230;
        QTest::newRow("registration page, for a join") << 2 << 1 << two(acc, sms) << 170 << -1;
        QTest::newRow("sms page") << 4 << 0 << three(reg, ent, acc) << 110 << 230;
        QTest::newRow("sms page, for a join") << 4 << 1 << two(reg, acc) << 170 << -1;
    }
    void barLayout()
    {
        QFETCH(int, type);
        QFETCH(int, purpose);
        QFETCH(QStringList, row);
        QFETCH(int, lineFirstX);
        QFETCH(int, lineSecondX);

        // Set before show(), since the bar lays itself out for the purpose found at that moment.
        // The value lives in a singleton and survives the test, so each test that depends on it
        // sets its own.
        CGlobal::Instance().m_iLoginPurpose = purpose;
        AppBottomBtn bar(type);
        bar.show();

        // isVisible() is true for a child only once its window is shown, hence the show() above.
        // An entry reads like "pushButtonRegister:0:110".
        QStringList visible;
        for (QPushButton* p : bar.findChildren<QPushButton*>()) {
            if (p->isVisible())
                visible << QStringLiteral("%1:%2:%3").arg(p->objectName()).arg(p->x()).arg(p->width());
        }
        // findChildren() does not go from left to right, so both lists are sorted as text before
        // comparing. No position check is lost, because x and width are part of each entry.
        std::sort(visible.begin(), visible.end());
        QStringList expected = row;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(visible, expected);
        for (QPushButton* p : bar.findChildren<QPushButton*>()) {
            if (p->isVisible()) {
                QCOMPARE(p->y(), 0);
                QCOMPARE(p->height(), 40);
            }
        }
        // In a two-button row the enterprise button is not just hidden but also squeezed to width
        // 0, keeping its height of 40.
        if (row.size() == 2 && type != 1)
            QCOMPARE(button(bar, "pushButtonCompanyLogin")->size(), QSize(0, 40));

        QCOMPARE(line(bar, "lineFirst")->pos(), QPoint(lineFirstX, 10));
        QVERIFY(line(bar, "lineFirst")->isVisible());
        // For a hidden second line the position is not checked, as -1 is a marker and not a
        // coordinate.
        if (lineSecondX < 0) {
            QVERIFY(!line(bar, "lineSecond")->isVisible());
        } else {
            QVERIFY(line(bar, "lineSecond")->isVisible());
            QCOMPARE(line(bar, "lineSecond")->pos(), QPoint(lineSecondX, 10));
        }
    }

    // The purpose may change between two showings; the layout follows it.
    void barRelayoutOnShow()
    {
        // Goes from purpose 0 to 1 and back on one bar. The way back matters because the
        // two-button layout leaves the enterprise button at width 0, and the last showing must
        // restore it to 120 at x 110.
        CGlobal::Instance().m_iLoginPurpose = 0;
        AppBottomBtn bar(0);
        bar.show();
        QVERIFY(button(bar, "pushButtonCompanyLogin")->isVisible());
        bar.hide();

        CGlobal::Instance().m_iLoginPurpose = 1;
        bar.show();
        QVERIFY(!button(bar, "pushButtonCompanyLogin")->isVisible());
        QCOMPARE(button(bar, "pushButtonCodeLogin")->geometry(), QRect(170, 0, 170, 40));
        QVERIFY(!line(bar, "lineSecond")->isVisible());
        bar.hide();

        CGlobal::Instance().m_iLoginPurpose = 0;
        bar.show();
        QCOMPARE(button(bar, "pushButtonCompanyLogin")->geometry(), QRect(110, 0, 120, 40));
        QVERIFY(line(bar, "lineSecond")->isVisible());
    }

    void unknownTypeGetsNoLayout_data()
    {
        // Layouts exist for types 0, 1, 2 and 4; these rows take the gap between them and a value
        // beyond each end.
        QTest::addColumn<int>("type");
        QTest::newRow("3") << 3;
        QTest::newRow("5") << 5;
        QTest::newRow("-1") << -1;
    }
    void unknownTypeGetsNoLayout()
    {
        QFETCH(int, type);
        // With purpose 1 a known type other than 1 would hide the enterprise button and use cells
        // of 170. Here the purpose must have no effect on the geometry.
        CGlobal::Instance().m_iLoginPurpose = 1;
        AppBottomBtn bar(type);
        bar.show();
        // These places overlap: the first button covers x 30 to 139 and the second starts at 90.
        // They are the positions the buttons have when no row layout has been applied.
        QCOMPARE(button(bar, "pushButtonLogin")->geometry(), QRect(30, 0, 110, 40));
        QCOMPARE(button(bar, "pushButtonCodeLogin")->geometry(), QRect(90, 0, 118, 40));
        QCOMPARE(button(bar, "pushButtonCompanyLogin")->geometry(), QRect(190, 0, 118, 40));
        QCOMPARE(button(bar, "pushButtonRegister")->geometry(), QRect(210, 0, 110, 40));
    }

    void barClicks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("msg");
        // The ids are written as plain numbers, so renumbering the message constants makes this
        // test fail instead of passing unnoticed.
        QTest::newRow("account") << QStringLiteral("pushButtonLogin") << 65540;
        QTest::newRow("sms code") << QStringLiteral("pushButtonCodeLogin") << 65541;
        QTest::newRow("enterprise") << QStringLiteral("pushButtonCompanyLogin") << 65557;
        QTest::newRow("register") << QStringLiteral("pushButtonRegister") << 65543;
    }
    void barClicks()
    {
        QFETCH(QString, name);
        QFETCH(int, msg);
        CGlobal::Instance().m_iLoginPurpose = 0;
        AppBottomBtn bar(3);   // every button shown
        bar.show();
        // The bar reports clicks through the QGlobalData singleton and not through a signal of its
        // own. The spy must exist before the click, or the emission is missed.
        QSignalSpy spy(&QGlobalData::Instance(), &QGlobalData::sigAppUIMsg);
        // The event is delivered straight to the named button, so the overlapping places of type 3
        // cannot send it to a neighbour.
        QTest::mouseClick(bar.findChild<QPushButton*>(name), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), msg);
        // The second argument is the payload of the message, and a switch of page carries none.
        QCOMPARE(spy.at(0).at(1).value<void*>(), nullptr);
    }

    void lineNoClickBeforePainting()
    {
        WidgetTexItem item;
        item.resize(250, 20);
        // Qt discards mouse moves without a pressed button for a widget that has no mouse
        // tracking, and the hand cursor tested in lineCursor() depends on such moves.
        QVERIFY(item.hasMouseTracking());
        QSignalSpy service(&item, &WidgetTexItem::sigClickService);
        QSignalSpy privacy(&item, &WidgetTexItem::sigClickPrivacy);
        // Presses every 5 pixels from x 0 to 245, across the whole width. The click areas are
        // still null rectangles, since it is painting that fills them in.
        for (int x = 0; x < 250; x += 5)
            QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(service.count(), 0);
        QCOMPARE(privacy.count(), 0);
        QVERIFY(item.serviceTextRect().isNull());
        QVERIFY(item.privacyTextRect().isNull());
    }

    void lineCells()
    {
        WidgetTexItem item;
        item.resize(250, 20);
        // grab() renders the widget into a pixmap, which runs its paint code without showing a
        // window.
        item.grab();   // paints
        const QFontMetrics fm = lineMetrics();
        // The strings must equal the painted ones to the character, spaces included, as the
        // expected widths are measured from them.
        const int w1 = fm.boundingRect(QStringLiteral("我已阅读并同意")).width();
        const int w2 = fm.boundingRect(QStringLiteral(" 服务协议 ")).width();
        const int w3 = fm.boundingRect(QStringLiteral("和")).width();
        const int w4 = fm.boundingRect(QStringLiteral(" 隐私政策")).width();
        // The service cell is 3 pixels wider than its text, which shifts all that follows. With
        // widths of 98, 70, 14 and 63, say, it starts at 98 and is 73 wide, and the privacy cell
        // starts at 98+70+14+3=185.
        QCOMPARE(item.serviceTextRect(), QRect(w1, 0, w2 + 3, 20));
        QCOMPARE(item.privacyTextRect(), QRect(w1 + w2 + w3 + 3, 0, w4, 20));
    }

    void lineClicks_data()
    {
        // The rows name a place instead of a point, because the coordinates depend on the font and
        // are known only after painting.
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("service");
        QTest::addColumn<int>("privacy");
        QTest::newRow("service") << QStringLiteral("service") << 1 << 0;
        QTest::newRow("privacy") << QStringLiteral("privacy") << 0 << 1;
        QTest::newRow("和") << QStringLiteral("and") << 0 << 0;
        QTest::newRow("lead text") << QStringLiteral("lead") << 0 << 0;
        QTest::newRow("right of the text") << QStringLiteral("after") << 0 << 0;
    }
    void lineClicks()
    {
        QFETCH(QString, where);
        QFETCH(int, service);
        QFETCH(int, privacy);
        WidgetTexItem item;
        item.resize(250, 20);
        item.grab();
        const QRect rcService = item.serviceTextRect();
        const QRect rcPrivacy = item.privacyTextRect();
        QPoint pt;
        // The point for "and" is the middle of the gap between the links. If service ends at 170
        // and privacy starts at 185, it is (170+185)/2+1=178, inside the gap of 171 to 184.
        if (where == QLatin1String("service"))
            pt = rcService.center();
        else if (where == QLatin1String("privacy"))
            pt = rcPrivacy.center();
        else if (where == QLatin1String("and"))
            pt = QPoint((rcService.right() + rcPrivacy.left()) / 2 + 1, 10);
        else if (where == QLatin1String("lead"))
            pt = QPoint(rcService.left() / 2, 10);
        else
            pt = QPoint(rcPrivacy.right() + 2, 10);
        // Checks the test's own geometry: a point meant for another place must not land in the
        // service cell.
        QVERIFY(!rcService.contains(pt) || where == QLatin1String("service"));

        MessageCapture log;
        QSignalSpy spyService(&item, &WidgetTexItem::sigClickService);
        QSignalSpy spyPrivacy(&item, &WidgetTexItem::sigClickPrivacy);
        // A press alone triggers the link; no release is sent.
        QTest::mousePress(&item, Qt::LeftButton, {}, pt);
        QCOMPARE(spyService.count(), service);
        QCOMPARE(spyPrivacy.count(), privacy);
        // Compared with the expected count, so the log line must appear on a hit and must be
        // absent on a miss.
        QCOMPARE(log.contains(QStringLiteral("[APP]m_rcServiceText click")), service == 1);
        QCOMPARE(log.contains(QStringLiteral("[APP]m_rcPrivacyText click")), privacy == 1);
    }

    void lineCursor()
    {
        WidgetTexItem item;
        item.resize(250, 20);
        item.grab();
        auto moveTo = [&item](const QPoint& pt) {
            // The move is built by hand with no button held and sent to the item directly, so the
            // result does not depend on where the real pointer is.
            QMouseEvent move(QEvent::MouseMove, pt, item.mapToGlobal(pt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&item, &move);
        };
        // Link, plain text, link: each step has to change the cursor shape, so a shape left over
        // from the step before cannot pass.
        moveTo(item.privacyTextRect().center());
        QCOMPARE(item.cursor().shape(), Qt::PointingHandCursor);
        moveTo(QPoint(1, 10));
        QCOMPARE(item.cursor().shape(), Qt::ArrowCursor);
        moveTo(item.serviceTextRect().center());
        QCOMPARE(item.cursor().shape(), Qt::PointingHandCursor);
    }

    void agreementPagesOpen()
    {
        QWidget page;
        // The page owns the item, which is deleted together with it at the end of the test.
        auto* item = new WidgetTexItem(&page);
        item->resize(250, 20);
        QGlobalData::PrivacyTextSignalProcess(item, &page);
        // Emitting the signals directly bypasses the click areas, so the item needs no painting
        // here.
        emit item->sigClickService();
        emit item->sigClickPrivacy();
        QCOMPARE(m_browser.urls,
                 (QList<QUrl>{QUrl(QLatin1String(kServiceAgreementUrl)), QUrl(QLatin1String(kPrivacyPolicyUrl))}));
        QVERIFY(page.findChildren<DlgLumoMsgBox*>().isEmpty());   // opened: nothing to tell
        // Both are sections of the help page, told apart by the anchor.
        const QStringList anchors{QStringLiteral("263"), QStringLiteral("199")};
        for (int i = 0; i < m_browser.urls.size(); ++i) {
            const QUrl& url = m_browser.urls.at(i);
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QCOMPARE(url.path(), QStringLiteral("/vodapptv/spa/howhelp"));
            QCOMPARE(url.query(), QStringLiteral("hideHeader=1&h5Preset=PC"));
            QCOMPARE(url.fragment(), anchors.at(i));
        }
    }

    void agreementPageNotOpenedShowsTheAddress_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("address");
        QTest::newRow("service agreement") << true << QString::fromLatin1(kServiceAgreementUrl);
        QTest::newRow("privacy policy") << false << QString::fromLatin1(kPrivacyPolicyUrl);
    }
    // No browser: the user is told, with the address to copy.
    void agreementPageNotOpenedShowsTheAddress()
    {
        QFETCH(bool, service);
        QFETCH(QString, address);
        QObject noBrowser;   // has no openUrl: opening fails
        // Takes the place of m_browser for https until init() registers the recorder again before
        // the next test.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &noBrowser, "openUrl");
        QWidget page;
        auto* item = new WidgetTexItem(&page);
        QGlobalData::PrivacyTextSignalProcess(item, &page);
        auto click = [&] { service ? emit item->sigClickService() : emit item->sigClickPrivacy(); };
        // Counts visible boxes only, since a closed box may still be a child of the page while it
        // waits for deletion.
        auto boxes = [&page] {
            QList<DlgLumoMsgBox*> out;
            for (DlgLumoMsgBox* box : page.findChildren<DlgLumoMsgBox*>())
                if (box->isVisible())
                    out << box;
            return out;
        };

        click();
        QCOMPARE(boxes().size(), 1);
        DlgLumoMsgBox* box = boxes().first();
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("labelLumoMsgBoxInfo"))->text(),
                 QStringLiteral("无法打开链接，请手动访问：\n") + address);
        QCOMPARE(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->text(), QStringLiteral("复制链接"));
        // Clicking again does not stack notices.
        click();
        // Comparing the pointer as well as the number shows that the open notice stays, rather
        // than being replaced by a new one.
        QCOMPARE(boxes(), QList<DlgLumoMsgBox*>{box});

        // Emptied first, so the address found afterwards can only come from the button.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        QVERIFY(boxes().isEmpty());
    }

    void agreementPagesNullArguments()
    {
        WidgetTexItem item;
        // With either argument null the call must connect nothing, so the two signals emitted
        // below reach no handler.
        QGlobalData::PrivacyTextSignalProcess(&item, nullptr);
        QGlobalData::PrivacyTextSignalProcess(nullptr, &item);
        emit item.sigClickService();
        emit item.sigClickPrivacy();
        QVERIFY(m_browser.urls.isEmpty());
    }

    // The page is the context: once it is gone the links open nothing.
    void agreementPagesEndWithPage()
    {
        // The item has no parent and lives on the stack, so it survives the deletion of the page
        // and can still emit.
        WidgetTexItem item;
        auto* page = new QWidget;
        QGlobalData::PrivacyTextSignalProcess(&item, page);
        delete page;
        emit item.sigClickPrivacy();
        QVERIFY(m_browser.urls.isEmpty());
    }
};

ZEL_TEST_MAIN(TstLoginBottom)
#include "tst_loginbottom.moc"
