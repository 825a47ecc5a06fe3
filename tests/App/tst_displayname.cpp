// The product has one display name, from one place (the meeting library's
// settings object): every window that names the product shows it, in its
// texts and its title, and none shows the program's file name instead.
#include "TestSupport.h"

#include "CGlobal.h"
#include "Dialog/MainUIInstallerPages.h"
#include "Dialog/mainui_privacyDlg.h"
#include "Login/appstartupdlg.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "MainUI/MainUISettingUpgradeWizardDlg.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"

#include <QLabel>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

// A window that names the product, and the texts it shows.
struct Naming {
    // Owned here so that the window lives as long as its texts are being checked.
    std::unique_ptr<QWidget> window;
    QStringList texts;
};

// Collects the title, then the labels and text edits at whatever depth below the window, since
// findChildren() searches recursively. Hidden children are included. A label gives its text with
// the markup in it, a text edit gives plain text.
QStringList shownTexts(QWidget* w)
{
    QStringList out{w->windowTitle()};
    for (QLabel* label : w->findChildren<QLabel*>())
        out << label->text();
    for (QTextEdit* edit : w->findChildren<QTextEdit*>())
        out << edit->toPlainText();
    return out;
}

template <typename W>
Naming make()
{
    auto w = std::make_unique<W>();
    // Read before the return statement: its initialisers run left to right, so after std::move(w)
    // there would be no window left to read.
    QStringList texts = shownTexts(w.get());
    return {std::move(w), texts};
}

// Checks the composed invitation alone, without the window's title and labels, so a name found
// there cannot stand in for one missing from the invitation.
Naming invitation()
{
    auto dlg = std::make_unique<MainUIMeetingShareDlg>();
    dlg->SetInvitation(QStringLiteral("小明"));
    dlg->SetMeetingNumber(QStringLiteral("100000001"));
    dlg->SetMeetingTheme(QStringLiteral("产品周会"));
    dlg->InitDlg();
    const QStringList texts{dlg->invitationText()};
    return {std::move(dlg), texts};
}

} // namespace

// Lets the test table store the function objects as a column. The macro has to stand outside the
// unnamed namespace, at global scope.
Q_DECLARE_METATYPE(std::function<Naming()>)

class TstDisplayName : public QObject {
    Q_OBJECT
private slots:
    // The name the product's own pages give it.
    void theNameIsTheProducts() { QCOMPARE(CGlobal::Instance().GetAppName(), QStringLiteral("Kestrove会议")); }

    void everyWindowShowsTheOneName_data()
    {
        QTest::addColumn<std::function<Naming()>>("open");
        // Wrapped explicitly because a cell must have exactly the column's type; a bare function
        // pointer would not match. The window is built when the row runs, not when the table is
        // filled.
        QTest::newRow("about") << std::function<Naming()>(make<MainUISettingAboutFrm>);
        QTest::newRow("about, new version") << std::function<Naming()>(make<MainUISettingAbout2Wgt>);
        QTest::newRow("quality monitor") << std::function<Naming()>(make<DlgQosMonitor>);
        QTest::newRow("privacy consent") << std::function<Naming()>(make<mainui_privacyDlg>);
        QTest::newRow("upgrade wizard") << std::function<Naming()>(make<MainUISettingUpgradeWizardDlg>);
        QTest::newRow("installer") << std::function<Naming()>(make<MainUISettingUpgradeDlg>);
        QTest::newRow("start page") << std::function<Naming()>(make<AppStartupDlg>);
        QTest::newRow("invitation") << std::function<Naming()>(invitation);
    }
    void everyWindowShowsTheOneName()
    {
        QFETCH(std::function<Naming()>, open);
        const Naming naming = open();
        const QString name = CGlobal::Instance().GetAppName();
        const QString texts = naming.texts.join(QLatin1Char('\n'));
        QVERIFY2(texts.contains(name), qPrintable(texts));
        // A window showing both names passes the check above and fails here.
        QVERIFY2(!texts.contains(QLatin1String("QZelMeeting")), qPrintable(texts));
    }
};

ZEL_TEST_MAIN(TstDisplayName)
#include "tst_displayname.moc"
