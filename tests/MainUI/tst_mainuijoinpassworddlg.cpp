// The meeting-password prompt: digits only, the length the server's rule
// allows, an empty entry refused, the result and the password returned.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "MainUI/MainUIMeetingJoinPasswordDlg.h"

#include <QLineEdit>
#include <QPushButton>

// Types and clicks into a real password dialog whose fields and buttons are looked up by object
// name, so renaming one of them breaks these tests. The layout and length tests use the dialog
// without running it. The others run it through ModalRunner, whose answerer plays the user while
// the dialog is open and hands back the result. An answerer returns -2 when the dialog was not in
// the state expected, a value no test accepts.
class TstMainUiJoinPasswordDlg : public QObject {
    Q_OBJECT

private slots:
    // Both settings outlive a test. An answerer left behind would hold references to locals of a
    // finished test, and a rule left behind would change the length the next dialog allows.
    void cleanup()
    {
        ModalRunner::clearAnswerer();
        CGlobal::Instance().SetSignalSysCfgPwdLimit(QString());
    }

    // An empty rule acts like rule 1. In the last row the four digits stay below the limit of six,
    // so the result "1234" shows letters being skipped without blocking the digits typed after
    // them.
    void lengthFollowsTheRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty rule: four digits") << QString() << "12345" << "1234";
        QTest::newRow("rule 1: four digits") << "1" << "123456" << "1234";
        QTest::newRow("rule 2: six digits") << "2" << "1234567" << "123456";
        QTest::newRow("letters refused") << "2" << "12ab34" << "1234";
    }
    void lengthFollowsTheRule()
    {
        QFETCH(QString, rule);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The rule is global and has to be in place before the dialog is built. The text is then
        // typed key by key, so each character is judged as a user's would be.
        CGlobal::Instance().SetSignalSysCfgPwdLimit(rule);
        MainUIMeetingJoinPasswordDlg dlg;
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("lePassword"));
        QVERIFY(edit);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(edit->placeholderText(), QStringLiteral("请输入密码"));
        QTest::keyClicks(edit, typed);
        QCOMPARE(dlg.GetPwd(), kept);
    }

    void layoutOfTheButtonRow()
    {
        MainUIMeetingJoinPasswordDlg dlg;
        QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("pbCancel"))->pos(), QPoint(114, 166));
        QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("pbConfirm"))->pos(), QPoint(206, 166));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("入会密码"));
    }

    void emptyEntryKeepsThePromptOpen()
    {
        MainUIMeetingJoinPasswordDlg dlg;
        ToastProbe::clearToasts();
        int result = -1;
        ModalRunner::setAnswerer([&](QDialog* shown) {
            // Shown by hand because the answerer stands in for the user, and the simulated clicks
            // need a visible dialog.
            shown->show();
            auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("lePassword"));
            QTest::keyClicks(edit, QStringLiteral(" "));
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("pbConfirm")), Qt::LeftButton);
            // Noted before the second attempt: a lone space must count as empty and leave the
            // dialog open. Had it closed, -2 would be returned and the comparison with 1 would
            // fail.
            const bool open = shown->isVisible();
            QTest::keyClicks(edit, QStringLiteral("7"));
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("pbConfirm")), Qt::LeftButton);
            return open ? shown->result() : -2;
        });
        result = ModalRunner::exec(&dlg);
        QCOMPARE(result, 1);
        // The space from the first attempt is not part of the password. A single digit is
        // accepted, so the rule sets only the greatest length, not a least one.
        QCOMPARE(dlg.GetPwd(), QStringLiteral("7"));
        QVERIFY(ToastProbe::toastShows(QStringLiteral("请输入会议密码")));
    }

    void cancelAndCloseGiveZero_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << "pbCancel";
        QTest::newRow("close") << "closeButton";
    }
    void cancelAndCloseGiveZero()
    {
        QFETCH(QString, button);
        MainUIMeetingJoinPasswordDlg dlg;
        ModalRunner::setAnswerer([&](QDialog* shown) {
            shown->show();
            // A usable password is typed first, so a result of 0 comes from the button pressed and
            // not from an empty field.
            QTest::keyClicks(shown->findChild<QLineEdit*>(QStringLiteral("lePassword")), QStringLiteral("1234"));
            QTest::mouseClick(shown->findChild<QPushButton*>(button), Qt::LeftButton);
            return shown->isVisible() ? -2 : shown->result();
        });
        QCOMPARE(ModalRunner::exec(&dlg), 0);
    }
};

ZEL_TEST_MAIN(TstMainUiJoinPasswordDlg)
#include "tst_mainuijoinpassworddlg.moc"
