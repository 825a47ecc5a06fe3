// Every window and page before the main window, opened as the user opens
// them, under the fonts the program starts with: no text is cut off by its
// widget, and every window a task bar lists has a title and the icon.
#include "TestSupport.h"

#include "WindowChecks.h"

#include "AppInterfaceSetup.h"
#include "Common/WindowIds.h"
#include "Dialog/mainui_privacyDlg.h"
#include "Login/AppDlgBase.h"
#include "Login/dlgenvselect.h"
#include "Login/dlgmenusetup.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "QGlobalDataSignals.h"

#include <QApplication>

class TstLoginWindowsLook : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<AppDlgBase> m_host;
    qint64 m_now = 1000;

private slots:
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        setUpInterface();
        m_host = std::make_unique<AppDlgBase>();
        m_host->setClock([this] { return m_now; });
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get(), TestWaits::kHangMs));
    }
    void cleanupTestCase()
    {
        m_host.reset();
        m_data.reset();
    }

    // Pages ask for each other through the host's manage slot or the hub.
    void pagesTextsFit_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("throughHub");
        QTest::newRow("startup") << int(APP_MSG_HOST_SHOW_STARTUP) << false;
        QTest::newRow("account") << int(APP_MSG_LOGIN_ACCOUNT) << false;
        QTest::newRow("sms code") << int(APP_MSG_LOGIN_SMS) << false;
        QTest::newRow("register") << int(APP_MSG_REGISTER) << false;
        QTest::newRow("join meeting") << int(APP_MSG_JOIN_MEETING) << false;
        QTest::newRow("password reset") << int(APP_MSG_FETCH_PWD_FROM_ACCOUNT) << true;
        QTest::newRow("enterprise") << int(APP_MSG_ENTERPRISE) << true;
        QTest::newRow("private account") << int(APP_MSG_LOGIN_PRI_ACCOUNT) << true;
        QTest::newRow("second account kind") << int(APP_MSG_LOGIN_SECOND_KIND_ACCOUNT) << true;
    }
    void pagesTextsFit()
    {
        QFETCH(int, message);
        QFETCH(bool, throughHub);
        for (QWidget* page : m_host->builtPages())
            page->hide();
        if (throughHub)
            emit QGlobalDataSignals::Instance().sigAppUIMsg(message, nullptr);
        else
            m_host->on_dialogManage(message);
        QVERIFY(m_host->isVisible());
        bool pageShown = false;
        for (QWidget* page : m_host->builtPages())
            pageShown = pageShown || page->isVisible();
        QVERIFY(pageShown);
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(m_host.get());
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    // The set-up menu of the pages' corner button, the network check it
    // opens, and the environment choice of three quick right clicks.
    void dialogsTextsFit()
    {
        m_host->on_dialogManage(APP_MSG_HOST_SHOW_STARTUP);
        QStringList problems;

        emit QGlobalDataSignals::Instance().sigShowSetupMenu(m_host.get(), m_host->mapToGlobal(QPoint(300, 40)));
        const QList<DlgMenuSetup*> menus = m_host->findChildren<DlgMenuSetup*>();
        QVERIFY(!menus.isEmpty());
        DlgMenuSetup* menu = menus.last();
        QTRY_VERIFY(menu->isVisible());
        problems << WindowChecks::clippedTextsOfAllPages(menu);
        menu->hide();

        emit QGlobalDataSignals::Instance().sigNetCheck(m_host.get(), QPoint(10, 10));
        DlgNetCheck* netCheck = AppDlgBase::netCheckDialog(false);
        QVERIFY(netCheck);
        QTRY_VERIFY(netCheck->isVisible());
        problems << WindowChecks::clippedTextsOfAllPages(netCheck);

        for (int i = 0; i < 3; ++i) {
            QTest::mousePress(m_host.get(), Qt::RightButton, {}, QPoint(5, 500));
            QTest::mouseRelease(m_host.get(), Qt::RightButton, {}, QPoint(5, 500));
            m_now += 10;
        }
        QVERIFY(m_host->envSelectDlg());
        QTRY_VERIFY(m_host->envSelectDlg()->isVisible());
        problems << WindowChecks::clippedTextsOfAllPages(m_host->envSelectDlg());
        ZEL_VERIFY_NO_PROBLEMS(problems);
    }

    // The consent of the first start.
    void privacyDialogTextsFit()
    {
        mainui_privacyDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(&dlg);
        ZEL_VERIFY_NO_PROBLEMS(problems);
        const QStringList unnamed = WindowChecks::unnamedWindows();
        ZEL_VERIFY_NO_PROBLEMS(unnamed);
    }

    // Last: every window opened above.
    void windowsHaveTitleAndIcon()
    {
        const QStringList unnamed = WindowChecks::unnamedWindows();
        ZEL_VERIFY_NO_PROBLEMS(unnamed);
    }
};

ZEL_TEST_MAIN(TstLoginWindowsLook)
#include "tst_loginwindowslook.moc"
