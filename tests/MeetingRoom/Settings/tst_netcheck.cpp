// The network check as the user opens it, from the log-in menu and from the
// room's network pop-up: six probes through the media library, their rows
// settled one after another, and the runs that must not hang.
#include "RoomFixture.h"
#include "WindowChecks.h"

#include "Component/MessageTip.h"
#include "Login/AppDlgBase.h"
#include "Login/dlgmenusetup.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "MeetingRoom/Settings/NetCheckHosts.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "ZelSim.h"

#include <QLabel>
#include <QPushButton>

using namespace ControllerTest;

namespace {

const QString kProbe = QStringLiteral("CZelRTCHelper::TestNetworkReachable");

// Every host answers as given, in row order.
void answer(std::initializer_list<std::pair<ZelSim::HostAnswer, int>> rows)
{
    int i = 0;
    for (const auto& row : rows)
        ZelSim::setHostAnswer(NetCheckHosts::kDefaults[i++], row.first, row.second);
}

QString status(QWidget* w) { return w->property("status").toString(); }

} // namespace

class TstNetCheck : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;
    AppDlgBase* m_host = nullptr;

    DlgNetCheck* dialog(bool room = false) const { return AppDlgBase::netCheckDialog(room); }

    // The log-in menu, as its set-up button asks for it, and its one item.
    DlgNetCheck* openFromMenu()
    {
        emit QGlobalData::Instance().sigShowSetupMenu(m_host, QPoint(300, 200));
        const QList<DlgMenuSetup*> menus = m_host->findChildren<DlgMenuSetup*>();
        if (menus.isEmpty())
            return nullptr;
        DlgMenuSetup* menu = menus.last();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->itemRect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DlgNetCheck* dlg = dialog();
        return dlg && dlg->isVisible() ? dlg : nullptr;
    }
    static bool finished(DlgNetCheck* dlg)
    {
        return QTest::qWaitFor([dlg] { return dlg->checkButton()->text() == QStringLiteral("重新检测"); }, 60000);
    }
    static QStringList results(DlgNetCheck* dlg)
    {
        QStringList out;
        for (int i = 0; i < NetCheckRun::kRows; ++i)
            out << dlg->resultLabel(i)->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        // A row every 100 ms, answers awaited 600 ms.
        DlgNetCheck::setTiming({5, 20, 600});
        m_host = new AppDlgBase(nullptr);
        m_host->show();
    }
    void cleanupTestCase()
    {
        delete m_host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_run.end();
    }
    void init()
    {
        freshState("demo", false);
        answer({{ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Reachable, 5},
                {ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Reachable, 5},
                {ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Reachable, 5}});
        DlgNetCheck::setTiming({5, 20, 600});
    }
    void cleanup()
    {
        for (bool room : {false, true})
            if (DlgNetCheck* dlg = dialog(room); dlg && dlg->isVisible())
                dlg->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < NetCheckRun::kRows; ++i)
            CGlobal::Instance().SaveSetting(QLatin1String(NetCheckHosts::kFile), QLatin1String(NetCheckHosts::kKeys[i]),
                                            QLatin1String(NetCheckHosts::kDefaults[i]));
        QVERIFY(m_room.close());
    }

    // The log-in menu's entry runs the six probes; each row shows its
    // verdict, the timing rows their milliseconds in the neutral colour.
    void loginMenuRunsTheCheck()
    {
        answer({{ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Unreachable, 5},
                {ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Unreachable, 5},
                {ZelSim::HostAnswer::Reachable, 42}, {ZelSim::HostAnswer::Unreachable, 5}});
        DlgNetCheck* dlg = openFromMenu();
        QVERIFY(dlg);
        QVERIFY(!dlg->isRoomStyle());
        QCOMPARE(dlg->checkButton()->text(), QStringLiteral("退出检测"));
        QCOMPARE(dlg->headline()->text(), QStringLiteral("网络检测中..."));
        QCOMPARE(dlg->resultLabel(0)->text(), QStringLiteral("正在检测"));
        QVERIFY(finished(dlg));
        QCOMPARE(results(dlg), (QStringList{"可以登录", "不可登录", "可以入会", "不可入会", "42 ms", "网络异常"}));
        const QStringList statuses{status(dlg->resultLabel(0)), status(dlg->resultLabel(1)),
                                   status(dlg->resultLabel(4)), status(dlg->resultLabel(5))};
        QCOMPARE(statuses, (QStringList{"check_ok", "check_failed", "nocheck", "check_failed"}));
        QCOMPARE(dlg->headline()->text(), QStringLiteral("网络检测完成"));
        QCOMPARE(status(dlg->statusIcon()), QStringLiteral("complete"));
        QVERIFY(!dlg->spinner()->isVisible());
        const QStringList clipped = WindowChecks::clippedTexts(dlg);
        ZEL_VERIFY_NO_PROBLEMS(clipped);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::SetEnvForNetworkCheck")), 1);
        const QList<ZelSim::Call> probes = ZelSim::calls(kProbe);
        QCOMPARE(probes.size(), NetCheckRun::kRows);
        for (int i = 0; i < probes.size(); ++i)
            QCOMPARE(probes[i].args, (QVariantList{QString::fromLatin1(NetCheckHosts::kDefaults[i]), true, 10000}));
    }

    // A probe that never answers fails its row once the wait is over, and
    // the rows after it go on; an answer that came early waits its turn.
    void silentProbeFailsInTime()
    {
        answer({{ZelSim::HostAnswer::Silent, 0}, {ZelSim::HostAnswer::Reachable, 5},
                {ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Reachable, 5},
                {ZelSim::HostAnswer::Reachable, 5}, {ZelSim::HostAnswer::Reachable, 5}});
        DlgNetCheck* dlg = openFromMenu();
        QVERIFY(dlg);
        QTRY_COMPARE(ZelSim::callCount(kProbe), NetCheckRun::kRows);
        QVERIFY(ZelSim::settle());   // every answer but the silent one is in
        QCOMPARE(dlg->resultLabel(0)->text(), QStringLiteral("正在检测"));
        QCOMPARE(dlg->resultLabel(2)->text(), QStringLiteral("待检测"));
        QVERIFY(finished(dlg));
        QCOMPARE(results(dlg), (QStringList{"不可登录", "可以登录", "可以入会", "可以入会", "5 ms", "5 ms"}));
    }

    // A probe the library refuses (id 0) fails its row without waiting.
    void refusedProbeFailsAtOnce()
    {
        DlgNetCheck::setTiming({5, 20, 600000});
        ZelSim::setResult(kProbe, 1);
        DlgNetCheck* dlg = openFromMenu();
        QVERIFY(dlg);
        QVERIFY(finished(dlg));
        QCOMPARE(results(dlg), (QStringList{"不可登录", "不可登录", "不可入会", "不可入会", "网络异常", "网络异常"}));
    }

    // A host in the settings that is no host name is never handed to the
    // library; its row fails, the others are probed.
    void invalidHostIsNotProbed()
    {
        CGlobal::Instance().SaveSetting(QLatin1String(NetCheckHosts::kFile), QLatin1String(NetCheckHosts::kKeys[2]),
                                        QStringLiteral("x.com; rm -rf /"));
        CGlobal::Instance().SaveSetting(QLatin1String(NetCheckHosts::kFile), QLatin1String(NetCheckHosts::kKeys[0]),
                                        QStringLiteral("  10.1.2.3  "));
        DlgNetCheck* dlg = openFromMenu();
        QVERIFY(dlg);
        QVERIFY(finished(dlg));
        QCOMPARE(results(dlg), (QStringList{"可以登录", "可以登录", "不可入会", "可以入会", "5 ms", "5 ms"}));
        const QList<ZelSim::Call> probes = ZelSim::calls(kProbe);
        QCOMPARE(probes.size(), NetCheckRun::kRows - 1);
        QCOMPARE(probes.first().args.value(0).toString(), QStringLiteral("10.1.2.3"));
    }

    // "重新检测" starts afresh in place; "退出检测" during a run closes the
    // dialog, which goes; the next request makes a fresh one.
    void checkAgainAndStop()
    {
        DlgNetCheck* dlg = openFromMenu();
        QVERIFY(dlg);
        QVERIFY(finished(dlg));
        QTest::mouseClick(dlg->checkButton(), Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->checkButton()->text(), QStringLiteral("退出检测"));
        QCOMPARE(dlg->resultLabel(0)->text(), QStringLiteral("正在检测"));
        QCOMPARE(dlg->resultLabel(5)->text(), QStringLiteral("待检测"));
        QTRY_COMPARE(ZelSim::callCount(kProbe), 2 * NetCheckRun::kRows);
        QPointer<DlgNetCheck> old(dlg);
        QTest::mouseClick(dlg->checkButton(), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QVERIFY(!dialog());
        DlgNetCheck* fresh = openFromMenu();
        QVERIFY(fresh);
        QCOMPARE(fresh->checkButton()->text(), QStringLiteral("退出检测"));
    }

    // The info icons of the meeting rows explain which meetings they mean.
    void infoTips_data()
    {
        QTest::addColumn<bool>("publicRow");
        QTest::addColumn<QString>("text");
        QTest::newRow("public") << true << "使用个人手机号登录发起的会议";
        QTest::newRow("private") << false << "使用企业账号登录发起的会议";
    }
    void infoTips()
    {
        QFETCH(bool, publicRow);
        QFETCH(QString, text);
        DlgNetCheck* dlg = openFromMenu();
        QVERIFY(dlg);
        QLabel* icon = publicRow ? dlg->publicTip() : dlg->privateTip();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(icon, &enter);
        QVERIFY(dlg->tipBubble()->isVisible());
        QCOMPARE(dlg->tipBubble()->tipsContents(), text);
        QCOMPARE(dlg->tipBubble()->x(), icon->x() + icon->width() + 4);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(icon, &leave);
        QVERIFY(!dlg->tipBubble()->isVisible());
    }

    // In a meeting, the network pop-up's button: the pop-up goes at once and
    // the in-meeting check comes over the room.
    void roomPopupOpensRoomStyleCheck()
    {
        RoomTest::Join how;
        QVERIFY(m_room.join(how));
        WindowTitleWidget* title = m_room.room()->GetMeetingRoomTitlePtr();
        QTest::mouseClick(title->signalButton(), Qt::LeftButton);
        PopNetInfoDlg* pop = title->netInfoDlg();
        QTRY_VERIFY(pop->isVisible());
        QTest::mouseClick(pop->netDetectButton(), Qt::LeftButton);
        QVERIFY(!pop->isVisible());
        QTRY_VERIFY(dialog(true) && dialog(true)->isVisible());
        QVERIFY(dialog(true)->isRoomStyle());
        QCOMPARE(dialog(true)->parentWidget(), static_cast<QWidget*>(m_room.room()));
        QCOMPARE(dialog(false) && dialog(false)->isVisible(), false);
        QVERIFY(finished(dialog(true)));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstNetCheck)
#include "tst_netcheck.moc"
