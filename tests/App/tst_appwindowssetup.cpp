// What the application level names for the widget kit and the hub: the
// windows of the application manager and the primary screen's scale.
#include "TestSupport.h"

#include "AppWindowsSetup.h"
#include "Common/AppWindows.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"

#include <QWidget>

class MainUiDlg;

class TestAppWindowsSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installAppWindows(); }
    void cleanup() { QGlobalDataProcess::Instance().m_pAppManager = nullptr; }

    void withoutManagerNothingIsNamed()
    {
        QCOMPARE(AppWindows::currentWindow(), nullptr);
        QCOMPARE(AppWindows::mainWindow(), nullptr);
        QCOMPARE(AppWindows::loginWindow(), nullptr);
        QCOMPARE(AppWindows::meetingRoom(), nullptr);
    }

    void managersWindowsAreNamed_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("current window") << 0;
        QTest::newRow("main window") << 1;
    }
    void managersWindowsAreNamed()
    {
        QFETCH(int, which);
        NorvaneAppManager manager;
        QWidget window;
        if (which == 0)
            manager.m_pCurWidget = &window;
        else
            // The main window's class is only declared here; any top-level widget stands in for it.
            manager.m_pMainUiDlg = reinterpret_cast<MainUiDlg*>(&window);
        QGlobalDataProcess::Instance().m_pAppManager = &manager;

        QCOMPARE(which == 0 ? AppWindows::currentWindow() : AppWindows::mainWindow(), &window);
        QCOMPARE(which == 0 ? AppWindows::mainWindow() : AppWindows::currentWindow(), nullptr);
        manager.m_pMainUiDlg = nullptr;
    }

    void primaryScreenScaleIsTheMeasuredOne()
    {
        const double before = ExtendScreenManager::m_dPrimaryScreenDpi;
        ExtendScreenManager::m_dPrimaryScreenDpi = 2.0;
        QCOMPARE(AppWindows::primaryScreenScale(), 2.0);
        ExtendScreenManager::m_dPrimaryScreenDpi = before;
    }
};

ZEL_TEST_MAIN(TestAppWindowsSetup)
#include "tst_appwindowssetup.moc"
