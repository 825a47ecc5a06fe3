// The nickname, password and phone editors opened from the profile card, as
// the user meets them: what they start with, what typing may change, the
// refusals the user reads, what reaches the library, and the library's
// answers ending them. The new password never reaches the log.
#include "ProfileFixture.h"

#include "Component/WidgetMacTitle.h"
#include "Dialog/mainui_confirm.h"
#include "MainUI/MainUiProfileModifyNicknameDlg.h"
#include "MainUI/MainUiProfileModifyPasswordDlg.h"
#include "MainUI/mainuiprofilemodifyphonedlg.h"
#include "QGlobalDataNames.h"

#include <QLabel>
#include <QLineEdit>

using namespace ProfileTest;

namespace {
// Names under which the simulator records the four library calls these editors can make; they must
// match its record exactly.
const char kNickCall[] = "CZelAccountHelper::SetUserInfoV2";
const char kPasswordCall[] = "CZelAccountHelper::ModifyPasswordAuthLoginV2";
const char kPhoneCall[] = "CZelAccountHelper::ModifyPhoneAuthV2";
const char kCodeCall[] = "CZelAccountHelper::GetAuthCodeV2";
// One message serves every nickname refusal, whether the name is too short, too long or has a
// space in it. The tests compare the full text, so a change of wording in the dialog has to be
// repeated here.
const QString kNicknameRule =
    QStringLiteral("账号长度为1-10个汉字或3-30个英文字母，且不能包含<> / 和空格等特殊字符");

// Presses the button and lets the library's answers arrive.
void press(QPushButton* button)
{
    // An editor opened by the button is modal, so its script runs and closes it before this
    // function returns. The checks after a press() call rely on that order.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(ZelSim::settle());
}

// Works through key presses instead of setText(), so whatever the field turns away from a user is
// turned away here too. Backspace removes the whole selection at once, and an empty field is left
// as it is.
void replaceText(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
}
} // namespace

// Each test logs in, registers scripts for the dialogs it expects, and presses a button on the
// card; the scripts act as the user while the press is still running. What they see is kept in
// locals and compared after the press. The accounts carry the cases: amy has a phone number, while
// cat and dan are led to bind one.
class TstMainUiProfileEditors : public QObject {
    Q_OBJECT
    Session m_session;

    // May return null. The warning puts the reason into the test output ahead of whatever the
    // caller does with the missing card.
    MainUiProfileFrm* openCard()
    {
        MainUiProfileFrm* card = m_session.openCard();
        if (!card)
            qWarning("the profile card did not open");
        return card;
    }

private slots:
    void initTestCase() { m_session.start(); }
    void cleanupTestCase() { m_session.stop(); }
    void cleanup() { m_session.tidy(); }

    // ---- nickname ----

    void nicknameEditorRenames_data()
    {
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("OK button") << false;
        QTest::newRow("Return in the field") << true;
    }
    // Both ways of confirming must send the same call and end the editor. The script reads the
    // starting text before replacing it, which shows that the field opens with the current
    // nickname.
    void nicknameEditorRenames()
    {
        QFETCH(bool, byReturn);
        m_session.logIn("amy");
        ModalScripts modals;
        QString startedWith;
        bool grayWhileOpen = false;
        modals.on<MainUiProfileModifyNicknameDlg>([&](MainUiProfileModifyNicknameDlg* dlg) {
            startedWith = dlg->nickNameEdit()->text();
            // Taken inside the script, because the cover exists just while the editor is open; the
            // check after the press wants it gone again.
            grayWhileOpen = m_session.main()->isGrayShown();
            replaceText(dlg->nickNameEdit(), QStringLiteral("王小丽"));
            if (byReturn)
                QTest::keyClick(dlg->nickNameEdit(), Qt::Key_Return);
            else
                QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(dlg);
        });
        MainUiProfileFrm* card = openCard();
        QVERIFY(card);
        press(card->nicknameButton());
        QCOMPARE(modals.shown<MainUiProfileModifyNicknameDlg>(), 1);
        QCOMPARE(startedWith, QStringLiteral("Amy"));
        QVERIFY(grayWhileOpen);
        QVERIFY(!m_session.main()->isGrayShown());
        // Renaming also closes the card. The object lives on, so its button text can still be read
        // below.
        QVERIFY(!card->isVisible());
        QCOMPARE(ZelSim::lastCall(QLatin1String(kNickCall)).args, QVariantList{QStringLiteral("王小丽")});
        // The library took it: the card and the avatar follow.
        QCOMPARE(card->nicknameButton()->text(), QStringLiteral("王小丽"));
        // The expected avatar text comes from the program's own shortening function, so this
        // checks that the avatar follows the new name, not how a name is shortened.
        QCOMPARE(m_session.nav()->profileButton()->text(), QGlobalDataNames::getShortName(QStringLiteral("王小丽")));
    }

    // The length is judged in UTF-8 bytes, from 3 to 30. One 王 takes 3 bytes and passes although
    // it is a single character, "ab" has 2 and fails, ten 王 make exactly 30 and pass, eleven make
    // 33 and fail. The held column separates what the field drops during typing from what OK
    // refuses later.
    void nicknameEditorRefuses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");   // what the field holds after the typing
        QTest::addColumn<bool>("accepted");
        QTest::newRow("two letters") << "ab" << "ab" << false;
        QTest::newRow("one Chinese character, 3 bytes") << "王" << "王" << true;
        QTest::newRow("ten, 30 bytes") << QString(10, QChar(0x738B)) << QString(10, QChar(0x738B)) << true;
        QTest::newRow("eleven, 33 bytes") << QString(11, QChar(0x738B)) << QString(11, QChar(0x738B)) << false;
        // A space after the first character can be typed, so it is the check on OK that refuses
        // this name.
        QTest::newRow("a space inside") << "a b" << "a b" << false;
        // The first "<" stays, while the later "<", ">" and "/" are dropped, which turns <b>x</b>
        // into <bxb. The remaining sign is then refused on OK.
        QTest::newRow("markup signs are not typed") << "<b>x</b>" << "<bxb" << false;
        QTest::newRow("a leading space is not typed") << " abc" << "abc" << true;
        // The field stops at 30 characters, which for letters is also 30 bytes and so still valid.
        // Eleven Chinese characters stay below that typing limit, and for them the byte count on
        // OK decides.
        QTest::newRow("40 letters stop at 30") << QString(40, QLatin1Char('a')) << QString(30, QLatin1Char('a')) << true;
    }
    // Covers accepted names as well as refused ones; a dialog still visible after OK is the sign
    // of a refusal.
    void nicknameEditorRefuses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(bool, accepted);
        m_session.logIn("amy");
        ModalScripts modals;
        QString heldText;
        bool stayedOpen = false;
        modals.on<MainUiProfileModifyNicknameDlg>([&](MainUiProfileModifyNicknameDlg* dlg) {
            replaceText(dlg->nickNameEdit(), typed);
            heldText = dlg->nickNameEdit()->text();
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            stayedOpen = dlg->isVisible();
            // An accepted name has already closed the dialog, so cancel is pressed just for the
            // refused ones.
            if (stayedOpen)
                QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(dlg);
        });
        ToastProbe::ShownToasts toasts;
        press(openCard()->nicknameButton());
        QCOMPARE(heldText, held);
        QCOMPARE(stayedOpen, !accepted);
        // A refusal shows the rule once and sends nothing; an accepted name sends one call and
        // shows no rule.
        QCOMPARE(toasts.count(kNicknameRule), accepted ? 0 : 1);
        QCOMPARE(ZelSim::callCount(QLatin1String(kNickCall)), accepted ? 1 : 0);
    }

    void unchangedNicknameSendsNothing()
    {
        m_session.logIn("amy");
        ModalScripts modals;
        modals.on<MainUiProfileModifyNicknameDlg>([](MainUiProfileModifyNicknameDlg* dlg) {
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            // No cancel is needed: OK on an untouched name closes the editor by itself, and the
            // call count below shows that the library is left alone.
            return ModalScripts::resultOnceClosed(dlg);
        });
        press(openCard()->nicknameButton());
        QCOMPARE(modals.shown<MainUiProfileModifyNicknameDlg>(), 1);
        QCOMPARE(ZelSim::callCount(QLatin1String(kNickCall)), 0);
    }

    // ---- password ----

    void passwordEditorChangesThePassword()
    {
        // Passes the whole editor: ask for the code, let it arrive, fill in the three fields,
        // accept. The second settle lets the library's success message come in, and it is that
        // message that ends the dialog.
        m_session.logIn("amy");
        ModalScripts modals;
        QString label;
        QString countdown;
        modals.on<MainUiProfileModifyPasswordDlg>([&](MainUiProfileModifyPasswordDlg* dlg) {
            label = dlg->phoneNumberLabel()->text();
            QTest::mouseClick(dlg->authCodeButton(), Qt::LeftButton);
            ZelSim::settle();
            // Records the label and whether the button is usable in one string; the minus sign
            // stands for a blocked button.
            countdown = dlg->authCodeButton()->text() + (dlg->authCodeButton()->isEnabled() ? "+" : "-");
            type(dlg->authcodeEdit(), QLatin1String(kSmsCode));
            type(dlg->newPasswordEdit(), QStringLiteral("abc123"));
            type(dlg->reenterPasswordEdit(), QStringLiteral("abc123"));
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            ZelSim::settle();
            return ModalScripts::resultOnceClosed(dlg);
        });
        press(openCard()->modifyPasswordButton());
        QCOMPARE(modals.shown<MainUiProfileModifyPasswordDlg>(), 1);
        QCOMPARE(label, QStringLiteral("修改密码需要先验证手机号： 139****0001"));
        QCOMPARE(ZelSim::lastCall(QLatin1String(kCodeCall)).args.first().toString(), QLatin1String(kAmyPhone));
        // The phone editor sends false and false in these places, so the last flag is what sets
        // the two requests for a code apart.
        QCOMPARE(ZelSim::lastCall(QLatin1String(kCodeCall)).args.mid(1), (QVariantList{false, true}));
        QCOMPARE(countdown, QStringLiteral("60s-"));
        QCOMPARE(ZelSim::lastCall(QLatin1String(kPasswordCall)).args,
                 (QVariantList{QLatin1String(kAmyPhone), QStringLiteral("<set>"), QStringLiteral("<set>")}));
        // The recorded call holds markers for the code and the password, so the account itself is
        // read to prove that the typed password arrived unchanged.
        QCOMPARE(ZelSim::account("amy")->password, std::string("abc123"));
        QVERIFY(!m_session.main()->isGrayShown());
    }

    // The rows fix the order of the checks: empty, different, too short, code missing, wrong mix
    // of characters. "abc12" without a code reports the length, so length comes before the code;
    // "abcdef" without a code reports the code, so the code comes before the mix. Moving a check
    // in the dialog changes which message such a row gets.
    void passwordChecksInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty") << "" << "" << "246810" << "密码不能为空";
        QTest::newRow("differ") << "abc123" << "abc124" << "246810" << "两次输入的密码不一致";
        QTest::newRow("five characters, whatever the code") << "abc12" << "abc12" << "" << "密码长度过短，请设置6-15位字符长度的密码";
        QTest::newRow("no code") << "abc123" << "abc123" << "" << "验证码不能为空";
        QTest::newRow("letters only, no code: the code first") << "abcdef" << "abcdef" << "" << "验证码不能为空";
        QTest::newRow("letters only") << "abcdef" << "abcdef" << "246810" << "您设置的密码不符合要求，请修改";
        QTest::newRow("digits only") << "123456" << "123456" << "246810" << "您设置的密码不符合要求，请修改";
    }
    void passwordChecksInOrder()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, code);
        QFETCH(QString, toast);
        m_session.logIn("amy");
        ModalScripts modals;
        bool stayedOpen = false;
        modals.on<MainUiProfileModifyPasswordDlg>([&](MainUiProfileModifyPasswordDlg* dlg) {
            type(dlg->authcodeEdit(), code);
            type(dlg->newPasswordEdit(), password);
            type(dlg->reenterPasswordEdit(), repeated);
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            // Read before cancel is pressed, since afterwards the dialog is closed in either case.
            stayedOpen = dlg->isVisible();
            QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(dlg);
        });
        ToastProbe::ShownToasts toasts;
        press(openCard()->modifyPasswordButton());
        QVERIFY(stayedOpen);
        // Comparing the full list, not a count, shows that checking stops at the first failure and
        // gives a single message.
        QCOMPARE(toasts.texts(), QStringList{toast});
        QCOMPARE(ZelSim::callCount(QLatin1String(kPasswordCall)), 0);
    }

    // What the fields let in: six digits of code, 15 printable ASCII characters of password.
    void passwordFieldsFilterTyping()
    {
        m_session.logIn("amy");
        ModalScripts modals;
        QStringList held;
        modals.on<MainUiProfileModifyPasswordDlg>([&](MainUiProfileModifyPasswordDlg* dlg) {
            // The letter is dropped, the digits 1 to 6 fill the field, and the 7 no longer fits.
            type(dlg->authcodeEdit(), QStringLiteral("12a34567"));
            // The space and the Chinese character are dropped, leaving abc and 14 digits, 17
            // characters in all. The field stops at 15, so abc and the first 12 digits remain.
            type(dlg->newPasswordEdit(), QStringLiteral("ab c密12345678901234"));
            held << dlg->authcodeEdit()->text() << dlg->newPasswordEdit()->text();
            // No button is pressed here; the returned 0 serves as the dialog's result.
            return 0;
        });
        press(openCard()->modifyPasswordButton());
        QCOMPARE(held, (QStringList{QStringLiteral("123456"), QStringLiteral("abc123456789012")}));
    }

    // The check logs which kinds of characters occur, never one of them.
    void newPasswordNeverReachesTheLog()
    {
        m_session.logIn("amy");
        // The characters are looked for one by one in the log messages, so they are ones that the
        // check's own name does not contain. The mix still has to satisfy the password rules, or
        // the call would not be sent.
        const QString secret = QStringLiteral("ZQ#%J&X5");
        ModalScripts modals;
        modals.on<MainUiProfileModifyPasswordDlg>([&](MainUiProfileModifyPasswordDlg* dlg) {
            type(dlg->authcodeEdit(), QStringLiteral("111111"));
            type(dlg->newPasswordEdit(), secret);
            type(dlg->reenterPasswordEdit(), secret);
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            ZelSim::settle();
            // The script leaves through cancel, as the test is about the log and not about a
            // successful change.
            QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(dlg);
        });
        QString log;
        {
            LogFile file;
            press(openCard()->modifyPasswordButton());
            // Read while the LogFile still exists and after press() has returned, so the messages
            // of the finished dialog are in it.
            log = file.text();
        }
        QCOMPARE(ZelSim::callCount(QLatin1String(kPasswordCall)), 1);   // it was checked and sent
        QVERIFY(log.contains(QStringLiteral("CheckPasswordValid")));
        // The whole password is searched for in the entire log; the loop below is stricter, but
        // looks at the lines of the password check alone.
        QVERIFY(!log.contains(secret));
        for (const QString& line : log.split(QStringLiteral("\r\n"))) {
            if (!line.contains(QStringLiteral("CheckPasswordValid")))
                continue;
            // Cuts off the head of the line up to and including the bracket and two spaces, three
            // characters. The password contains a 5, which digits in that head could match by
            // chance. If the separator is missing, indexOf gives -1 and nearly the whole line is
            // searched, from position 2.
            const QString message = line.mid(line.indexOf(QStringLiteral("]  ")) + 3);
            for (const QChar c : secret)
                QVERIFY2(!message.contains(c), qPrintable(message));
        }
    }

    void passwordNeedsAVerifiedPhone_data()
    {
        QTest::addColumn<bool>("goBind");
        QTest::newRow("cancel") << false;
        QTest::newRow("go bind") << true;
    }
    // Without a usable phone number the password editor must not open. A question comes first, and
    // its answer decides whether the phone editor follows; both dialogs run within the one press.
    void passwordNeedsAVerifiedPhone()
    {
        QFETCH(bool, goBind);
        m_session.logIn("cat");
        ModalScripts modals;
        QString confirmText;
        QString phoneTitle;
        modals.on<mainui_confirm>([&](mainui_confirm* dlg) {
            // Joins the texts of all labels in the box. Their order does not matter, because the
            // check searches for the sentence inside the joined text.
            for (QLabel* label : dlg->findChildren<QLabel*>())
                confirmText += label->text();
            // The value stands in for the user's choice: 1 leads on to binding a phone, 0 ends the
            // matter.
            return goBind ? 1 : 0;
        });
        modals.on<mainuiprofilemodifyphonedlg>([&](mainuiprofilemodifyphonedlg* dlg) {
            phoneTitle = dlg->titleLabel()->text();
            return 0;
        });
        press(openCard()->modifyPasswordButton());
        QCOMPARE(modals.shown<mainui_confirm>(), 1);
        QVERIFY(confirmText.contains(QStringLiteral("修改密码需要验证您的手机号，请先绑定手机号后再执行本操作")));
        QCOMPARE(modals.shown<MainUiProfileModifyPasswordDlg>(), 0);
        QCOMPARE(modals.shown<mainuiprofilemodifyphonedlg>(), goBind ? 1 : 0);
        // Without the phone dialog its script does not run and the title stays an empty string,
        // which is what the cancel row expects.
        QCOMPARE(phoneTitle, goBind ? QStringLiteral("绑定手机号") : QString());
        QVERIFY(!m_session.main()->isGrayShown());
    }

    // ---- phone ----

    void phoneEditorChangesOrBinds_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("bind");
        QTest::newRow("change") << QByteArray("amy") << "修改手机号" << false;
        QTest::newRow("bind") << QByteArray("dan") << "绑定手机号" << true;
    }
    // The same dialog serves for changing and for binding. The account decides which, and the
    // choice shows in the title and in the last argument of the library call.
    void phoneEditorChangesOrBinds()
    {
        QFETCH(QByteArray, account);
        QFETCH(QString, title);
        QFETCH(bool, bind);
        m_session.logIn(account.constData());
        ModalScripts modals;
        QString shownTitle;
        QStringList held;
        QString countdown;
        bool codeHasFocus = false;
        modals.on<mainuiprofilemodifyphonedlg>([&](mainuiprofilemodifyphonedlg* dlg) {
            shownTitle = dlg->titleLabel()->text();
            // The letter and the dash are dropped during typing, which leaves the eleven digits of
            // 13911112222.
            type(dlg->phoneEdit(), QStringLiteral("139a1111-2222"));
            held << dlg->phoneEdit()->text();
            QTest::mouseClick(dlg->authCodeButton(), Qt::LeftButton);
            // Checked before settling, so the focus has to move with the click itself and not wait
            // for the library's answer.
            codeHasFocus = dlg->focusWidget() == dlg->authcodeEdit();
            ZelSim::settle();
            countdown = dlg->authCodeButton()->text() + (dlg->authCodeButton()->isEnabled() ? "+" : "-");
            // Seven digits are typed and the last one is dropped, because the field holds six.
            type(dlg->authcodeEdit(), QStringLiteral("2468107"));
            held << dlg->authcodeEdit()->text();
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            ZelSim::settle();
            return ModalScripts::resultOnceClosed(dlg);
        });
        MainUiProfileFrm* card = openCard();
        QVERIFY(card);
        press(card->modifyPhoneNumberButton());
        QCOMPARE(shownTitle, title);
        QCOMPARE(held, (QStringList{QStringLiteral("13911112222"), QStringLiteral("246810")}));
        QVERIFY(codeHasFocus);
        QCOMPARE(countdown, QStringLiteral("60s-"));
        QCOMPARE(ZelSim::lastCall(QLatin1String(kCodeCall)).args,
                 (QVariantList{QStringLiteral("13911112222"), false, false}));
        // The code is recorded as a marker, and the third value tells the library whether a number
        // is being bound for the first time.
        QCOMPARE(ZelSim::lastCall(QLatin1String(kPhoneCall)).args,
                 (QVariantList{QStringLiteral("13911112222"), QStringLiteral("<set>"), bind}));
        QCOMPARE(ZelSim::account(account.toStdString())->phone, std::string("13911112222"));
        // The card shows the new state the next time it opens.
        QVERIFY(m_session.openCard());
        // Both rows end with the label for changing: after binding, dan has a number too. The card
        // pointer taken before the edit is still good, as reopening shows the same card.
        QCOMPARE(card->modifyPhoneNumberButton()->text(), QStringLiteral("修改手机号"));
    }

    // Where askCode is set, two buttons are pressed and each gives its own message, first the one
    // for asking a code and then the one for accepting. The other rows press accept alone and get
    // one. With both fields empty the phone is reported, so it is checked before the code.
    void phoneEditorRefusals_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("askCode");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("both empty") << "" << "" << false << QStringList{QStringLiteral("电话为空")};
        QTest::newRow("no code") << "13911112222" << "" << false << QStringList{QStringLiteral("验证码为空")};
        QTest::newRow("not a mobile number")
            << "12345" << "246810" << true
            << QStringList{QStringLiteral("请输入正确的手机号"), QStringLiteral("手机号码输入格式有误")};
        QTest::newRow("any length") << QString(300, QLatin1Char('1')) << "246810" << true
                                    << QStringList{QStringLiteral("请输入正确的手机号"),
                                                   QStringLiteral("手机号码输入格式有误")};
    }
    void phoneEditorRefusals()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(bool, askCode);
        QFETCH(QStringList, toasts);
        m_session.logIn("amy");
        ModalScripts modals;
        bool stayedOpen = false;
        modals.on<mainuiprofilemodifyphonedlg>([&](mainuiprofilemodifyphonedlg* dlg) {
            type(dlg->phoneEdit(), phone);
            // The code field can be filled without a code having been asked for, which lets a row
            // reach the check of the number on accept.
            type(dlg->authcodeEdit(), code);
            if (askCode)
                QTest::mouseClick(dlg->authCodeButton(), Qt::LeftButton);
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            ZelSim::settle();
            stayedOpen = dlg->isVisible();
            QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
            return ModalScripts::resultOnceClosed(dlg);
        });
        ToastProbe::ShownToasts shown;
        press(openCard()->modifyPhoneNumberButton());
        QVERIFY(stayedOpen);
        // The texts are compared in the order they were shown, so the message of the code button
        // must come before that of the accept button.
        QCOMPARE(shown.texts(), toasts);
        // A bad number is stopped in the dialog: neither the request for a code nor the change
        // itself may go out.
        QCOMPARE(ZelSim::callCount(QLatin1String(kCodeCall)), 0);
        QCOMPARE(ZelSim::callCount(QLatin1String(kPhoneCall)), 0);
    }

    // The code never comes: the button stays usable, and the library's
    // refusal leaves the dialog open until the user closes it.
    void codeThatNeverComes()
    {
        m_session.logIn("amy");
        // Must be set before the dialog opens, so that the requests made in the script go
        // unanswered.
        ZelSim::setSilent(QLatin1String(kCodeCall));
        ModalScripts modals;
        bool usable = false;
        bool stayedOpen = false;
        modals.on<mainuiprofilemodifyphonedlg>([&](mainuiprofilemodifyphonedlg* dlg) {
            type(dlg->phoneEdit(), QStringLiteral("13911112222"));
            QTest::mouseClick(dlg->authCodeButton(), Qt::LeftButton);
            // The second press counts because the countdown starts with the library's answer and
            // not with the click. If the click started it, the button would be blocked and one
            // call would be recorded instead of two.
            QTest::mouseClick(dlg->authCodeButton(), Qt::LeftButton);
            ZelSim::settle();
            usable = dlg->authCodeButton()->isEnabled();
            type(dlg->authcodeEdit(), QStringLiteral("246810"));
            QTest::mouseClick(dlg->acceptButton(), Qt::LeftButton);
            ZelSim::settle();
            stayedOpen = dlg->isVisible();
            // Sends the title strip's signal directly instead of clicking its button, so the
            // dialog's own connection to it is what closes the window.
            emit dlg->macTitle()->myClickMacButton(0, nullptr);
            return ModalScripts::resultOnceClosed(dlg);
        });
        press(openCard()->modifyPhoneNumberButton());
        QCOMPARE(ZelSim::callCount(QLatin1String(kCodeCall)), 2);
        QVERIFY(usable);
        QVERIFY(stayedOpen);   // "验证码错误": no 2040
        // The refused change must leave the old number in the account.
        QCOMPARE(ZelSim::account("amy")->phone, std::string(kAmyPhone));
    }

    // The library's answers for a dialog that is not shown, or gone.
    void answersForHiddenOrClosedDialogs()
    {
        // Sends the success messages twice: first to dialogs that exist but were not shown, then
        // after both have been destroyed at the end of the inner block. The block is therefore
        // part of the test and must not be merged with the second round.
        m_session.logIn("amy");
        {
            MainUiProfileModifyPasswordDlg password;
            mainuiprofilemodifyphonedlg phone;
            for (const int msg : {int(WM_SEND_VERIFY_CODE_SUCCESS), int(WM_MODIFY_PASSWORD_SUCCESS),
                                  int(WM_MODIFY_PHONE_SUCCESS)})
                ZelSim::post(msg, 0, 0);
            QVERIFY(ZelSim::settle());
            QVERIFY(password.authCodeButton()->isEnabled());
            QVERIFY(phone.authCodeButton()->isEnabled());
            // A QDialog starts with result 0, so an unchanged value shows that the success message
            // did not accept a hidden dialog.
            QCOMPARE(password.result(), 0);
            QCOMPARE(phone.result(), 0);
        }
        // No editor exists any more, and the nickname message joins the list. The messages have to
        // pass through the program without effect, leaving the main window open.
        for (const int msg : {int(WM_SEND_VERIFY_CODE_SUCCESS), int(WM_MODIFY_PASSWORD_SUCCESS),
                              int(WM_MODIFY_PHONE_SUCCESS), int(WM_MODIFY_NICKNAME_SUCCESS)})
            ZelSim::post(msg, 1, 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(m_session.main()->isVisible());
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiProfileEditors)
#include "tst_mainuiprofileeditors.moc"
