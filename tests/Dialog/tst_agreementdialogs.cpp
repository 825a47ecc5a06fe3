// The first-start consent and the spare agreement and installer dialogs:
// their answers, texts and options.
#include "KitTestSupport.h"

#include "CGlobal.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/MainUIAgreementReaders.h"
#include "Dialog/MainUIInstallerPages.h"
#include "Dialog/mainui_privacyDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextEdit>

#include <memory>

namespace {

// Checks the consent dialog, the two document readers and the installer pages by operating them as
// a user would. button finds a control by object name, and press opens a dialog, clicks that
// control and hands back the result the dialog finished with. The answer tests are tables of
// control and expected result built on press; the others read texts, sizes and visibility
// directly. Each test row gets user data of its own.
QPushButton* button(QDialog* dialog, const QString& name)
{
    // "closeDot" is a name of these tests only. It stands for the close button inside the title
    // strip, which is looked up within the strip.
    if (name == QLatin1String("closeDot"))
        return dialog->findChild<WidgetMacTitle*>()->findChild<QPushButton*>(QStringLiteral("pushButton_close"));
    return dialog->findChild<QPushButton*>(name);
}

// The result the dialog ended with after the user pressed the button (-1: open).
int press(QDialog* dialog, const QString& name)
{
    // Made before the dialog opens, so that no finish can be missed.
    QSignalSpy finished(dialog, &QDialog::finished);
    // open() returns at once, unlike exec(), so the click can be sent from here without a timer.
    dialog->open();
    if (!QTest::qWaitForWindowExposed(dialog, TestWaits::kHangMs))
        return -2;
    // The negative values keep a test that could not press apart from a real answer of 0 or 1: -2
    // means the window never appeared, -3 that the button is missing or not visible.
    QPushButton* b = button(dialog, name);
    if (!b || !b->isVisible())
        return -3;
    QTest::mouseClick(b, Qt::LeftButton);
    // The click is delivered synchronously, so a dialog that ends on it has already emitted
    // finished.
    return finished.isEmpty() ? -1 : finished.first().value(0).toInt();
}

} // namespace

class TstAgreementDialogs : public QObject {
    Q_OBJECT

private slots:
    // Made anew for every row, so nothing a dialog stores reaches the next one.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void consentAnswers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("result");
        // 1 and 0 are QDialog's Accepted and Rejected. Closing through the title strip must count
        // as a refusal, never as consent.
        QTest::newRow("agree") << QStringLiteral("pushButtonAgree") << 1;
        QTest::newRow("disagree") << QStringLiteral("pushButtonNotAgree") << 0;
        QTest::newRow("title strip close") << QStringLiteral("closeDot") << 0;
    }
    void consentAnswers()
    {
        QFETCH(QString, control);
        QFETCH(int, result);
        mainui_privacyDlg dlg;
        QCOMPARE(press(&dlg, control), result);
        // The control exists but stays out of sight; press would return -3 for it.
        QVERIFY(!button(&dlg, QStringLiteral("closeButton"))->isVisible());
        // The program's only window at the first start: kept above nothing.
        QVERIFY(!(dlg.windowFlags() & Qt::WindowStaysOnTopHint));
    }

    // "同意" looks like the default, so Return agrees, wherever the focus starts.
    void consentReturnAgrees()
    {
        mainui_privacyDlg dlg;
        QSignalSpy finished(&dlg, &QDialog::finished);
        dlg.open();
        // Key presses depend on the active window and its focus, so being exposed is not enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&dlg, TestWaits::kHangMs));
        QVERIFY(dlg.agreeButton()->isDefault());
        QVERIFY(!dlg.disagreeButton()->isDefault());
        // There may be no focus widget at all; the key then goes to the dialog itself, which hands
        // Return to its default button.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&dlg), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, TestWaits::kHangMs);
        QCOMPARE(finished.first().value(0).toInt(), 1);
    }

    // Both documents are linked; the text cannot be edited.
    void consentText()
    {
        mainui_privacyDlg dlg;
        auto* text = dlg.findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
        QVERIFY(text->isReadOnly());
        QVERIFY(text->openExternalLinks());
        const QString html = text->toHtml();
        QVERIFY(html.contains(QStringLiteral("#263")));
        QVERIFY(html.contains(QStringLiteral("#199")));
        QVERIFY(text->toPlainText().contains(QStringLiteral("《服务协议》和《隐私政策》了解详细信息")));
    }

    void consentIndent_data()
    {
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<int>("blanks");
        // Only the part after the last dot counts, and it must be a number above 22000 to give the
        // narrow indent. For "6.1.22001" that part is 22001, which gives 2 blanks. 22000 itself is
        // not above the limit, and "0-13-amd64" is not a number, so both keep 7.
        QTest::newRow("21.6.0") << QStringLiteral("21.6.0") << 7;
        QTest::newRow("last part above 22000") << QStringLiteral("6.1.22001") << 2;
        QTest::newRow("22000 itself") << QStringLiteral("1.22000") << 7;
        QTest::newRow("not a number") << QStringLiteral("6.1.0-13-amd64") << 7;
        QTest::newRow("empty") << QString() << 7;
    }
    void consentIndent()
    {
        QFETCH(QString, kernel);
        QFETCH(int, blanks);
        // The indent is made of HTML entities, so the entities are counted and not the characters
        // of the string.
        QCOMPARE(mainui_privacyDlg::indentFor(kernel).count(QStringLiteral("&nbsp;")), blanks);
    }

    void privacyReaderDocument_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << QStringLiteral("English") << QStringLiteral("Privacy Policy");
        QTest::newRow("Chinese") << QStringLiteral("Chinese") << QStringLiteral("隐私政策");
        // An empty language falls back to the Chinese document.
        QTest::newRow("none") << QString() << QStringLiteral("隐私政策");
    }
    void privacyReaderDocument()
    {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        // This store is addressed by its names and not through m_data, which is why the test puts
        // the old value back by itself.
        QSettings store(QStringLiteral("Norvane"), QStringLiteral("KesTrove"));
        const QVariant before = store.value(QStringLiteral("language"));
        store.setValue(QStringLiteral("language"), language);
        store.sync();
        // The language has to be stored before this line, because the text is read straight after
        // construction and nothing reloads it.
        MainUIPrivacyPolicyDlg dlg(nullptr, false);
        const QString shown = dlg.findChild<QTextEdit*>(QStringLiteral("teContent"))->toPlainText();
        // Put back before the check below, since a failing QVERIFY2 returns from the function at
        // once. An invalid value means the key did not exist, so it is removed rather than left
        // behind empty.
        if (before.isValid())
            store.setValue(QStringLiteral("language"), before);
        else
            store.remove(QStringLiteral("language"));
        QVERIFY2(shown.startsWith(heading), qPrintable(shown.left(40)));
    }

    void readerAnswers_data()
    {
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("result");
        QTest::newRow("privacy agree") << true << QStringLiteral("pbAgree") << 1;
        QTest::newRow("privacy disagree") << true << QStringLiteral("pbNotAgree") << 0;
        QTest::newRow("agreement agree") << false << QStringLiteral("pbAgree") << 1;
        QTest::newRow("agreement close") << false << QStringLiteral("closeDot") << 0;
    }
    void readerAnswers()
    {
        QFETCH(bool, privacy);
        QFETCH(QString, control);
        QFETCH(int, result);
        // The two readers are different types, so one branch is cast to QDialog to give the
        // conditional a common type. The second argument true asks for the agree buttons.
        std::unique_ptr<QDialog> dlg(privacy ? static_cast<QDialog*>(new MainUIPrivacyPolicyDlg(nullptr, true))
                                             : new MainUIServiceAgreementDlg(nullptr, true));
        QCOMPARE(press(dlg.get(), control), result);
        QVERIFY(!dlg->isVisible());
    }

    void readerWithoutAgreeButtons()
    {
        MainUIServiceAgreementDlg dlg(nullptr, false);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        // The row is still created with false, only not shown, so the lookup finds it.
        QVERIFY(!dlg.findChild<QWidget*>(QStringLiteral("wgtAgreeButtons"))->isVisible());
        QVERIFY(dlg.findChild<QTextEdit*>(QStringLiteral("teContent"))->toPlainText().startsWith(QStringLiteral("服务协议")));
    }

    // "More options" opens the folder row below and closes it again.
    void installerOptionsFold()
    {
        MainUISettingUpgradeDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        auto* options = dlg.findChild<QFrame*>(QStringLiteral("frmOptions"));
        auto* more = dlg.findChild<QCheckBox*>(QStringLiteral("ckbOptions"));
        // Folded the page is 330 high. Opening the options adds 80, which gives 410, and closing
        // them has to give exactly these 80 back.
        QCOMPARE(dlg.size(), QSize(460, 330));
        QVERIFY(!options->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(dlg.size(), QSize(460, 410));
        QVERIFY(options->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(dlg.size(), QSize(460, 330));
        QVERIFY(!options->isVisible());
    }

    void installCompleteCloses()
    {
        MainUISettingUpgradeCompletedDlg dlg;
        QSignalSpy finished(&dlg, &QDialog::finished);
        // -1 says that the click was delivered and the dialog is still open. That leaves it
        // visible for the close click that follows.
        QCOMPARE(press(&dlg, QStringLiteral("pbStartToUse")), -1);   // only says so
        QTest::mouseClick(button(&dlg, QStringLiteral("pbClose_mac")), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }

private:
    // Held only for the length of one row; cleanup releases it after the dialogs of that row are
    // gone.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

ZEL_KIT_TEST_MAIN(TstAgreementDialogs)
#include "tst_agreementdialogs.moc"
