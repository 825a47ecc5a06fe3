// What every form page of the log-in window shares: the title across the
// page with the back arrow and "返回" centred on it, and Escape, which is
// handed on and never closes the page.
#include "TestSupport.h"

#include "Login/LoginFormPage.h"
#include "Login/appenterprisedlg.h"
#include "Login/appfetchpassworddlg.h"
#include "Login/appjoinmeetingdlg.h"
#include "Login/appregisterdlg.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>

using PageMaker = std::function<LoginFormPage*()>;
// Lets QTest store the factories in a data column and QFETCH read them back; both need the type
// known to the meta-object system.
Q_DECLARE_METATYPE(PageMaker)

class TstLoginFormPage : public QObject {
    Q_OBJECT

private slots:
    void titleRowAndEscape_data()
    {
        // The table holds factories and not finished pages, so a page is built inside the test,
        // once the user data scope exists, and one row's page never meets another's.
        QTest::addColumn<PageMaker>("make");
        QTest::addColumn<QString>("title");
        QTest::newRow("enterprise") << PageMaker([] { return new AppEnterpriseDlg; }) << QStringLiteral("企业账号登录");
        QTest::newRow("password reset") << PageMaker([] { return new AppFetchPasswordDlg; })
                                        << QStringLiteral("找回密码");
        QTest::newRow("join") << PageMaker([] { return new AppJoinMeetingDlg; }) << QStringLiteral("加入会议");
        QTest::newRow("register") << PageMaker([] { return new AppRegisterDlg; }) << QStringLiteral("注册");
    }
    void titleRowAndEscape()
    {
        QFETCH(PageMaker, make);
        QFETCH(QString, title);
        // Declared before the page and therefore destroyed after it, so the page has its data
        // until its end.
        TestSupport::ScopedUserData data;
        std::unique_ptr<LoginFormPage> page(make());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get(), TestWaits::kHangMs));
        QCOMPARE(page->titleLabel()->text(), title);
        const int centre = page->titleLabel()->geometry().center().y();
        QCOMPARE(page->backButton()->x(), 40);
        // One pixel of tolerance, because centres are whole numbers and round differently for even
        // and odd heights.
        QVERIFY(qAbs(page->backButton()->geometry().center().y() - centre) <= 1);
        QVERIFY(qAbs(page->backLabel()->geometry().center().y() - centre) <= 1);
        // QRect::right() is the last pixel inside, so +1 steps past the button and 4 is the gap. A
        // button 24 wide at x 40 ends at 63, which puts the label at 68.
        QCOMPARE(page->backLabel()->x(), page->backButton()->geometry().right() + 1 + 4);

        QTest::keyClick(page.get(), Qt::Key_Escape);
        QVERIFY(page->isVisible());
        QCOMPARE(page->result(), 0);
    }
};

ZEL_TEST_MAIN(TstLoginFormPage)
#include "tst_loginformpage.moc"
