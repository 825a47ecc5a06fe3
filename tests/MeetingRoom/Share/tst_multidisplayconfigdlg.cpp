// The dual-display dialog as the user meets it: opened from the toolbar's
// dual-screen button, extend and clone, the swap of the two screens with
// the windows it moves, and the swap refused while a share pins them.
#include "ScreensFixture.h"
#include "SharePickerDriver.h"

#include "Component/LoadingWgt.h"
#include "Component/WidgetMacTitle.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "ShareManager.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace ControllerTest;
using namespace ScreensTest;

namespace {

// Only a hang waits this long for the dialog to settle.
constexpr int kSettleWaitMs = 30000;

// A radio button is pressed on its indicator, any other button in its middle.
void press(QAbstractButton* button)
{
    const QPoint at = qobject_cast<QRadioButton*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class TstMultiDisplayConfigDlg : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    ScreensFixture m_screens;

    MeetingRoomDialog* room() const { return m_screens.room(); }
    QWidget* extend() const { return m_screens.extend(); }

    // The toolbar's dual-screen button, as the user presses it.
    MultiDisplayConfigDlg* openDialog()
    {
        ToolbarButton* dual = m_screens.toolbar()->button(QStringLiteral("toolButtonDoubleScreenMode"));
        if (!dual || !dual->isVisible())
            return nullptr;
        press(dual);
        MultiDisplayConfigDlg* dlg = room()->GetMultiDisplayDlgPtr();
        return dlg && QTest::qWaitForWindowExposed(dlg, TestWaits::kHangMs) ? dlg : nullptr;
    }

    // What the dialog asked of the capture exclusion, in order.
    static QList<QVariantList> callsFor(const QWidget* dlg)
    {
        QList<QVariantList> out;
        for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("GetCGWndIDByQWidgetPtr")))
            if (call.args.value(0).toString() == dlg->objectName())
                out << call.args;
        return out;
    }

    static bool settled(const MultiDisplayConfigDlg* dlg)
    {
        return dlg->isEnabled() && !dlg->loadingWidget()->isVisible();
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        if (room() && room()->GetMultiDisplayDlgPtr())
            room()->GetMultiDisplayDlgPtr()->hide();
        ShareManager::GetInstance()->SetShareStatus(0);
        ShareManager::GetInstance()->SetOtherShare(false, false);
        QGlobalData::Instance().SetMySelfShare(false);
        QVERIFY(m_screens.close());
        clearToasts();
    }

    void opensWithTheModeInForce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("extendChecked");
        QTest::addColumn<bool>("switchEnabled");
        QTest::newRow("extend") << int(ExtendScreenManager::DisplayExtend) << true << true;
        QTest::newRow("clone") << int(ExtendScreenManager::DisplayClone) << false << false;
    }
    void opensWithTheModeInForce()
    {
        QFETCH(int, mode);
        QFETCH(bool, extendChecked);
        QFETCH(bool, switchEnabled);
        QVERIFY(m_screens.join());
        screens()->SetSecondaryDisplayMode(static_cast<ExtendScreenManager::DisplayMode>(mode));
        screens()->SetUserDualMode(true);
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->extendButton()->isChecked(), extendChecked);
        QCOMPARE(dlg->cloneButton()->isChecked(), !extendChecked);
        QCOMPARE(dlg->switchButton()->isEnabled(), switchEnabled);
        QVERIFY(!dlg->loadingWidget()->isVisible());
    }

    // Each choice asks the platform once, waits with the loading image and
    // then offers the swap exactly in extend mode.
    void choosingAModeSwitchesTheDisplays()
    {
        QVERIFY(m_screens.join());
        screens()->SetSecondaryDisplayMode(ExtendScreenManager::DisplayExtend);
        screens()->SetUserDualMode(true);
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        ZelSim::clearJournal();

        press(dlg->cloneButton());
        QVERIFY(!dlg->isEnabled());
        QVERIFY(dlg->loadingWidget()->isVisible());
        QCOMPARE(ZelSim::calls("PlatformOperateMac::SetScreenMode").size(), 1);
        QCOMPARE(ZelSim::lastCall("PlatformOperateMac::SetScreenMode").args, QVariantList{false});
        QTRY_VERIFY_WITH_TIMEOUT(settled(dlg), kSettleWaitMs);
        QVERIFY(!dlg->switchButton()->isEnabled());
        QCOMPARE(screens()->GetDisplayMode(), int(ExtendScreenManager::DisplayClone));

        // The mode in force: nothing is asked, nothing waits.
        press(dlg->cloneButton());
        QVERIFY(settled(dlg));
        ZEL_COMPARE_CALLS("PlatformOperateMac::SetScreenMode", 1);

        press(dlg->extendButton());
        QVERIFY(!dlg->isEnabled());
        QCOMPARE(ZelSim::lastCall("PlatformOperateMac::SetScreenMode").args, QVariantList{true});
        QTRY_VERIFY_WITH_TIMEOUT(settled(dlg), kSettleWaitMs);
        QVERIFY(dlg->switchButton()->isEnabled());
        ZEL_COMPARE_CALLS("PlatformOperateMac::SetScreenMode", 2);
    }

    // The swap puts the room on the other screen and the extended-screen
    // window on the room's; a second swap puts them back.
    void swapExchangesTheWindows()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        QSignalSpy switched(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSwitchPrimaryAndSecondScreen);
        ZelSim::clearJournal();

        press(dlg->switchButton());
        QVERIFY(!dlg->isEnabled());
        QTRY_VERIFY(centredOn(room(), kSecond));
        QCOMPARE(extend()->geometry(), extendGeometryFor(kPrimaryFull));
        QVERIFY(extend()->isVisible());
        QCOMPARE(switched.count(), 1);
        QCOMPARE(ZelSim::calls("ZELScreen_ChangePrimaryScreen").size(), 1);
        QCOMPARE(ZelSim::lastCall("ZELScreen_ChangePrimaryScreen").args.value(1), QVariant(true));
        QTRY_VERIFY_WITH_TIMEOUT(settled(dlg), kSettleWaitMs);

        press(dlg->switchButton());
        QTRY_VERIFY(centredOn(room(), kPrimary));
        QCOMPARE(extend()->geometry(), extendGeometryFor(kSecondFull));
        QCOMPARE(switched.count(), 2);
        ZEL_COMPARE_CALLS("ZELScreen_ChangePrimaryScreen", 2);
    }

    // A share pins the windows: the swap is refused with a tip, and nothing
    // tells the room or the screen module that the screens changed places.
    void swapRefusedWhileAShareRuns_data()
    {
        QTest::addColumn<bool>("ownShare");
        QTest::addColumn<QString>("tip");
        QTest::newRow("own share") << true << "本端共享时不能切换屏幕";
        QTest::newRow("another's whiteboard") << false << "远端共享白板时不能切换屏幕";
    }
    void swapRefusedWhileAShareRuns()
    {
        QFETCH(bool, ownShare);
        QFETCH(QString, tip);
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        // Open before the share: during one the toolbar refuses to open it.
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        if (ownShare) {
            DlgSelectShareSource* picker = room()->GetSelectShareSourcePtr();
            QVERIFY(SharePickerDriver::choose(picker, SharePickerDriver::Kind::Display, 1));   // the second screen
            QVERIFY(ZelSim::settle());
            QVERIFY(QGlobalData::Instance().IsSelfShare());
        } else {
            ShareManager::GetInstance()->SetOtherShare(true, true);
        }
        const QRect roomBefore = room()->geometry();
        const QRect extendBefore = extend()->geometry();
        QSignalSpy switched(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSwitchPrimaryAndSecondScreen);
        ZelSim::clearJournal();
        dlg->show();
        dlg->raise();

        press(dlg->switchButton());
        QTRY_VERIFY(toastTexts().contains(tip));
        QCOMPARE(switched.count(), 0);
        ZEL_COMPARE_CALLS("ZELScreen_ChangePrimaryScreen", 0);
        QCOMPARE(room()->geometry(), roomBefore);
        QCOMPARE(extend()->geometry(), extendBefore);
        QTRY_VERIFY_WITH_TIMEOUT(settled(dlg), kSettleWaitMs);

        // The refusal did not count as a swap: once the share is over the
        // windows are where they were.
        ShareManager::GetInstance()->SetOtherShare(false, false);
        if (ownShare) {
            QVERIFY(ZelSim::adminCloseLocalShare("u10009"));
            QVERIFY(ZelSim::settle());
        }
        screens()->InitShowStatus(false);
        QTRY_VERIFY(centredOn(room(), kPrimary));
        QCOMPARE(extend()->geometry(), extendGeometryFor(kSecondFull));
    }

    // A mode the platform should never report: the dialog opens and its
    // swap only lays out one screen.
    void unknownModeDoesNoHarm()
    {
        QVERIFY(m_screens.join());
        QVERIFY(m_screens.enterDualLayout());
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        dlg->hide();
        screens()->SetDisplayMode(7);
        dlg->show();
        QVERIFY(dlg->extendButton()->isChecked());
        press(dlg->switchButton());
        QVERIFY(!extend()->isVisible());
        QVERIFY(kPrimary.contains(room()->geometry()));
    }

    // While the whiteboard saves its picture the open dialog keeps out of it.
    void keptOutOfTheWhiteboardPicture()
    {
        QVERIFY(m_screens.join());
        screens()->SetSecondaryDisplayMode(ExtendScreenManager::DisplayExtend);
        screens()->SetUserDualMode(true);
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        ZelSim::clearJournal();
        emit QGlobalDataSignals::Instance().sigWBBtnPressSave(nullptr);
        emit QGlobalDataSignals::Instance().sigWBBtnPressSaveEnd();
        QCOMPARE(callsFor(dlg), (QList<QVariantList>{{dlg->objectName(), true, false}, {dlg->objectName(), false, false}}));
        // A closed dialog is in no picture.
        dlg->hide();
        emit QGlobalDataSignals::Instance().sigWBBtnPressSave(nullptr);
        QCOMPARE(callsFor(dlg).size(), 2);
    }

    void closedByItsTitleAndOnLeaving()
    {
        QVERIFY(m_screens.join());
        screens()->SetSecondaryDisplayMode(ExtendScreenManager::DisplayExtend);
        screens()->SetUserDualMode(true);
        MultiDisplayConfigDlg* dlg = openDialog();
        QVERIFY(dlg);
        press(dlg->titleStrip()->closeButton());
        QVERIFY(!dlg->isVisible());

        dlg = openDialog();
        QVERIFY(dlg);
        // Looked at as the room announces the leave, before it takes its
        // windows down.
        bool bOpenAtLeave = true;
        QObject probe;
        connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShowMainWidget, &probe,
                [&bOpenAtLeave, dlg](int, const QString&) { bOpenAtLeave = dlg->isVisible(); });
        room()->on_ExitMeeting(MEETING_END_LEAVE);
        QVERIFY(!bOpenAtLeave);
    }
};

ZEL_TEST_MAIN(TstMultiDisplayConfigDlg)
#include "tst_multidisplayconfigdlg.moc"
