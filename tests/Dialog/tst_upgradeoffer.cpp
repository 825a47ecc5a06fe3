// The upgrade offers: what they show of the service's offer, what each
// button answers, what they record, and notes that are long or markup.
#include "KitTestSupport.h"

#include "CGlobal.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/UpgradeOfferText.h"
#include "Dialog/mainui_ForocedUpgradeDlg.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

namespace {

// The settings file that stored() reads back, so the tests check what reached the file and not
// what the dialog remembers.
const QString kVersionFile = QStringLiteral("/user_data/sys_ver.ini");

// Finds a button by object name anywhere below the dialog. "closeDot" is not an object name but a
// word of this test for the button inside the title strip, so it needs a dialog that has a
// WidgetMacTitle. An unknown name gives null, which press() reports as -3.
QPushButton* button(QDialog* dialog, const QString& name)
{
    if (name == QLatin1String("closeDot"))
        return dialog->findChild<WidgetMacTitle*>()->findChild<QPushButton*>(QStringLiteral("pushButton_close"));
    return dialog->findChild<QPushButton*>(name);
}

QString label(QDialog* dialog, const char* name)
{
    const QLabel* l = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none>");
}

// The default passed is an empty string, so a key that was never written reads as empty; the tests
// compare with QString() to say that nothing was recorded.
QString stored(const char* key)
{
    QString value;
    CGlobal::Instance().GetSettingStr(value, kVersionFile, QString::fromLatin1(key), QString());
    return value;
}

// Shows the dialog as a user meets it, presses the button, and gives the
// result it ended with (-1: still open).
int press(QDialog* dialog, const QString& name, int waitMs = 0)
{
    // The spy is set up before the dialog opens, because a click can end the dialog within
    // mouseClick and an earlier signal would be lost.
    QSignalSpy finished(dialog, &QDialog::finished);
    // open() returns at once, where exec() would block here and the button could never be pressed.
    dialog->open();
    if (!QTest::qWaitForWindowExposed(dialog, TestWaits::kHangMs))
        return -2;
    if (name == QLatin1String("windowClose")) {
        // As the window manager closes a window: through reject.
        dialog->close();
    } else {
        QPushButton* b = button(dialog, name);
        // isVisible() holds only for a widget that is really on screen, so this check has to
        // follow the wait for exposure. A hidden button counts as missing, as a user could not
        // press it.
        if (!b || !b->isVisible())
            return -3;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // wait() looks for a further signal, so it is skipped when the dialog has already finished;
    // otherwise it would run to its time limit. With waitMs 0 a dialog that closes later gives -1.
    if (waitMs && finished.isEmpty() && !finished.wait(waitMs))
        return -1;
    return finished.isEmpty() ? -1 : finished.first().value(0).toInt();
}

} // namespace

// Each test sets the simulated service's offer, then builds the dialog, then presses a control
// through press() and looks at the result code, the version file and the journal of calls. The
// offer has to be set before the dialog is built, as the texts are compared straight after
// construction.
class TstUpgradeOffer : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every data row, not once per test function, so each row starts with
    // its own user data and the 9.1.0 offer.
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setUpgradeOffer("9.1.0", "1. 更快\n2. 更稳", 1);
    }
    void cleanup() { m_data.reset(); }

    void offerTexts_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("remind");
        QTest::addColumn<QString>("upgrade");
        QTest::newRow("offer") << false << QStringLiteral("检测到有新版本") << QStringLiteral("以后提醒我")
                               << QStringLiteral("升级版本");
        QTest::newRow("downloaded") << true << QStringLiteral("9.1.0版本下载完成") << QStringLiteral("下次安装")
                                    << QStringLiteral("立即安装");
    }
    void offerTexts()
    {
        QFETCH(bool, downloaded);
        QFETCH(QString, check);
        QFETCH(QString, remind);
        QFETCH(QString, upgrade);
        // The second argument selects the "already up to date" page, the third the wording for a
        // finished download.
        mainui_NonForcedUpgradeDlg dlg(nullptr, false, downloaded);
        QCOMPARE(label(&dlg, "label_check"), check);
        QCOMPARE(button(&dlg, QStringLiteral("remindButton"))->text(), remind);
        QCOMPARE(button(&dlg, QStringLiteral("upgradeButton"))->text(), upgrade);
        // The running version is asked for, not written into the test, so the expected text holds
        // for any build.
        const QString running = QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName());
        QCOMPARE(label(&dlg, "label_scroll"), QStringLiteral("版本号：%1 -> 9.1.0\n更新内容：\n1. 更快\n2. 更稳").arg(running));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("版本更新"));

        // Both dialogs must show the same text; the optional one's was compared with the literal
        // above, so this checks the forced one against it too.
        mainui_ForocedUpgradeDlg forced;
        QCOMPARE(label(&forced, "labelContent"), label(&dlg, "label_scroll"));
    }

    void latestPageShowsNoOffer()
    {
        mainui_NonForcedUpgradeDlg dlg(nullptr, true, false);
        // Children of a dialog that is not shown are never visible, so without this the two checks
        // for hidden controls would pass whatever the page does.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        QCOMPARE(label(&dlg, "label_check"), QStringLiteral("已是最新版本"));
        QVERIFY(!dlg.findChild<QScrollArea*>()->isVisible());
        QVERIFY(!button(&dlg, QStringLiteral("upgradeButton"))->isVisible());
        QCOMPARE(press(&dlg, QStringLiteral("quitButton")), int(mainui_NonForcedUpgradeDlg::Acknowledged));
        QCOMPARE(stored("update/ignore_install_time"), QString());
    }

    // The service's notes are text: markup is shown as typed, a "%1" stays.
    void notesAreShownAsPlainText_data()
    {
        QTest::addColumn<QByteArray>("notes");
        QTest::newRow("markup") << QByteArray("<b>粗体</b><img src=\"file:///etc/passwd\"><a href='x'>链接</a>");
        // Were the notes put into the text before a later arg() call, that call would replace the
        // %1 inside them.
        QTest::newRow("placeholders") << QByteArray("修复 %1 与 %2 的问题");
        QTest::newRow("empty") << QByteArray();
    }
    void notesAreShownAsPlainText()
    {
        QFETCH(QByteArray, notes);
        ZelSim::setUpgradeOffer("9.1.0", notes.toStdString(), 2);
        mainui_NonForcedUpgradeDlg optional(nullptr, false, false);
        mainui_ForocedUpgradeDlg forced;
        for (QLabel* l : {optional.findChild<QLabel*>(QStringLiteral("label_scroll")),
                          forced.findChild<QLabel*>(QStringLiteral("labelContent"))}) {
            QCOMPARE(l->textFormat(), Qt::PlainText);
            // Only the end is compared, because the version line before it depends on the running
            // build.
            QVERIFY(l->text().endsWith(QStringLiteral("更新内容：\n") + QString::fromUtf8(notes)));
        }
    }

    // Long notes scroll up and down, never sideways; huge ones are cut.
    void longNotesScroll()
    {
        QString notes;
        for (int i = 0; i < 60; ++i)
            notes += QStringLiteral("第%1条：修复了一些问题，并改进了会议的稳定性和流畅度。\n").arg(i);
        ZelSim::setUpgradeOffer("9.1.0", notes.toStdString(), 1);
        mainui_NonForcedUpgradeDlg dlg(nullptr, false, false);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        auto* area = dlg.findChild<QScrollArea*>();
        auto* text = dlg.findChild<QLabel*>(QStringLiteral("label_scroll"));
        // The scrolled widget must follow the wrapped height of the label plus 16 pixels; a
        // smaller one would cut the last lines off.
        QCOMPARE(area->widget()->height(), text->height() + 16);
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());

        // 2 MiB of one-byte characters is 2097152 characters. The allowance of 100 above the limit
        // leaves room for the version line and the heading.
        ZelSim::setUpgradeOffer("9.1.0", std::string(2 * 1024 * 1024, 'x'), 1);
        mainui_ForocedUpgradeDlg huge;
        const QString shown = huge.findChild<QLabel*>(QStringLiteral("labelContent"))->text();
        QVERIFY(shown.size() < UpgradeOfferText::kMaxNotesChars + 100);
    }

    // Only the exact answer "2" sends the upgrade to the store.
    void upgradeButton_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("optionalResult");
        // The expected number of calls that open the store, 0 or 1, for each of the two dialogs.
        QTest::addColumn<int>("store");
        QTest::newRow("package") << QByteArray() << 1 << 0;
        QTest::newRow("store") << QByteArray("2") << 100 << 1;
        QTest::newRow("begins with 2") << QByteArray("22") << 1 << 0;
        QTest::newRow("other") << QByteArray("1") << 1 << 0;
    }
    void upgradeButton()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, optionalResult);
        QFETCH(int, store);
        ZelSim::setUpgradeType(type.toStdString());
        {
            mainui_NonForcedUpgradeDlg dlg(nullptr, false, false);
            QCOMPARE(press(&dlg, QStringLiteral("upgradeButton")), optionalResult);
        }
        ZEL_COMPARE_CALLS("PlatformOperateMac::OpenAppStore", store);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetMacUpgradeType", 1);
        // The forced dialog's calls are counted from zero; with the earlier ones still in the
        // journal the "store" row would find two.
        ZelSim::clearJournal();

        mainui_ForocedUpgradeDlg forced;
        QElapsedTimer clock;
        clock.start();
        // The store's page opens while the offer stays a second, then it closes.
        const int result = press(&forced, QStringLiteral("pushButton"), 5000);
        // The forced dialog ends with 0 after opening the store, where the optional one ends with
        // 100; for a package both end with 1.
        QCOMPARE(result, store ? 0 : 1);
        if (store)
            QVERIFY(clock.elapsed() >= 1000);
        ZEL_COMPARE_CALLS("PlatformOperateMac::OpenAppStore", store);
    }

    // Later and the title strip's close remember today; the skip button of
    // old stores the version; nothing is stored on a fresh installation.
    void answersRecordedInTheVersionFile_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("laterDate");
        QTest::newRow("remind later") << QStringLiteral("remindButton") << 3 << true;
        QTest::newRow("title strip close") << QStringLiteral("closeDot") << 0 << true;
        QTest::newRow("window system's close") << QStringLiteral("windowClose") << 0 << true;
        QTest::newRow("upgrade") << QStringLiteral("upgradeButton") << 1 << false;
    }
    void answersRecordedInTheVersionFile()
    {
        QFETCH(QString, control);
        QFETCH(int, result);
        QFETCH(bool, laterDate);
        // Shows that no skipped version is stored beforehand, so the same check at the end speaks
        // for the pressed control.
        QCOMPARE(mainui_NonForcedUpgradeDlg::GetSkipVersion(), QString());
        mainui_NonForcedUpgradeDlg dlg(nullptr, false, false);
        QCOMPARE(press(&dlg, control), result);
        QCOMPARE(stored("update/ignore_install_time"),
                 laterDate ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : QString());
        QCOMPARE(mainui_NonForcedUpgradeDlg::GetSkipVersion(), QString());
    }

    void skippingStoresTheOfferedVersion()
    {
        mainui_NonForcedUpgradeDlg dlg(nullptr, false, false);
        QSignalSpy finished(&dlg, &QDialog::finished);
        dlg.open();
        dlg.on_clickIgnore();   // no control of the form leads here
        // value(0) gives an empty entry instead of reading past the end when no signal came, so a
        // dialog that stayed open is compared as 0.
        QCOMPARE(finished.value(0).value(0).toInt(), int(mainui_NonForcedUpgradeDlg::Ignore));
        QCOMPARE(mainui_NonForcedUpgradeDlg::GetSkipVersion(), QStringLiteral("9.1.0"));
    }

    void forcedCloseEndsWithZero()
    {
        mainui_ForocedUpgradeDlg dlg;
        // Opening the store also ends this dialog with 0, so the count of store calls below is
        // what tells the two apart.
        QCOMPARE(press(&dlg, QStringLiteral("closeDot")), 0);
        ZEL_COMPARE_CALLS("PlatformOperateMac::OpenAppStore", 0);
    }

    void optionalCentresOnItsParent()
    {
        QWidget parent;
        parent.setGeometry(100, 80, 800, 600);
        mainui_NonForcedUpgradeDlg dlg(&parent, false, false);
        // The position is right before the dialog is shown, so it is set during construction. It
        // is in screen coordinates, as a dialog is a window of its own even with a parent; hence
        // the parent's 100 and 80 are added.
        QCOMPARE(dlg.pos(), QPoint(100 + (800 - dlg.width()) / 2, 80 + (600 - dlg.height()) / 2));
    }

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

ZEL_KIT_TEST_MAIN(TstUpgradeOffer)
#include "tst_upgradeoffer.moc"
