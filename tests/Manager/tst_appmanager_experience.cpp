// After a meeting the application manager asks how it went: "非常棒"
// reports a good experience, "有待改进" opens the form whose two groups of
// categories come from the service's feedback issues; its report uploads the
// logs, and a refused one leaves the form up with its input.
#include "ManagerTestSupport.h"
#include "ToastProbe.h"

#include "Component/WidgetMacTitle.h"
#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiSettingFeedbackList.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataSignals.h"
#include "ZelSignalHelper.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

using namespace ControllerTest;

namespace {
// The tests pick entries by position, so the order matters: in the second group 0 is "没有声音", 1
// "有回声" and 2 "画面卡住", and in the third 1 is "黑屏". The second group's name has nine characters, one
// more than a button title holds.
const char* kIssues = R"([{"type":0,"name":"设置","list":["其他"]},
  {"type":1,"name":"音频视频问题很多呀","list":["没有声音","有回声","画面卡住"]},
  {"type":2,"name":"共享","list":["看不清","黑屏"]}])";
} // namespace

// One manager, with its one prompt and one form, serves all the tests. What a test leaves in these
// windows reaches the next one unless init() or cleanup() resets it.
class TstAppManagerExperience : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Created without a parent in initTestCase() and also reachable through QGlobalData, so
    // cleanupTestCase() has to destroy it explicitly.
    NorvaneAppManager* m_manager = nullptr;

    MainUIMeetingExperience* prompt() const { return m_manager->meetingExperience(); }
    MainUIExperienceInfo* form() const { return m_manager->experienceInfo(); }

    void meetAndEnd()
    {
        MainUIMeetingStartWgt* start =
            m_manager->m_pMainUiDlg->getMainUiMeetingWgtPtr()->getMainUIMeetingStartWgtPtr();
        start->nameEdit()->setText(QStringLiteral("演示用户"));
        QTest::mouseClick(start->startButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(room() != nullptr, TestWaits::kHangMs);
        QVERIFY(ZelSim::settle());
        // The pointer turns null when the dialog is deleted, so the wait below is for the room to
        // be destroyed, not merely hidden.
        QPointer<MeetingRoomDialog> open = room();
        open->on_ExitMeeting(MEETING_END_LEAVE);
        QTRY_VERIFY_WITH_TIMEOUT(open.isNull(), TestWaits::kHangMs);
        QVERIFY(ZelSim::settle());
    }
    // Goes through the prompt as a user does and ends with the audio and video group showing,
    // whichever group an earlier test left chosen.
    void openForm()
    {
        prompt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt(), TestWaits::kHangMs));
        QTest::mouseClick(prompt()->badButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(form(), TestWaits::kHangMs));
        // The form keeps the group last chosen.
        if (!form()->videoList()->isVisible())
            QTest::mouseClick(form()->audioVideoButton(), Qt::LeftButton);
        QVERIFY(form()->videoList()->isVisible());
    }
    // Clicks the entry and returns true only if its check state flipped, so a ticked entry would
    // be unticked and still give true. A hidden list or an entry without a rectangle gives false.
    static bool tick(MainUiSettingFeedbackList* list, int i)
    {
        // Renders the list at once, so the entry's rectangle is read after a paint even if no
        // paint event was handled yet.
        list->grab();
        const QRect cell = list->itemRect(i);
        if (cell.isNull() || !list->isVisible())
            return false;
        const bool before = list->itemChecked(i);
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, cell.center());
        return list->itemChecked(i) != before;
    }
    void type(const QString& text)
    {
        // A text edit takes its mouse input on the viewport; the click puts the cursor there
        // before the keys are sent.
        QTest::mouseClick(form()->textEdit()->viewport(), Qt::LeftButton);
        QTest::keyClicks(form()->textEdit(), text);
    }

private slots:
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ProcessExit::setHook([](int) {});
        freshState("demo", false);
        m_manager = new NorvaneAppManager(nullptr);
        // Set before norvaneInitialize(), so code that looks the manager up through the global
        // data during start-up finds it.
        QGlobalData::Instance().m_pAppManager = m_manager;
        m_manager->norvaneInitialize();
        QVERIFY(ZelSim::settle());
    }
    void cleanupTestCase()
    {
        // The manager goes first, while the exit hook and the user data it was started with are
        // still in place.
        ManagerTest::destroyManager(m_manager);
        ProcessExit::setHook({});
        m_data.reset();
    }
    void init()
    {
        freshState("demo", true);
        QVERIFY(ZelSim::settle());
        m_manager->on_dialogManage(APP_MSG_LOGIN_DONE, 0);
        // The service configures the issues; the manager hands them to the library.
        ZelSim::setFeedbackIssues(kIssues);
        QVERIFY(ZelSim::settle());
        // Last step, so that the calls made by the login and the issues don't count in a test's
        // exact call counts.
        ZelSim::clearJournal();
    }
    // Hides both windows and empties the text, also after a failed test. The form's chosen group
    // isn't reset here, which is why openForm() checks it.
    void cleanup()
    {
        CGlobal::Instance().m_bFeedBackEnable = false;
        prompt()->hide();
        form()->hide();
        form()->textEdit()->clear();
        ToastProbe::clearToasts();
    }

    void theManagerHandsTheIssuesToTheLibrary()
    {
        // Compares the whole text, line breaks included, so the issues must arrive unaltered.
        QCOMPARE(CZelSignalHelper::GetInstance()->m_strFeedConfig, std::string(kIssues));
    }

    void theEndOfAMeetingAsksWhenTheUserWantsIt_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("asked") << true;
        QTest::newRow("switched off") << false;
    }
    void theEndOfAMeetingAsksWhenTheUserWantsIt()
    {
        QFETCH(bool, enabled);
        // Has to be set before the meeting ends, because the end of the meeting decides whether
        // the prompt comes up.
        CGlobal::Instance().SetFeedBackEnable(enabled);
        meetAndEnd();
        QCOMPARE(prompt()->isVisible(), enabled);
        if (!enabled)
            return;
        QTest::mouseClick(prompt()->badButton(), Qt::LeftButton);
        QVERIFY(!prompt()->isVisible());
        QVERIFY(form()->isVisible());
        // Group titles from the issues, a long one cut to eight characters.
        QCOMPARE(form()->audioVideoButton()->text(), QStringLiteral("音频视频问题很多.."));
        QCOMPARE(form()->shareButton()->text(), QStringLiteral("共享"));
        // Test slots run in the order they are declared and none before this one opens the form,
        // so this is the group it starts with. An earlier test that left the share group chosen
        // would make this fail.
        QVERIFY(form()->audioVideoButton()->isChecked());
        QVERIFY(form()->videoList()->isVisible());
        QVERIFY(!form()->shareList()->isVisible());
        QCOMPARE(form()->videoList()->itemCount(), 3);
    }

    void greatReportsAGoodExperience()
    {
        prompt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt(), TestWaits::kHangMs));
        QTest::mouseClick(prompt()->goodButton(), Qt::LeftButton);
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelLogReportHelper::ReportGood")), 1);
        QVERIFY(!prompt()->isVisible());
        QVERIFY(!form()->isVisible());
    }

    void bothGroupsAreReportedAndTheLogsUploaded()
    {
        openForm();
        QVERIFY(tick(form()->videoList(), 1));
        // Changing the group hides the first list but keeps its tick, so the report can draw on
        // both.
        QTest::mouseClick(form()->shareButton(), Qt::LeftButton);
        QVERIFY(!form()->audioVideoButton()->isChecked());
        QVERIFY(form()->shareList()->isVisible());
        QVERIFY(!form()->videoList()->isVisible());
        QVERIFY(tick(form()->shareList(), 1));
        type(QStringLiteral("echo"));
        ZelSim::setReportArchiveName("after_meeting.zip");
        ToastProbe::ShownToasts shown;
        // A spy records only what is emitted after its construction, so it must stand before the
        // commit.
        QSignalSpy upload(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        QTest::mouseClick(form()->commitButton(), Qt::LeftButton);

        // The ticked texts are joined with a semicolon, audio and video group first: entry 1 of
        // each list gives "有回声;黑屏". The typed text follows as an argument of its own.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelLogReportHelper::ReportBad")).args,
                 (QVariantList{QStringLiteral("有回声;黑屏"), QStringLiteral("echo"), false}));
        QVERIFY(shown.texts().contains(QStringLiteral("提交成功")));
        QCOMPARE(upload.count(), 1);
        QCOMPARE(upload.first().value(0).toString(), QStringLiteral("after_meeting.zip"));
        QVERIFY(!form()->isVisible());
        QVERIFY(form()->textEdit()->toPlainText().isEmpty());

        // The next report does not carry the hidden group's ticks again
        // (the form opens on the shared-content group last chosen).
        prompt()->show();
        // openForm() won't do here: it would press the audio and video button, which rebuilds that
        // list and would hide ticks left over from the first report.
        QTest::mouseClick(prompt()->badButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(form(), TestWaits::kHangMs));
        QVERIFY(!form()->videoList()->isVisible());
        type(QStringLiteral("again"));
        QCOMPARE(form()->textEdit()->toPlainText(), QStringLiteral("again"));
        QTest::mouseClick(form()->commitButton(), Qt::LeftButton);
        // The empty first argument shows that neither list has a tick left, and that typed text
        // alone is enough for a report.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelLogReportHelper::ReportBad")).args,
                 (QVariantList{QString(), QStringLiteral("again"), false}));
    }

    void aRefusedReportLeavesTheFormUpWithItsInput()
    {
        openForm();
        QVERIFY(tick(form()->videoList(), 0));
        type(QStringLiteral("silence"));
        // A result other than 0 makes the report count as refused; the end of the test puts 0
        // back.
        ZelSim::setResult(QStringLiteral("CZelLogReportHelper::ReportBad"), 1);
        ToastProbe::ShownToasts shown;
        QSignalSpy upload(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigThreadUploadLog);
        QTest::mouseClick(form()->commitButton(), Qt::LeftButton);
        QVERIFY(shown.texts().contains(QStringLiteral("提交失败")));
        // The logs are uploaded only after an accepted report.
        QCOMPARE(upload.count(), 0);
        QVERIFY(form()->isVisible());
        QCOMPARE(form()->videoList()->getCheckFeedbackText(), QStringLiteral("没有声音"));
        QCOMPARE(form()->textEdit()->toPlainText(), QStringLiteral("silence"));
        ZelSim::setResult(QStringLiteral("CZelLogReportHelper::ReportBad"), 0);
    }

    void nothingChosenAsksForAProblem()
    {
        // The test before ends with "没有声音" still ticked, so this one also relies on that tick
        // being gone once the form is open again.
        openForm();
        ToastProbe::ShownToasts shown;
        QTest::mouseClick(form()->commitButton(), Qt::LeftButton);
        QVERIFY(shown.texts().contains(QStringLiteral("请选择或输入遇到的问题")));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelLogReportHelper::ReportBad")), 0);
        QVERIFY(form()->isVisible());
    }

    // Back to a group, its list is built anew without ticks.
    void switchingBackToAGroupClearsItsTicks()
    {
        openForm();
        QVERIFY(tick(form()->videoList(), 2));
        QTest::mouseClick(form()->shareButton(), Qt::LeftButton);
        // Leaving a group keeps its ticks; it is the return to it that clears them.
        QCOMPARE(form()->videoList()->getCheckFeedbackText(), QStringLiteral("画面卡住"));
        QTest::mouseClick(form()->audioVideoButton(), Qt::LeftButton);
        QVERIFY(form()->videoList()->getCheckFeedbackText().isEmpty());
        // The checked group's button pressed again unchecks, the list stays.
        QTest::mouseClick(form()->audioVideoButton(), Qt::LeftButton);
        QVERIFY(!form()->audioVideoButton()->isChecked());
        QVERIFY(form()->videoList()->isVisible());
    }

    void closeDotsHideTheWindows()
    {
        openForm();
        QTest::mouseClick(form()->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!form()->isVisible());
        prompt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt(), TestWaits::kHangMs));
        QTest::mouseClick(prompt()->titleStrip()->closeButton(), Qt::LeftButton);
        QVERIFY(!prompt()->isVisible());
    }

    void onlyALeftDragMovesThePrompt_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
    }
    void onlyALeftDragMovesThePrompt()
    {
        QFETCH(int, button);
        QFETCH(bool, moves);
        prompt()->show();
        QVERIFY(QTest::qWaitForWindowExposed(prompt(), TestWaits::kHangMs));
        // Read after the window is exposed, so that its placement on screen isn't taken for part
        // of the drag.
        const QPoint start = prompt()->pos();
        const QPoint inside(200, 80);
        const auto b = Qt::MouseButton(button);
        QTest::mousePress(prompt(), b, Qt::NoModifier, inside);
        // Built by hand so that the move carries the held button. It goes from (200, 80) to (230,
        // 100), and the global position is worked out before the window moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(inside + QPoint(30, 20)),
                         QPointF(prompt()->mapToGlobal(inside + QPoint(30, 20))), b, b, Qt::NoModifier);
        QApplication::sendEvent(prompt(), &move);
        // Ends the drag, so the next row doesn't start with a button held.
        QTest::mouseRelease(prompt(), b, Qt::NoModifier, inside + QPoint(30, 20));
        QCOMPARE(prompt()->pos(), moves ? start + QPoint(30, 20) : start);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstAppManagerExperience)
#include "tst_appmanager_experience.moc"
