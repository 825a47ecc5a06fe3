// The settings' feedback page reached from the main window: the problem
// categories of the library's feedback issues as cells to tick, the text
// box, and "提交", which reports both and has the logs zipped and uploaded
// under the archive name the service gave; a refused report keeps the input.
#include "SettingsWindowFixture.h"
#include "ToastProbe.h"
#include "WindowChecks.h"

#include "MainUI/MainUISettingFeedbackWgt.h"
#include "MainUI/MainUiSettingFeedbackList.h"
#include "QGlobalDataSignals.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTextEdit>

namespace {
// Seven categories sit under type 0 and one under type 1, so a cell count of 7 also proves that
// the type 1 entry is left out. The seventh name has ten characters, one more than a cell shows,
// and comes out as its first nine and "..".
const char* kIssues = R"([{"type":0,"list":["声音卡顿","画面模糊","没有声音","共享看不清","回声","杂音","一二三四五六七八九十"]},
                          {"type":1,"name":"音视频","list":["别的"]}])";

// Names run from c0 to c(n-1): for n = 2 the result is [{"type":0,"list":["c0","c1"]}]. They are
// quoted without escaping, which holds only because they consist of a letter and digits.
QString manyCategories(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("\"c%1\"").arg(i);
    return QStringLiteral(R"([{"type":0,"list":[%1]}])").arg(names.join(QLatin1Char(',')));
}
} // namespace

class TstMainUiSettingFeedback : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<SettingsWindowFixture> m_window;

    // Gives null when the settings do not open or the chosen page is of another class, so each
    // test checks the pointer before using it.
    MainUISettingFeedbackWgt* openPage()
    {
        if (!m_window->open())
            return nullptr;
        return qobject_cast<MainUISettingFeedbackWgt*>(m_window->choose(MainUISettingWgt::NavFeedback));
    }
    // A cell ticked as the user does; false when it is not on screen.
    static bool tick(MainUiSettingFeedbackList* list, int i)
    {
        // grab() paints the list at once, so the rectangle is asked for after a paint and not
        // whenever the event loop gets to one.
        list->grab();
        const QRect cell = list->itemRect(i);
        // A cell scrolled out of the list would let the click land outside the widget; false is
        // returned before any click is sent.
        if (cell.isNull() || !list->rect().contains(cell.center()))
            return false;
        // Success means that the state flipped. Calling this on a ticked cell therefore unticks it
        // and still returns true.
        const bool before = list->itemChecked(i);
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, cell.center());
        return list->itemChecked(i) != before;
    }
    // A QTextEdit takes its mouse events through the viewport, so the click goes there. It must
    // come first, because the typing goes to whatever widget holds the keyboard focus.
    static void type(QTextEdit* edit, const QString& text)
    {
        QTest::mouseClick(edit->viewport(), Qt::LeftButton);
        TestSupport::typeIntoKeyboardFocus(text);
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        // What the application manager hands the library from the configuration.
        CZelSignalHelper::GetInstance()->SetFeedConfig(kIssues);
        m_window = std::make_unique<SettingsWindowFixture>();
        // Cleared last, so that call counts in the tests leave out whatever building the window
        // has journalled.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The window goes first, while the simulated library and the user data it may still use
        // are in place; the user data made first in init() goes last.
        m_window.reset();
        ToastProbe::clearToasts();
        ZelSim::reset();
        m_data.reset();
    }

    void categoriesBecomeCells()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        MainUiSettingFeedbackList* list = page->feedbackList();
        QCOMPARE(list->itemCount(), 7);
        QCOMPARE(list->itemText(0), QStringLiteral("声音卡顿"));
        QCOMPARE(list->itemText(6), QStringLiteral("一二三四五六七八九.."));
        // Three rows: 3 x 46 - 12 + 1; the handle would be longer than the list.
        QCOMPARE(list->contentHeight(), 127);
        // With 127 px of content in 181 px there is nothing to scroll. The handle length agrees
        // with 181 x 181 / 127 = 257, rounded down, which exceeds the list, and so no handle
        // rectangle is given below.
        QCOMPARE(list->height(), 181);
        QCOMPARE(list->handleLength(), 257);
        list->grab();
        QVERIFY(list->handleRect().isNull());
        // Centred: three cells and their gaps.
        QCOMPARE(list->x(), (page->width() - 492) / 2);
        QCOMPARE(page->textEdit()->x(), list->x());
    }

    // The cells' texts are as large as the 14 px texts of the dialogs, not
    // a size in points that a 96 dpi desktop draws larger.
    void cellsSpeakInTheDialogsSize()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        MainUiSettingFeedbackList* list = page->feedbackList();
        const QImage image = list->grab().toImage();
        const QRect cell = list->itemRect(0);
        QVERIFY(!cell.isNull());
        // Taking 3 px off each side keeps what is drawn along the cell's edge out of the measured
        // text bounds.
        const WindowChecks::Ink ink = WindowChecks::inkIn(image, cell.adjusted(3, 3, -3, -3), 60);
        // Without any ink the bounds would be empty and the height check below would pass for a
        // blank cell.
        QVERIFY(ink.pixels > 0);
        QFont dialogs = list->font();
        dialogs.setPixelSize(14);
        // The expected height is measured from the same string in the same font family, with 2 px
        // allowed for rendering. A size of 14 points at 96 dpi would be 14 x 96 / 72, nearly 19
        // px.
        const int expected = QFontMetrics(dialogs).tightBoundingRect(list->itemText(0)).height();
        QVERIFY2(ink.bounds.height() <= expected + 2,
                 qPrintable(QStringLiteral("text %1 px high, a 14 px font's %2").arg(ink.bounds.height()).arg(expected)));
    }

    void anAcceptedReportUploadsTheLogsAndClearsTheForm()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        MainUiSettingFeedbackList* list = page->feedbackList();
        QVERIFY(tick(list, 0));
        QVERIFY(tick(list, 2));
        type(page->textEdit(), QStringLiteral("no sound"));
        ZelSim::setReportArchiveName("feedback_1.zip");
        // Both recorders must exist before the click: the report is handled within it, and the
        // checks below do not wait.
        ToastProbe::ShownToasts shown;
        QSignalSpy upload(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        QTest::mouseClick(page->commitButton(), Qt::LeftButton);

        // Ticked cells 0 and 2 are joined by a semicolon in list order, without the unticked cell
        // 1 between them.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelLogReportHelper::ReportBad")).args,
                 (QVariantList{QStringLiteral("声音卡顿;没有声音"), QStringLiteral("no sound"), false}));
        QVERIFY(shown.texts().contains(QStringLiteral("提交成功")));
        QCOMPARE(upload.count(), 1);
        QCOMPARE(upload.first().value(0).toString(), QStringLiteral("feedback_1.zip"));
        QCOMPARE(upload.first().value(1).toBool(), false);
        QVERIFY(list->getCheckFeedbackText().isEmpty());
        QVERIFY(page->textEdit()->toPlainText().isEmpty());
    }

    void aRefusedReportKeepsTheInputForAnotherTry()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        MainUiSettingFeedbackList* list = page->feedbackList();
        QVERIFY(tick(list, 1));
        type(page->textEdit(), QStringLiteral("blurred"));
        // The set result stays in force until it is changed, which is why the retry below sets it
        // back to 0 first.
        ZelSim::setResult(QStringLiteral("CZelLogReportHelper::ReportBad"), 1);
        ToastProbe::ShownToasts shown;
        QSignalSpy upload(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        QTest::mouseClick(page->commitButton(), Qt::LeftButton);
        QVERIFY(shown.texts().contains(QStringLiteral("提交失败")));
        QCOMPARE(upload.count(), 0);
        QCOMPARE(list->getCheckFeedbackText(), QStringLiteral("画面模糊"));
        QCOMPARE(page->textEdit()->toPlainText(), QStringLiteral("blurred"));

        // The retry goes out with the same input.
        ZelSim::setResult(QStringLiteral("CZelLogReportHelper::ReportBad"), 0);
        QTest::mouseClick(page->commitButton(), Qt::LeftButton);
        // Two calls show that the refused report had reached the library as well, and was not
        // stopped on the page.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelLogReportHelper::ReportBad")), 2);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelLogReportHelper::ReportBad")).args.value(0).toString(),
                 QStringLiteral("画面模糊"));
        // The spy has been counting since before the refused try, so 1 means that only the
        // accepted report started an upload.
        QCOMPARE(upload.count(), 1);
    }

    void nothingChosenAsksForAProblem()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        ToastProbe::ShownToasts shown;
        QTest::mouseClick(page->commitButton(), Qt::LeftButton);
        QVERIFY(shown.texts().contains(QStringLiteral("请选择或输入遇到的问题")));
        // With neither a tick nor a text the page stops before the library is asked.
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelLogReportHelper::ReportBad")), 0);
        // Blanks are a text.
        type(page->textEdit(), QStringLiteral("  "));
        QTest::mouseClick(page->commitButton(), Qt::LeftButton);
        // The two blanks arrive untrimmed and count as input even though no category is ticked, so
        // the first argument is empty.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelLogReportHelper::ReportBad")).args,
                 (QVariantList{QString(), QStringLiteral("  "), false}));
    }

    void theTextStopsAt200Characters()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        type(page->textEdit(), QString(205, QLatin1Char('x')));
        // 205 characters are typed and 200 stay. As they are all the same letter, the check covers
        // the length and not which five were dropped.
        QCOMPARE(page->textEdit()->toPlainText().size(), 200);
        QVERIFY(page->textEdit()->styleSheet().contains(QLatin1String("color:#2B2F37;")));
    }

    void enteringThePageAgainDropsTheTicks()
    {
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        MainUiSettingFeedbackList* list = page->feedbackList();
        // The list pointer is used again after the page changes below, so this test relies on the
        // page and its list being kept and not rebuilt.
        QVERIFY(tick(list, 3));
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavFeedback);
        QVERIFY(list->getCheckFeedbackText().isEmpty());
        QCOMPARE(list->itemCount(), 7);

        // Issues that cannot be read leave the cells as they are.
        CZelSignalHelper::GetInstance()->SetFeedConfig(R"({"type":0,"list":["x"]})");
        // The page takes up the configuration when it is entered, hence the way out and back. This
        // text is valid JSON but has an object where the array belongs; the next one breaks off in
        // the middle.
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavFeedback);
        QCOMPARE(list->itemCount(), 7);
        CZelSignalHelper::GetInstance()->SetFeedConfig("[{");
        m_window->choose(MainUISettingWgt::NavGeneral);
        m_window->choose(MainUISettingWgt::NavFeedback);
        QCOMPARE(list->itemText(0), QStringLiteral("声音卡顿"));
    }

    void manyCategoriesScrollByWheelAndHandle()
    {
        // Replaces the seven issues of init() before the page is first opened, so the list is
        // filled from these alone.
        CZelSignalHelper::GetInstance()->SetFeedConfig(manyCategories(500).toStdString());
        MainUISettingFeedbackWgt* page = openPage();
        QVERIFY(page);
        MainUiSettingFeedbackList* list = page->feedbackList();
        QCOMPARE(list->itemCount(), 100);   // capped
        QVERIFY(list->contentHeight() > list->height());
        // Qt counts 120 per wheel notch, negative towards the user. Four notches down end at 60;
        // ten back up would overshoot and stop at the top, which is -1 and not 0.
        TestSupport::wheelOver(list, -120 * 4);
        QCOMPARE(list->scrollPosition(), 60);
        TestSupport::wheelOver(list, 120 * 10);
        QCOMPARE(list->scrollPosition(), -1);
        // A cell scrolled into view can be ticked.
        TestSupport::wheelOver(list, -120 * 100);
        // The lower end is limited too. A hundred cells in rows of three make 34 rows, so the
        // content is 34 x 46 - 12 + 1 = 1553 px high.
        QCOMPARE(list->scrollPosition(), list->contentHeight() - list->height());
        QVERIFY(tick(list, 99));
        QCOMPARE(list->getCheckFeedbackText(), QStringLiteral("c99"));
        // Dragging the handle to the top.
        list->grab();
        const QRect handle = list->handleRect();
        QVERIFY(!handle.isNull());
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, handle.center());
        // Built by hand so that the move carries the held left button, as a real drag does;
        // sendEvent delivers it before the release follows.
        QMouseEvent move(QEvent::MouseMove, QPointF(handle.center().x(), 0), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, QPoint(handle.center().x(), 0));
        QCOMPARE(list->scrollPosition(), -1);
        // The press, drag and release have neither ticked a cell under the pointer nor lost the
        // tick made before.
        QCOMPARE(list->getCheckFeedbackText(), QStringLiteral("c99"));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiSettingFeedback)
#include "tst_mainuisettingfeedback.moc"
