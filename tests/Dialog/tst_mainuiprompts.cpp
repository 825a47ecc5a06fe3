// The main window's small prompts: cancel question, bind-phone notice,
// invitation pop-up and the empty address book.
#include "KitTestSupport.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Component/ContactWgt.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/MainUi_Blank_AddressBookDlg.h"
#include "Dialog/mainui_cancelappointment.h"
#include "Dialog/mainui_confirm.h"
#include "Dialog/mainui_invitationdlg.h"
#include "Component/WindowKind.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <functional>

namespace {

// Finds a button by object name, or null if there is none. "closeDot" is not an object name but an
// alias for the close button inside the title strip, which keeps the data tables to plain strings.
QPushButton* button(QWidget* pDialog, const QString& name)
{
    if (name == QLatin1String("closeDot"))
        return pDialog->findChild<WidgetMacTitle*>()->findChild<QPushButton*>(QStringLiteral("pushButton_close"));
    return pDialog->findChild<QPushButton*>(name);
}

// Runs the dialog through the modal seam; the "user" clicks one button.
int answerBy(QDialog* pDialog, const QString& buttonName)
{
    // The lambda captures buttonName by reference. That holds because it is used only during
    // exec() below and is cleared before this function returns.
    ModalRunner::setAnswerer([&](QDialog* pShown) {
        // Shown first, so that isVisible() further down separates a button hidden by the form from
        // one that merely belongs to an unshown window.
        pShown->show();
        QPushButton* pBtn = button(pShown, buttonName);
        // Neither -1, for a button not found, nor -2, for a dialog still open after the click,
        // equals Accepted (1) or Rejected (0). Either one therefore fails the caller's comparison
        // and tells which step went wrong.
        if (!pBtn)
            return -1;
        if (pBtn->isVisible())
            QTest::mouseClick(pBtn, Qt::LeftButton);
        else
            pBtn->click(); // the form's hidden close button
        return pShown->isVisible() ? -2 : pShown->result();
    });
    const int result = ModalRunner::exec(pDialog);
    ModalRunner::clearAnswerer();
    return result;
}

// Takes a global point and maps it at the time of the call, so the local position stays right
// after the window has moved. The event is delivered synchronously, and the caller can check the
// outcome on the next line. The button parameter is the one that changed, buttons are those held.
void sendMouse(QWidget* pWidget, QEvent::Type type, const QPoint& globalPos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pWidget->mapFromGlobal(globalPos), globalPos, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

// A failing check returns from this helper only. The calling test is marked as failed but runs on.
void checkSharedFrame(QDialog* pDialog)
{
    QVERIFY(pDialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!pDialog->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(WindowKind::kindOf(pDialog), WindowKind::Kind::Dialog);
    QCOMPARE(pDialog->windowTitle(), QStringLiteral("提示"));
}

} // namespace

// Every test builds its own dialogs, but some state outlives them: the installed answerer, the
// simulated results and the invitation's tick count, which is static. The tests that count ticks
// rely on it being 0 when they start.
class TstMainUiPrompts : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, so an answerer cannot leak into the next one even when a test
    // ends early.
    void cleanup() { ModalRunner::clearAnswerer(); }

    // ---- mainui_cancelappointment ----

    void cancelDialogLayout_data()
    {
        QTest::addColumn<int>("is4K");
        QTest::addColumn<QPoint>("left");
        QTest::addColumn<QPoint>("right");
        QTest::newRow("normal") << 0 << QPoint(114, 126) << QPoint(206, 126);
        QTest::newRow("4K") << 1 << QPoint(108, 106) << QPoint(212, 106);
    }
    void cancelDialogLayout()
    {
        QFETCH(int, is4K);
        QFETCH(QPoint, left);
        QFETCH(QPoint, right);
        TestSupport::ScopedUserData data;
        // Must come before the dialog is constructed: the positions are checked right after
        // construction, without showing it.
        ZelSim::setResult(QStringLiteral("CPicResHelper::Is4KScreen"), is4K);

        mainui_cancelappointment dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("mainui_cancelappointment"));
        QCOMPARE(dlg.size(), QSize(400, 180));
        checkSharedFrame(&dlg);
        QCOMPARE(button(&dlg, "pushButtonQuit")->pos(), left);
        QCOMPARE(button(&dlg, "pushButtonBind")->pos(), right);
        QCOMPARE(button(&dlg, "pushButtonQuit")->size(), QSize(80, 34));

        dlg.show();
        // These two exist in the form but must stay hidden even once the dialog is shown.
        QVERIFY(button(&dlg, "pbClose")->isHidden());
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lblImage"))->isHidden());
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lblPrompt"))->text(), QStringLiteral("提示"));
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lblGuide"))->text(), QStringLiteral("确定取消该会议？"));
        auto* pStrip = dlg.findChild<WidgetMacTitle*>();
        QVERIFY(pStrip && pStrip->isVisible());
        QCOMPARE(pStrip->pos(), QPoint(0, 0));
        QVERIFY(!dlg.styleSheet().isEmpty());
    }

    // The object names do not describe the answers here: pushButtonBind confirms the cancellation
    // and pushButtonQuit turns it down. Every way of closing counts as turning it down.
    void cancelDialogResult_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("确定") << "pushButtonBind" << int(QDialog::Accepted);
        QTest::newRow("取消") << "pushButtonQuit" << int(QDialog::Rejected);
        QTest::newRow("close dot") << "closeDot" << int(QDialog::Rejected);
        QTest::newRow("form close") << "pbClose" << int(QDialog::Rejected);
    }
    void cancelDialogResult()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        mainui_cancelappointment dlg;
        QCOMPARE(answerBy(&dlg, way), result);
    }

    // The new text replaces the default question as a whole, line break included.
    void cancelDialogGuideText()
    {
        mainui_cancelappointment dlg;
        const QString text = QStringLiteral("确定要删除该会议吗？\n删除后将无法查看并导出会议纪要");
        dlg.SetGuideText(text);
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lblGuide"))->text(), text);
    }

    // The press is always made with the left button; the column sets what is held during the
    // moves. The window follows only when that is exactly the left button, so left and right
    // together leave it in place.
    void cancelDialogDrags_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("left") << int(Qt::LeftButton) << QPoint(30, -20);
        QTest::newRow("right") << int(Qt::RightButton) << QPoint(0, 0);
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << QPoint(0, 0);
        QTest::newRow("none") << int(Qt::NoButton) << QPoint(0, 0);
    }
    void cancelDialogDrags()
    {
        QFETCH(int, buttons);
        QFETCH(QPoint, moved);
        mainui_cancelappointment dlg;
        dlg.move(300, 300);
        dlg.show();
        // Waits until the window is on screen, so that the position taken as the start is a
        // settled one.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        const QPoint start = dlg.pos();
        // A fixed global point, taken before the window moves. Both later positions are offsets
        // from it.
        const QPoint grab = dlg.mapToGlobal(QPoint(200, 100));
        sendMouse(&dlg, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dlg, QEvent::MouseMove, grab + QPoint(10, -5), Qt::NoButton, Qt::MouseButtons(buttons));
        // Two moves show that the distance counts from the press. The offsets (10, -5) and (30,
        // -20) must end at (30, -20); adding them up would give (40, -25).
        sendMouse(&dlg, QEvent::MouseMove, grab + QPoint(30, -20), Qt::NoButton, Qt::MouseButtons(buttons));
        QCOMPARE(dlg.pos() - start, moved);
    }

    // ---- mainui_confirm ----

    void confirmDialogForm()
    {
        mainui_confirm dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("MainUIConfirm"));
        QCOMPARE(dlg.size(), QSize(400, 180));
        checkSharedFrame(&dlg);
        dlg.show();
        QVERIFY(button(&dlg, "pushButtonClose")->isHidden());
        QCOMPARE(button(&dlg, "pushButtonOk")->text(), QStringLiteral("去绑定"));
        QCOMPARE(button(&dlg, "pushButtonOk")->geometry(), QRect(300, 126, 80, 34));
        QCOMPARE(button(&dlg, "pushButtonCancel")->geometry(), QRect(208, 126, 80, 34));
        auto* pIcon = dlg.findChild<QLabel*>(QStringLiteral("labelIcon"));
        // This overload returns the pixmap by value, and a null one when the label has no picture,
        // so isNull() can be asked without a pointer check.
        QVERIFY(!pIcon->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("labelText"))->text(),
                 QStringLiteral("修改密码需要验证您的手机号，请先绑定手机号后再执行本操作"));
        QVERIFY(!dlg.styleSheet().isEmpty());
    }

    void confirmDialogResult_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("去绑定") << "pushButtonOk" << int(QDialog::Accepted);
        QTest::newRow("取消") << "pushButtonCancel" << int(QDialog::Rejected);
        QTest::newRow("close dot") << "closeDot" << int(QDialog::Rejected);
        QTest::newRow("form close") << "pushButtonClose" << int(QDialog::Rejected);
    }
    void confirmDialogResult()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        mainui_confirm dlg;
        // Listeners must hear the end exactly once, with the same result the modal call returns.
        QSignalSpy finished(&dlg, &QDialog::finished);
        QCOMPARE(answerBy(&dlg, way), result);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toInt(), result);
    }

    // ---- mainui_invitationdlg ----

    void invitationForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chip");
        QTest::newRow("name") << QStringLiteral("张三") << QStringLiteral("张");
        QTest::newRow("latin") << QStringLiteral("alice") << QStringLiteral("a");
        QTest::newRow("empty") << QString() << QStringLiteral("我");
    }
    void invitationForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, chip);
        QWidget owner;
        // The second argument feeds the chip and the third the name label. The different texts
        // here would reveal a mix-up.
        mainui_invitationdlg dlg(&owner, name, QStringLiteral("李四的会议"));
        QCOMPARE(dlg.size(), QSize(360, 180));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!dlg.findChild<WidgetMacTitle*>());
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("nameLabel"))->text(), QStringLiteral("李四的会议"));
        auto* pChip = dlg.findChild<ContactWgt*>();
        QVERIFY(pChip);
        QCOMPARE(pChip->geometry(), QRect(20, 20, 48, 48));
        QCOMPARE(pChip->circleText(), chip);
        // The chip displays one character but still keeps the full name.
        QCOMPARE(pChip->getSurName(), name);

        QScreen* pPrimary = QGuiApplication::primaryScreen();
        // The pop-up goes to the bottom right corner: x from the full width of the first screen, y
        // from the available height of the virtual desktop. On a single 1920 by 1080 screen
        // without panels that is (1560, 900).
        QCOMPARE(dlg.pos(), QPoint(QGuiApplication::screens().first()->geometry().width() - 360,
                                   pPrimary->availableVirtualGeometry().height() - 180));
    }

    void invitationButtonsOnlyClose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("加入会议") << QStringLiteral("joinButton");
        QTest::newRow("拒绝") << QStringLiteral("refuseButton");
    }
    void invitationButtonsOnlyClose()
    {
        QFETCH(QString, name);
        TestSupport::ScopedUserData data;
        mainui_invitationdlg dlg(nullptr, QStringLiteral("张三"), QStringLiteral("张三"));
        dlg.show();
        // Cleared after the dialog is up, so the journal can hold only what the click causes. It
        // must stay empty for the join button too, which here does no more than close the pop-up.
        ZelSim::clearJournal();
        QTest::mouseClick(button(&dlg, name), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QVERIFY(ZelSim::journal().isEmpty());
    }

    // Ticks are made by calling myStay() directly. The test never returns to the event loop, so
    // the dialog's own timer cannot add one in between.
    void invitationClosesOnFifthTick()
    {
        mainui_invitationdlg dlg(nullptr, QStringLiteral("张三"), QStringLiteral("张三"));
        dlg.show();
        for (int tick = 1; tick <= 4; ++tick) {
            dlg.myStay();
            QVERIFY(dlg.isVisible());
            QCOMPARE(mainui_invitationdlg::stayCount(), tick);
        }
        // The fifth tick closes the pop-up, sets the count back to 0 and stops the timer, leaving
        // the next invitation a full wait.
        dlg.myStay();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(mainui_invitationdlg::stayCount(), 0);
        auto* pTimer = dlg.findChild<QTimer*>();
        QVERIFY(pTimer && !pTimer->isActive());
    }

    // The count belongs to the class, not to a pop-up, and whichever one makes the fifth tick
    // closes. The calls below count 1 to 5 in turn, so second closes after three ticks of its own
    // while first, with two, stays.
    void invitationTicksAreShared()
    {
        mainui_invitationdlg first(nullptr, QStringLiteral("甲"), QStringLiteral("甲"));
        mainui_invitationdlg second(nullptr, QStringLiteral("乙"), QStringLiteral("乙"));
        first.show();
        second.show();
        first.myStay();
        second.myStay();
        first.myStay();
        second.myStay();
        second.myStay(); // the fifth tick overall
        QVERIFY(first.isVisible());
        QVERIFY(!second.isVisible());
        QCOMPARE(mainui_invitationdlg::stayCount(), 0);
        // The count began again at 0, so first needs five more ticks: four leave it open and the
        // one after closes it.
        for (int i = 0; i < 4; ++i)
            first.myStay();
        QVERIFY(first.isVisible());
        first.myStay();
        QVERIFY(!first.isVisible());
    }

    void invitationClosesByItself()
    {
        // Driven by its own timer: the event loop runs until it closes (no time asserted).
        mainui_invitationdlg dlg(nullptr, QStringLiteral("张三"), QStringLiteral("张三"));
        dlg.show();
        // The limit is in milliseconds and only an upper bound; the wait ends as soon as the
        // pop-up is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 60000);
    }

    // ---- MainUi_Blank_AddressBookDlg ----

    void blankAddressBook()
    {
        MainUi_Blank_AddressBookDlg dlg;
        QCOMPARE(dlg.size(), QSize(720, 500));
        dlg.move(100, 100);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        QVERIFY(button(&dlg, "pushButtonClose")->isHidden());

        QSignalSpy moved(&dlg, &MainUi_Blank_AddressBookDlg::mouseButtonMove);
        QSignalSpy mainMoved(&dlg, &MainUi_Blank_AddressBookDlg::signalMainWindowMove);
        const QPoint start = dlg.pos();
        const QPoint grab = dlg.mapToGlobal(QPoint(300, 300));
        sendMouse(&dlg, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dlg, QEvent::MouseMove, grab + QPoint(12, 7), Qt::NoButton, Qt::LeftButton);
        // The window moves by the same (12, 7) as the pointer, already during the move event.
        QCOMPARE(dlg.pos(), start + QPoint(12, 7));
        QCOMPARE(moved.count(), 1);
        // The signal carries the window's position after the move, not the pointer's. One move
        // event gives one emission of each signal.
        QCOMPARE(moved.first().at(0).toPoint(), dlg.pos());
        QCOMPARE(mainMoved.count(), 1);

        QTest::mouseClick(button(&dlg, "closeDot"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }
};

ZEL_KIT_TEST_MAIN(TstMainUiPrompts)
#include "tst_mainuiprompts.moc"
