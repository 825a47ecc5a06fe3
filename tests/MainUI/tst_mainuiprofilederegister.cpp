// Deleting the account from the profile card, as the user goes through it:
// the library's permission, the SMS identity check, the conditions with the
// agreement and the last question, and the way back to the log-in window.
// A second permission during the flow starts nothing, and neither the
// confirmation code nor the phone number reaches the log.
#include "ProfileFixture.h"

#include "Component/WidgetMacTitle.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUiProfileUnRegister.h"
#include "MainUI/MainUiProfileUnRegisterConfirm.h"
#include "SDKSignal.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

using namespace ProfileTest;

namespace {
// These names are plain strings that must match the simulator's record of calls letter for letter.
// The compiler cannot check them, so a renamed library method has to be changed here as well.
const char kCheckCall[] = "CZelAccountHelper::CheckAllowDeleteAccount";
const char kVerifyCall[] = "CZelAccountHelper::VerifyMobileAuthcode";
const char kDeleteCall[] = "CZelAccountHelper::DeleteAccount";

// The identity check as the user passes it: the code asked for, then typed.
int passIdentity(MainUiProfileUnRegister* dlg)
{
    // The code must be asked for and the answer settled before anything is typed, because the
    // check is made against a code the library has sent out.
    QTest::mouseClick(dlg->getVerifyCodeButton(), Qt::LeftButton);
    ZelSim::settle();
    type(dlg->verifyCodeEdit(), QLatin1String(kSmsCode));
    QTest::mouseClick(dlg->verifyButton(), Qt::LeftButton);
    ZelSim::settle();
    // The dialog's result goes back to ModalScripts, which hands a script's return value to
    // whoever opened the dialog.
    return ModalScripts::resultOnceClosed(dlg);
}

// The conditions agreed and the last question answered with OK.
int confirmDeletion(MainUiProfileUnRegisterConfirm* page)
{
    // The agreement comes first: without it the button shows a toast and opens no question. The
    // click then runs the message box inside itself, so a test using this helper also needs a
    // script for DlgLumoMsgBox.
    page->agreeCheckBox()->setChecked(true);
    QTest::mouseClick(page->unRegisterButton(), Qt::LeftButton);
    return ModalScripts::resultOnceClosed(page);
}

// The message box's OK or cancel, pressed as the user does.
int answerBox(DlgLumoMsgBox* box, bool ok)
{
    // The cancel button is found by its visible label. With ok false the box must therefore show a
    // button reading 取消; with ok true the search result is not used.
    QPushButton* cancel = nullptr;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible() && b != box->okButton() && b->text() == QStringLiteral("取消"))
            cancel = b;
    QTest::mouseClick(ok ? box->okButton() : cancel, Qt::LeftButton);
    return ModalScripts::resultOnceClosed(box);
}
} // namespace

// The tests share one running session and log in with an account that fits the case: amy has a
// phone number, dan has none, bob may not delete. The dialogs are modal and run while
// pressDelete() is still working, so their scripts are registered first. Scripts store what they
// see in locals and the checks follow afterwards, because QVERIFY leaves a function with a bare
// return, which a lambda returning int does not allow.
class TstMainUiProfileDeregister : public QObject {
    Q_OBJECT
    Session m_session;

    // The user presses "注销账号" on the card and the library answers.
    void pressDelete()
    {
        // A failing QVERIFY here leaves this helper but not the test that called it; the test is
        // marked as failed and runs on. When the helper returns normally, the scripted dialogs
        // have already been opened and closed.
        MainUiProfileFrm* card = m_session.openCard();
        QVERIFY(card);
        QTest::mouseClick(card->unregisterButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
    }

private slots:
    void initTestCase() { m_session.start(); }
    void cleanupTestCase() { m_session.stop(); }
    // QTest calls this after each test function and each data row, failed ones included, whereas
    // the session is started and stopped once for the whole class.
    void cleanup() { m_session.tidy(); }

    // Goes through every refusal before the success: an empty code, a wrong code, then the right
    // one; no agreement, a cancelled question, then OK. The call and toast counts checked at the
    // end follow from these steps.
    void deletionReturnsToTheLogInWindow()
    {
        m_session.logIn("amy");
        ModalScripts modals;
        ToastProbe::ShownToasts toasts;
        QString phoneShown;
        QString countdown;
        bool refusedCodeKeptOpen = false;
        bool grayWhileOpen = false;
        modals.on<MainUiProfileUnRegister>([&](MainUiProfileUnRegister* dlg) {
            grayWhileOpen = m_session.main()->isGrayShown();
            phoneShown = dlg->phoneLabel()->text();
            // The empty field is answered with a toast and does not reach the library, which is
            // why two verify calls are expected below although the button is pressed three times.
            QTest::mouseClick(dlg->verifyButton(), Qt::LeftButton);   // no code yet
            QTest::mouseClick(dlg->getVerifyCodeButton(), Qt::LeftButton);
            ZelSim::settle();
            // Text and enabled state are packed into one string: "60s-" means the countdown has
            // started and the button is blocked, while a "+" would mean it can still be pressed.
            countdown = dlg->getVerifyCodeButton()->text() + (dlg->getVerifyCodeButton()->isEnabled() ? "+" : "-");
            type(dlg->verifyCodeEdit(), QStringLiteral("000000"));
            QTest::mouseClick(dlg->verifyButton(), Qt::LeftButton);
            ZelSim::settle();
            refusedCodeKeptOpen = dlg->isVisible();
            // The refused code stays in the field, so without clearing it the right code would be
            // added to the wrong one.
            dlg->verifyCodeEdit()->clear();
            type(dlg->verifyCodeEdit(), QLatin1String(kSmsCode));
            QTest::mouseClick(dlg->verifyButton(), Qt::LeftButton);
            ZelSim::settle();
            return ModalScripts::resultOnceClosed(dlg);
        });
        // Counts the questions: the first makes ++boxes equal 1 and is cancelled, the second makes
        // it 2 and gets OK.
        int boxes = 0;
        bool pageOpenAfterCancel = false;
        modals.on<MainUiProfileUnRegisterConfirm>([&](MainUiProfileUnRegisterConfirm* page) {
            QTest::mouseClick(page->unRegisterButton(), Qt::LeftButton);   // not agreed yet
            page->agreeCheckBox()->setChecked(true);
            QTest::mouseClick(page->unRegisterButton(), Qt::LeftButton);   // the box: cancel
            // The box has been answered by the time the click returns, so this sees the page after
            // the cancel: still open, with the agreement kept.
            pageOpenAfterCancel = page->isVisible() && page->agreeCheckBox()->isChecked();
            QTest::mouseClick(page->unRegisterButton(), Qt::LeftButton);   // the box: OK
            return ModalScripts::resultOnceClosed(page);
        });
        QStringList asked;
        modals.on<DlgLumoMsgBox>([&](DlgLumoMsgBox* box) {
            asked << box->messageText();
            return answerBox(box, ++boxes == 2);
        });
        pressDelete();

        QCOMPARE(ZelSim::callCount(QLatin1String(kCheckCall)), 1);
        QVERIFY(grayWhileOpen);
        // Of the eleven digits the first three and the last four are shown, and the four between
        // them are masked.
        QCOMPARE(phoneShown, QStringLiteral("当前手机号：139****0001"));
        QCOMPARE(countdown, QStringLiteral("60s-"));
        QVERIFY(refusedCodeKeptOpen);
        QCOMPARE(ZelSim::callCount(QLatin1String(kVerifyCall)), 2);
        QCOMPARE(toasts.count(QStringLiteral("请输入验证码")), 1);
        QCOMPARE(toasts.count(QStringLiteral("注销前请先同意以上内容")), 1);
        QCOMPARE(asked, (QStringList{QStringLiteral("请确定是否注销?"), QStringLiteral("请确定是否注销?")}));
        QVERIFY(pageOpenAfterCancel);
        QCOMPARE(ZelSim::calls(QLatin1String(kDeleteCall)).size(), 1);
        // The simulator records a marker in place of the confirmation code, so this shows that a
        // code was passed, not which one.
        QCOMPARE(ZelSim::lastCall(QLatin1String(kDeleteCall)).args, QVariantList{QStringLiteral("<set>")});

        // The library logs the deleted account out: back at the log-in window.
        QTRY_VERIFY(m_session.logInWindow()->isVisible());
        // The log-out arrives some time after the dialogs have closed, hence the waiting check
        // above. Once the log-in window is up, the remaining state can be checked without waiting.
        QVERIFY(!m_session.main()->isVisible());
        QVERIFY(!m_session.main()->isGrayShown());
        QVERIFY(!ZelSim::account("amy").has_value());
        QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
    }

    // Without a phone number there is nothing to verify.
    void accountWithoutPhoneGoesStraightToTheConditions()
    {
        m_session.logIn("dan");
        ModalScripts modals;
        modals.on<MainUiProfileUnRegisterConfirm>(&confirmDeletion);
        modals.on<DlgLumoMsgBox>([](DlgLumoMsgBox* box) { return answerBox(box, true); });
        pressDelete();
        // The skipped dialog has no script here; the count of zero is what proves that the flow
        // began with the conditions.
        QCOMPARE(modals.shown<MainUiProfileUnRegister>(), 0);
        QCOMPARE(modals.shown<MainUiProfileUnRegisterConfirm>(), 1);
        QTRY_VERIFY(m_session.logInWindow()->isVisible());
        QVERIFY(!ZelSim::account("dan").has_value());
    }

    void leavingTheIdentityCheckEndsTheFlow_data()
    {
        // The results differ by way of leaving: cancel and the close button end with 1, the title
        // strip with 0. The flow has to stop for both values, so a change to the dialog's results
        // must keep the caller in step.
        QTest::addColumn<int>("way");   // 0 cancel, 1 close button, 2 title strip
        QTest::addColumn<int>("result");
        QTest::newRow("cancel") << 0 << 1;
        QTest::newRow("close button") << 1 << 1;
        QTest::newRow("title strip") << 2 << 0;
    }
    void leavingTheIdentityCheckEndsTheFlow()
    {
        QFETCH(int, way);
        QFETCH(int, result);
        m_session.logIn("amy");
        ModalScripts modals;
        // Starts at -1 because 0 is a real result in the title strip row; a script that never ran
        // would otherwise look like a pass there.
        int ended = -1;
        modals.on<MainUiProfileUnRegister>([&](MainUiProfileUnRegister* dlg) {
            if (way == 0)
                QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
            else if (way == 1)
                QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
            else
                QTest::mouseClick(dlg->macTitle()->closeButton(), Qt::LeftButton);
            ended = ModalScripts::resultOnceClosed(dlg);
            return ended;
        });
        pressDelete();
        QCOMPARE(ended, result);
        QCOMPARE(modals.shown<MainUiProfileUnRegisterConfirm>(), 0);
        QCOMPARE(ZelSim::callCount(QLatin1String(kDeleteCall)), 0);
        QVERIFY(m_session.main()->isVisible());
        // The gray cover has to go on this path too, or the main window would stay covered after
        // an abandoned flow.
        QVERIFY(!m_session.main()->isGrayShown());
    }

    void closingTheConditionsDeletesNothing_data()
    {
        QTest::addColumn<bool>("titleStrip");
        QTest::newRow("cancel") << false;
        QTest::newRow("title strip") << true;
    }
    void closingTheConditionsDeletesNothing()
    {
        QFETCH(bool, titleStrip);
        // dan has no phone number, so the conditions open at once and the script for the identity
        // check is not needed.
        m_session.logIn("dan");
        ModalScripts modals;
        modals.on<MainUiProfileUnRegisterConfirm>([&](MainUiProfileUnRegisterConfirm* page) {
            // With the agreement given, leaving the page is the one thing that stops the deletion,
            // not a missing tick.
            page->agreeCheckBox()->setChecked(true);
            QTest::mouseClick(titleStrip ? page->macTitle()->closeButton() : page->cancelButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(page);
        });
        pressDelete();
        QCOMPARE(modals.shown<MainUiProfileUnRegisterConfirm>(), 1);
        QCOMPARE(modals.shown<DlgLumoMsgBox>(), 0);
        QCOMPARE(ZelSim::callCount(QLatin1String(kDeleteCall)), 0);
        QVERIFY(ZelSim::account("dan").has_value());
    }

    // The library does not allow it: nothing of the client's own shows.
    void notAllowedShowsNothing()
    {
        m_session.logIn("bob");
        ModalScripts modals;
        pressDelete();
        QCOMPARE(ZelSim::callCount(QLatin1String(kCheckCall)), 1);
        // The total covers dialogs of any type, so no script has to be registered for the ones
        // that must not appear.
        QCOMPARE(modals.shownTotal(), 0);
        QVERIFY(m_session.card()->isVisible());   // the card stays open
    }

    // The dialogs run inside the hand-over: a second permission meanwhile
    // must not start a second flow inside the first.
    void secondPermissionDuringTheFlowIsIgnored()
    {
        m_session.logIn("amy");
        ModalScripts modals;
        modals.on<MainUiProfileUnRegister>([](MainUiProfileUnRegister* dlg) {
            // Emits the permission straight from the library's signal object, with a different
            // code, while the first identity dialog is open. Settling before the user goes on
            // makes sure it is delivered in the middle of the flow; if it were accepted, the
            // identity dialog would be counted twice.
            ZelSim::emitSignal([](SDKSignal* s) { emit s->sigAccountAllocDelete(QStringLiteral("second-code")); });
            ZelSim::settle();
            return passIdentity(dlg);
        });
        modals.on<MainUiProfileUnRegisterConfirm>(&confirmDeletion);
        modals.on<DlgLumoMsgBox>([](DlgLumoMsgBox* box) { return answerBox(box, true); });
        pressDelete();
        QCOMPARE(modals.shown<MainUiProfileUnRegister>(), 1);
        QCOMPARE(modals.shown<MainUiProfileUnRegisterConfirm>(), 1);
        // The first flow's own code deleted the account.
        QCOMPARE(ZelSim::callCount(QLatin1String(kDeleteCall)), 1);
        QTRY_VERIFY(m_session.logInWindow()->isVisible());
        QVERIFY(!ZelSim::account("amy").has_value());
        // The card must drop its mark of a running flow at the end, since a mark left standing
        // would make it pass over the next permission.
        QVERIFY(!m_session.card()->isDeregistering());
    }

    void secretsStayOutOfTheLog()
    {
        m_session.logIn("amy");
        ModalScripts modals;
        std::string code;
        modals.on<MainUiProfileUnRegister>([&code](MainUiProfileUnRegister* dlg) {
            // Read while the identity dialog is open: the permission has been given by then and
            // the account is not yet deleted.
            code = ZelSim::deleteConfirmCode();
            return passIdentity(dlg);
        });
        modals.on<MainUiProfileUnRegisterConfirm>(&confirmDeletion);
        modals.on<DlgLumoMsgBox>([](DlgLumoMsgBox* box) { return answerBox(box, true); });
        QString log;
        {
            LogFile file;
            pressDelete();
            QTRY_VERIFY(m_session.logInWindow()->isVisible());
            // Taken after the log-out so that the whole flow is in the text, and copied out before
            // the LogFile goes out of scope.
            log = file.text();
        }
        // contains() finds an empty string in any text, so an empty code would fail the check
        // further down with a misleading message.
        QVERIFY(!code.empty());
        // These two lines are where the code and the phone number could appear. Requiring them
        // first keeps the absence checks from passing on a log that lacks them.
        QVERIFY(log.contains(QStringLiteral("[APP]m_qstrAccountDelConfirmCode:")));
        QVERIFY(log.contains(QStringLiteral("[APP]pushButtonGetVerifyCode click qstrPhone:")));
        QVERIFY2(!log.contains(QString::fromStdString(code)), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String(kAmyPhone)), qPrintable(log));
    }

    // 2195 reaches only a shown identity dialog.
    void codeSentWhileHiddenStartsNoCountdown()
    {
        m_session.logIn("amy");
        // Constructed but not shown, so the message meets a living dialog that the user is not
        // looking at.
        MainUiProfileUnRegister dlg;
        ZelSim::post(WM_SEND_VERIFY_CODE_SUCCESS, 0, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(dlg.getVerifyCodeButton()->isEnabled());
        QCOMPARE(dlg.getVerifyCodeButton()->text(), QStringLiteral("获取验证码"));
    }

    // The library's answers that never come leave the dialog as it was.
    void answersThatNeverCome()
    {
        m_session.logIn("amy");
        // Set before the card is used, so the verify call made from inside the dialog already
        // meets this result.
        ZelSim::setResult(QLatin1String(kVerifyCall), 500);
        ModalScripts modals;
        bool stillOpen = false;
        modals.on<MainUiProfileUnRegister>([&](MainUiProfileUnRegister* dlg) {
            // Pasted: the field takes any length.
            QApplication::clipboard()->setText(QString(10000, QLatin1Char('9')));
            dlg->verifyCodeEdit()->setFocus();
            // The paste runs through the field's own key handling, so a length limit on the field
            // would take effect here.
            QTest::keyClick(dlg->verifyCodeEdit(), Qt::Key_V, Qt::ControlModifier);
            QTest::mouseClick(dlg->verifyButton(), Qt::LeftButton);
            ZelSim::settle();
            stillOpen = dlg->isVisible();
            // No answer closes the dialog, so the script has to do it before it can ask for the
            // result.
            QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(dlg);
        });
        pressDelete();
        QVERIFY(stillOpen);
        QCOMPARE(ZelSim::callCount(QLatin1String(kVerifyCall)), 1);
        // The phone number is recorded as it is and the code as a marker. The call went out
        // despite the 10000 characters, so the dialog itself does not judge the length.
        QCOMPARE(ZelSim::lastCall(QLatin1String(kVerifyCall)).args,
                 (QVariantList{QLatin1String(kAmyPhone), QStringLiteral("<set>")}));
        QCOMPARE(modals.shown<MainUiProfileUnRegisterConfirm>(), 0);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiProfileDeregister)
#include "tst_mainuiprofilederegister.moc"
