// The environment selector and the painted set-up menu of the log-in window.
#include "TestSupport.h"

#include "CGlobal.h"
#include "Login/dlgenvselect.h"
#include "Login/dlgmenusetup.h"
#include "QGlobalDataSignals.h"

#include "../App/MessageCapture.h"
#include "Component/WindowKind.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

// Checks that the environment selector shows the current environment and acts on it only in the
// way the edition allows, and that the set-up menu reacts to the pointer by position. The selector
// tests set CGlobal first, then build the dialog, save, and read back the journal, the log and the
// stored value. The menu tests send mouse events at fixed points inside or outside its single row.
// The edition flag is global state shared by the tests, so it is put back to false both before and
// after each data row.
class TstEnvSelect : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        // Each data row gets its own user data scope, so an environment saved by one row is not
        // carried into the next.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        CGlobal::Instance().m_bIsZelChatMeeting = false;
    }
    // save() sets the edition flag, and a failing QCOMPARE returns from it at once. The flag is
    // therefore reset here, where it also happens after a failure.
    void cleanup()
    {
        CGlobal::Instance().m_bIsZelChatMeeting = false;
        m_data.reset();
    }

    void form()
    {
        // Has to come before the dialog is built: the dialog is not shown in this test, so the
        // constructor alone must have picked the entry.
        CGlobal::Instance().SetAppEnv(2);
        DlgEnvSelect dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("环境设置"));
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("请选择环境"));
        auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("comboBoxSelectEnv"));
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(0), QStringLiteral("0-正式环境（内网）"));
        QCOMPARE(combo->itemText(3), QStringLiteral("3-开发环境"));
        // The index in the combo is the environment number itself, 0 to 3, which is why the
        // entries carry their number in front and must keep this order.
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("pushButtonSave"))->text(), QStringLiteral("保存"));
    }

    // Saving stores the environment and logs the switch; the full edition
    // also clears the name cache, resets the public parameter, hides and asks
    // for the new system configuration; the chat edition stays open.
    void save_data()
    {
        QTest::addColumn<bool>("chatEdition");
        QTest::newRow("own edition") << false;
        QTest::newRow("chat edition") << true;
    }
    void save()
    {
        QFETCH(bool, chatEdition);
        // Starts from 0 so that saving 3 is a real change and the log line can name both numbers.
        CGlobal::Instance().SetAppEnv(0);
        CGlobal::Instance().m_bIsZelChatMeeting = chatEdition;
        DlgEnvSelect dlg;
        dlg.show();
        dlg.findChild<QComboBox*>(QStringLiteral("comboBoxSelectEnv"))->setCurrentIndex(3);
        ZelSim::clearJournal();
        ZEL_COMPARE_CALLS("CGlobal::SetAppEnv", 0);   // changing the combo alone does nothing
        MessageCapture log;
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("pushButtonSave")), Qt::LeftButton);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetAppEnv")).args, QVariantList{3});
        QCOMPARE(CGlobal::Instance().m_iEnvironment, 3);
        QVERIFY(log.contains(QStringLiteral("iSelEnvIdx: 3")));
        QVERIFY(log.contains(QStringLiteral("[APP]service environment switched from 0 to 3")));
        ZEL_COMPARE_CALLS("MeetingApi_DnsClear", chatEdition ? 0 : 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetSysConfig2", chatEdition ? 0 : 1);
        // Visible and chat edition go together: only the full edition hides the dialog after
        // saving.
        QCOMPARE(dlg.isVisible(), chatEdition);
        if (!chatEdition)
            QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SetPublicParam")).args, QVariantList{1});

        // Saving the same environment again is no switch.
        MessageCapture again;
        // In the full edition the dialog is hidden by now, so the slot is called directly and not
        // through a click.
        dlg.on_pushButtonSave_clicked();
        // This line shows that the slot did run, so the absence of the switch line below means
        // something.
        QVERIFY(again.contains(QStringLiteral("iSelEnvIdx: 3")));
        QVERIFY(!again.contains(QStringLiteral("service environment switched")));
    }

    void menuForm()
    {
        QWidget host;
        auto* menu = new DlgMenuSetup(&host);
        QCOMPARE(menu->size(), QSize(100, 40));
        QVERIFY(menu->windowFlags().testFlag(Qt::Popup));
        QVERIFY(!menu->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(WindowKind::kindOf(menu), WindowKind::Kind::Popup);
        // The row leaves a margin of 4 above and below: 4 + 32 + 4 gives the height of 40. It
        // covers y from 4 to 35, and the points in the hover and press tests are chosen from that.
        QCOMPARE(menu->itemRect(), QRect(0, 4, 100, 32));
    }

    void menuHover()
    {
        QWidget host;
        auto* menu = new DlgMenuSetup(&host);
        menu->show();
        QTest::mouseMove(menu, QPoint(50, 20));
        QVERIFY(menu->isItemHovered());
        // y 38 is still inside the menu but below the row, so the hover has to end without the
        // pointer leaving the widget.
        QTest::mouseMove(menu, QPoint(50, 38));
        QVERIFY(!menu->isItemHovered());
    }

    // A press on the row asks for the network check, on the margin it only
    // hides; either way the menu goes.
    void menuPress_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("netChecks");
        QTest::newRow("row") << QPoint(50, 20) << 1;
        // y 2 lies above the row, which begins at 4.
        QTest::newRow("top margin") << QPoint(50, 2) << 0;
        QTest::newRow("bottom margin") << QPoint(50, 38) << 0;
    }
    void menuPress()
    {
        QFETCH(QPoint, at);
        QFETCH(int, netChecks);
        QWidget host;
        // The menu deletes itself after the press. QPointer turns null when that happens, where a
        // plain pointer would dangle.
        QPointer<DlgMenuSetup> menu = new DlgMenuSetup(&host);
        menu->show();
        QSignalSpy net(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigNetCheck);
        QTest::mousePress(menu.data(), Qt::LeftButton, {}, at);
        QCOMPARE(net.count(), netChecks);
        // The spy is empty for the margin rows, and first() must not be called on an empty list.
        if (netChecks)
            QCOMPARE(net.first().first().value<QWidget*>(), &host);
        QVERIFY(!menu->isVisible());
        // The deletion is only posted, and no event loop runs here to carry it out, so the
        // DeferredDelete events are sent by hand. Until then the menu may still be asked whether
        // it is visible.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(menu.isNull());
    }
};

ZEL_TEST_MAIN(TstEnvSelect)
#include "tst_envselect.moc"
