// What the application manager owns: the windows it makes go with it; the
// media helper belongs to the process and outlives it.
#include "ManagerTestSupport.h"

#include "Common/RtcHelper.h"
#include "Login/AppDlgBase.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUiDlg.h"
#include "NorvaneAppManager.h"
#include "QGlobalFunc.h"

#include <QPointer>

using namespace ControllerTest;

class TestAppManagerOwnership : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_data = startControllerTests(&m_exits); }
    void cleanupTestCase()
    {
        ProcessExit::setHook({});
        m_data.reset();
    }
    void init() { freshState("demo", false); }

    void windowsGoWithTheManager();
    void mediaHelperIsOneAndOutlivesTheManager();

private:
    static NorvaneAppManager* startManager()
    {
        auto* manager = new NorvaneAppManager(nullptr);
        QGlobalData::Instance().m_pAppManager = manager;
        return manager;
    }

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
};

void TestAppManagerOwnership::windowsGoWithTheManager()
{
    NorvaneAppManager* manager = startManager();
    manager->norvaneInitialize();
    QVERIFY(ZelSim::settle());
    const QList<QPointer<QWidget>> windows{manager->m_pMainUiDlg, manager->m_pAppDlgBase,
                                           manager->meetingExperience(), manager->experienceInfo()};
    for (const QPointer<QWidget>& window : windows)
        QVERIFY(window);
    QCOMPARE(CGlobal::Instance().GetGrayProvider(), static_cast<GrayProvider*>(manager->m_pMainUiDlg));

    ManagerTest::destroyManager(manager);

    for (const QPointer<QWidget>& window : windows)
        QVERIFY(window.isNull());
    // Nothing dims a window that is gone.
    QVERIFY(!CGlobal::Instance().GetGrayProvider());
}

void TestAppManagerOwnership::mediaHelperIsOneAndOutlivesTheManager()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    QVERIFY(rtc);
    QCOMPARE(RtcHelper::instance(), rtc);
    QCOMPARE(CZelRTCHelper::s_pRtcHelper, rtc);

    NorvaneAppManager* manager = startManager();
    // The manager registered the library's listener on that same helper.
    QCOMPARE(rtc->m_pMsgListener, static_cast<IZelMsgListener*>(CZelSignalListener::GetInstance()));
    manager->norvaneInitialize();
    QVERIFY(ZelSim::settle());
    QCOMPARE(RtcHelper::instance(), rtc);
    ManagerTest::destroyManager(manager);

    QCOMPARE(CZelRTCHelper::s_pRtcHelper, rtc);
    QCOMPARE(RtcHelper::instance(), rtc);
    // Other parts still reach the same helper and its device list.
    rtc->m_vecMicDevices = {{"默认设备", "d0", 0, 0, {}}, {"会议麦克风", "m7", 7, 7, {}}};
    CGlobal::Instance().m_qstrMicName = QStringLiteral("会议麦克风");
    ZelSim::clearJournal();
    QGlobalFunc::InitCfgDevMic(true);
    QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded")), (QVariantList{7, false}));

    // Only the stand-in's reset ends it; the next use makes a new one.
    ZelSim::reset();
    QVERIFY(!CZelRTCHelper::s_pRtcHelper);
    QVERIFY(RtcHelper::instance());
    QCOMPARE(CZelRTCHelper::s_pRtcHelper, RtcHelper::instance());
}

ZEL_TEST_MAIN(TestAppManagerOwnership)
#include "tst_appmanager_ownership.moc"
