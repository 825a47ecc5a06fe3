// The invitation dialog: the two forms of the text, texts from outside
// escaped, only http and https links made targets, the password masked in
// the log, the one-time sizing and the plain-text copy.
#include "PlacedWhenShown.h"
#include "TestSupport.h"

#include "../App/MessageCapture.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "QGlobalDataSignals.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWindow>

namespace {
// Gives the tests one common starting point: the main-window form with each text set but the
// recurrence, so that line is absent unless a test sets it. Tests that need another value call the
// setter again afterwards, which replaces what is set here.
void fill(MainUIMeetingShareDlg& dlg)
{
    // The second argument selects the form: false for the main window, true for the meeting. Tests
    // of the meeting form call this again with true after filling, except frameSuitsTheText, which
    // styles once.
    dlg.SetStyleSheetFile(QStringLiteral(":/qss/mainuimeetingsharedlg2.qss"), false);
    dlg.SetInvitation(QStringLiteral("王主持"));
    dlg.SetMeetingUrl(QStringLiteral("https://m.example/j?meetingId=1&pwd=x"), QStringLiteral("#2B2F37"));
    dlg.SetMeetingNumber(QStringLiteral("123456789"));
    dlg.SetMeetingPassword(QStringLiteral("8899"));
    dlg.SetMeetingTheme(QStringLiteral("周会"));
    dlg.SetMeetingStartTime(QStringLiteral("2026-12-14 10:00"));
    dlg.SetMeetingEndTime(QStringLiteral("2026-12-14 11:00"));
}
} // namespace

// The dialogs are locals of the test functions, so neither the size fixed by InitDlg() nor a form
// chosen by one test reaches the next.
class TstMainUiShareDlg : public QObject {
    Q_OBJECT

private slots:
    void mainWindowForm()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        // The size checked at the end is the one InitDlg() gives a dialog without a recurrence, so
        // the call has to come after the texts are set.
        dlg.InitDlg();
        const QString text = dlg.invitationText();
        QVERIFY(text.contains(QStringLiteral("王主持邀请您参加")));
        QVERIFY(text.contains(QStringLiteral("会议主题：【周会】")));
        // Both times were set with their date, but the date is written once: "2026-12-14 10:00"
        // and "2026-12-14 11:00" become "2026-12-14 10:00-11:00".
        QVERIFY(text.contains(QStringLiteral("会议时间：2026-12-14 10:00-11:00")));
        // The nine digits are set without blanks and shown in groups of three.
        QVERIFY(text.contains(QStringLiteral("会议号：123 456 789")));
        QVERIFY(text.contains(QStringLiteral("入会密码：8899")));
        QVERIFY(!text.contains(QStringLiteral("重复周期")));
        QVERIFY(text.contains(QStringLiteral("color:#5998FF; text-decoration: none;")));
        QCOMPARE(dlg.size(), QSize(480, 368));

        // The text follows a setter without another InitDlg(). An empty password keeps its line
        // and reads 无, so the reader is told that none is needed.
        dlg.SetMeetingPassword(QString());
        QVERIFY(dlg.invitationText().contains(QStringLiteral("入会密码：无")));
        // An end time without a date is taken as it stands, giving "10:00-11:30".
        dlg.SetMeetingEndTime(QStringLiteral("11:30"));
        QVERIFY(dlg.invitationText().contains(QStringLiteral("10:00-11:30")));
    }

    void inMeetingFormHasNoTime()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        // Switching the form after filling is enough to change the text. Both times are still set
        // from fill(), so the missing time line comes from the form and not from missing data.
        dlg.SetStyleSheetFile(QStringLiteral(":/qss/mainuimeetingsharedlg-meeting.qss"), true);
        const QString text = dlg.invitationText();
        QVERIFY(!text.contains(QStringLiteral("会议时间")));
        QVERIFY(text.contains(QStringLiteral("<a style='color:#5998FF;'")));
    }

    // Each form draws its frame in a colour its text stands out on: the
    // main window's white, the meeting's the palette's pop-up colour under
    // its light text.
    void frameSuitsTheText_data()
    {
        QTest::addColumn<bool>("inMeeting");
        QTest::newRow("main window") << false;
        QTest::newRow("meeting") << true;
    }
    void frameSuitsTheText()
    {
        QFETCH(bool, inMeeting);
        // Styled once, as each caller does with its own dialog.
        MainUIMeetingShareDlg dlg;
        dlg.SetStyleSheetFile(inMeeting ? QStringLiteral(":/qss/mainuimeetingsharedlg-meeting.qss")
                                        : QStringLiteral(":/qss/mainuimeetingsharedlg2.qss"),
                              inMeeting);
        dlg.SetInvitation(QStringLiteral("王主持"));
        dlg.SetMeetingNumber(QStringLiteral("123456789"));
        dlg.show();
        // Found by its object name, so renaming the frame in the dialog breaks this test.
        auto* frame = dlg.findChild<QFrame*>(QStringLiteral("frmFrameShare"));
        // One pixel near the left edge stands for the whole ground; it has to stay clear of any
        // text or border if the layout changes.
        const QColor background = frame->grab().toImage().pixelColor(10, 200);
        const QColor expected(inMeeting ? GenerateResources::GetPopDlgBkColor() : QStringLiteral("#FFFFFF"));
        QCOMPARE(background.name(), expected.name());
        const QColor text(inMeeting ? GenerateResources::GetFontColorLight() : QStringLiteral("#2C3037"));
        // Lightness runs from 0 to 255. In the main-window form #2C3037 has about 49 against 255
        // for white, a gap of about 206. The text colour is named here, not read from the picture.
        QVERIFY(qAbs(text.lightness() - background.lightness()) > 80);
    }

    void recurrenceSizesOnce()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        // Set before InitDlg(), because the recurrence line counts in the size: 390 high instead
        // of 368, so 22 more.
        dlg.SetMeeingCycle(QStringLiteral("每周一"));
        dlg.InitDlg();
        QCOMPARE(dlg.size(), QSize(480, 390));
        QCOMPARE(dlg.findChild<QPushButton*>("pbCopyMeetingInfo")->pos(), QPoint(176, 334));
        QVERIFY(dlg.invitationText().contains(QStringLiteral("重复周期：每周一")));

        MainUIMeetingShareDlg later;
        fill(later);
        // This first call fixes the size at 368. The recurrence set afterwards and the second call
        // must leave it so, or a dialog would change its height on reuse.
        later.InitDlg();
        later.SetMeeingCycle(QStringLiteral("每天"));
        later.InitDlg();
        QCOMPARE(later.size(), QSize(480, 368));
    }

    void outsideTextsAreEscaped_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("inviter") << 0;
        QTest::newRow("subject") << 1;
        QTest::newRow("recurrence") << 2;
        QTest::newRow("password") << 3;
    }
    void outsideTextsAreEscaped()
    {
        QFETCH(int, field);
        // Holds a link, a tag with no closing part and a ready-made entity, so that angle brackets
        // and the ampersand are both put to the test.
        const QString hostile = QStringLiteral("<a href='file:///etc/passwd'>点我</a><img src=x>&amp;");
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        switch (field) {
        case 0: dlg.SetInvitation(hostile); break;
        case 1: dlg.SetMeetingTheme(hostile); break;
        case 2: dlg.SetMeeingCycle(hostile); break;
        default: dlg.SetMeetingPassword(hostile); break;
        }
        const QString text = dlg.invitationText();
        // The raw "'>" is part of the search: the address itself may stay as visible text, but the
        // bracket that would close the tag must have become an entity.
        QVERIFY(!text.contains(QStringLiteral("file:///etc/passwd'>")));
        QVERIFY(!text.contains(QStringLiteral("<img")));
        QVERIFY(text.contains(QStringLiteral("&lt;a href=")));
        // The "&amp;" of the input has its own ampersand escaped and becomes "&amp;amp;", so the
        // reader sees the characters as they were sent.
        QVERIFY(text.contains(QStringLiteral("&amp;amp;")));
    }

    void onlyWebLinksBecomeTargets_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("target");
        QTest::newRow("https") << "https://m.example/j?a=1&b=2" << true;
        QTest::newRow("http") << "http://m.example/j" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "lumoqzelmeeting://roomid=1" << false;
        QTest::newRow("blank and quote") << "https://m.example/' onclick='x" << false;
        QTest::newRow("quote in the path") << "https://m.example/a' onclick='x" << false;
        // Accepted as a link, unlike the two rows above with a blank. Its quotes must therefore be
        // encoded, or the first would end the href attribute.
        QTest::newRow("quote without blank") << "https://m.example/a'onclick='x" << true;
        QTest::newRow("no host") << "https:///path" << false;
    }
    void onlyWebLinksBecomeTargets()
    {
        QFETCH(QString, link);
        QFETCH(bool, target);
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        // Replaces the web link from fill(). That one is a valid target, so the rows expecting
        // none also show that the old link is gone.
        dlg.SetMeetingUrl(link, QStringLiteral("#2B2F37"));
        const QString text = dlg.invitationText();
        QCOMPARE(text.contains(QStringLiteral("href=")), target);
        // The check and the markup must agree, so that a link drawn as a target is also one that
        // passes as openable.
        QCOMPARE(MainUIMeetingShareDlg::isOpenableLink(link), target);
        QVERIFY(!text.contains(QStringLiteral("' onclick='")));
        QVERIFY(!text.contains(QStringLiteral("'onclick")));
        if (target) {
            // The target is the link itself, whatever quotes it holds.
            const int at = text.indexOf(QStringLiteral("href='")) + 6;
            // The 6 added above is the length of "href='", so this takes what lies up to the next
            // single quote. fromHtml() turns entities back into characters before the hosts are
            // compared.
            const QString href = text.mid(at, text.indexOf(QLatin1Char('\''), at) - at);
            QCOMPARE(QUrl(QTextDocumentFragment::fromHtml(href).toPlainText()).host(), QUrl(link).host());
        }
    }

    void passwordNeverLogged()
    {
        // Made before the dialog, since the setter writes its log line at the moment it is called.
        MessageCapture log;
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        dlg.SetMeetingPassword(QStringLiteral("s3cretPw"));
        dlg.show();
        // These two lines must be present first; with nothing logged, the search below would pass
        // without proving anything.
        QVERIFY(log.contains(QStringLiteral("[APP]SetMeetingPassword password:")));
        QVERIFY(log.contains(QStringLiteral("[APP]setShareContent m_IsInMeeting:")));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("s3cretPw")), qPrintable(line));
        QVERIFY(dlg.invitationText().contains(QStringLiteral("入会密码：s3cretPw")));
    }

    void copyIsPlainText()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        dlg.SetMeetingTheme(QStringLiteral("a<b>&c"));
        // The spy has to be connected before the click, which emits the signal directly.
        QSignalSpy copied(&dlg, &MainUIMeetingShareDlg::inviteMessageCopied);
        dlg.findChild<QPushButton*>("pbCopyMeetingInfo")->click();
        QCOMPARE(copied.count(), 1);
        const QString plain = QApplication::clipboard()->text();
        // The subject comes back with its own characters and not as entities, and the end of its
        // line survives as a line break.
        QVERIFY(plain.contains(QStringLiteral("会议主题：【a<b>&c】\n")));
        QVERIFY(plain.contains(QStringLiteral("https://m.example/j?meetingId=1&pwd=x")));
        QVERIFY(!plain.contains(QStringLiteral("<p")));
    }

    // Its only dot is read by name, in both forms: a screen reader tells it
    // from the other windows' dots and says what it does.
    void closeDotIsReadByName_data()
    {
        QTest::addColumn<bool>("inMeeting");
        QTest::newRow("main window") << false;
        QTest::newRow("meeting") << true;
    }
    void closeDotIsReadByName()
    {
        QFETCH(bool, inMeeting);
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        if (inMeeting)
            dlg.SetStyleSheetFile(QStringLiteral(":/qss/mainuimeetingsharedlg-meeting.qss"), true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg, TestWaits::kHangMs));
        QStringList names;
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(dlg.findChild<WidgetMacTitle*>());
        QVERIFY(strip);
        // Hidden children are passed over. The whole list is compared, so a second visible dot
        // would fail the test as much as a wrong name.
        for (int i = 0; i < strip->childCount(); ++i)
            if (!strip->child(i)->state().invisible)
                names << strip->child(i)->text(QAccessible::Name);
        QCOMPARE(names, QStringList{QStringLiteral("关闭")});
    }

    // Placed before its window is made, at every showing: the native
    // window starts where the dialog shows and is not moved while the
    // window manager takes it in (which openbox answered with the wrong
    // place for the whole showing).
    void placedBeforeItsWindowIsMade()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        dlg.InitDlg();
        PlacedWhenShown::check(&dlg);
    }

    void closeButtonHides()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        dlg.show();
        QVERIFY(dlg.isVisible());
        // Index 1 leaves the dialog open and index 0 hides it. The slot is called directly, so no
        // mouse position is involved.
        dlg.onClickMacBtn(1, nullptr);
        QVERIFY(dlg.isVisible());
        dlg.onClickMacBtn(0, nullptr);
        QVERIFY(!dlg.isVisible());
    }

    // While the whiteboard saves a picture, the shown dialog keeps itself out
    // of it and lets itself in again afterwards; a hidden one asks nothing.
    void whiteboardSaveKeepsTheShownDialogOut()
    {
        MainUIMeetingShareDlg dlg;
        fill(dlg);
        // Empties the record, so that the counts below start here. It is not emptied again: the
        // total of 2 further down also covers the signals sent while the dialog was hidden.
        ZelSim::clearJournal();
        emit QGlobalDataSignals::Instance().sigWBBtnPressSave(nullptr);
        emit QGlobalDataSignals::Instance().sigWBBtnPressSaveEnd();
        ZEL_COMPARE_CALLS("GetCGWndIDByQWidgetPtr", 0);

        dlg.show();
        emit QGlobalDataSignals::Instance().sigWBBtnPressSave(nullptr);
        emit QGlobalDataSignals::Instance().sigWBBtnPressSaveEnd();
        const QList<ZelSim::Call> calls = ZelSim::calls(QStringLiteral("GetCGWndIDByQWidgetPtr"));
        QCOMPARE(calls.size(), 2);
        // The second argument is true when the save begins and false when it ends. The order of
        // the calls matters, since the reverse would leave the dialog shut out.
        const QVariantList out{QStringLiteral("MainUIMeetingShareDlg2"), true, false};
        const QVariantList in{QStringLiteral("MainUIMeetingShareDlg2"), false, false};
        QCOMPARE(calls.at(0).args, out);
        QCOMPARE(calls.at(1).args, in);
    }
};

// The moc file is included after this because a class with Q_OBJECT defined in a source file needs
// its generated code in the same unit.
ZEL_TEST_MAIN(TstMainUiShareDlg)
#include "tst_mainuisharedlg.moc"
