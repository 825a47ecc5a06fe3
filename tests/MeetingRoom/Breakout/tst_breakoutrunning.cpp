// The breakout panel while groups run, fed as the room feeds it: the
// clocks in its title and countdown strip (with a clock of the test's own),
// the host's time-up prompt, the options the start takes, the message to
// all groups, the members' end notice, the attendee's invitations, the join
// data, and the assign and move-to pop-ups of the tree.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Component/WidgetMacTitle.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"
#include "MeetingRoom/Breakout/DiscussGroupMoveTo.h"
#include "MeetingRoom/Breakout/DlgDisGrpChat.h"
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"
#include "MeetingRoom/Breakout/GroupDiscussionAssign.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionSetting.h"
#include "Component/LoadingAnimation.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <memory>

namespace {

using Row = GroupDiscussionPersonInfo::PaintedRow;
// The present moment of the panel's clock in these tests, in seconds. Start times are written as
// an offset from it, so the expected time left comes out the same whatever the machine's clock
// says.
constexpr qint64 kNow = 1700000000;

// Builds the settings message for two groups, g1 and g2. Pass extra as bare key and value pairs
// without a leading comma; the comma is added here, and only when extra has text, since a trailing
// one would break the JSON. Tests send status 1 before the start and 2 for a running discussion.
std::string runSetting(int status, const QString& extra = QString())
{
    return QStringLiteral(R"({"discuss_status":%1,"grs_list":[{"gr_id":"g1","gr_n":"一组"},{"gr_id":"g2","gr_n":"二组"}]%2})")
        .arg(status)
        .arg(extra.isEmpty() ? QString() : ',' + extra)
        .toStdString();
}

// The role decides what the panel offers, so the tests set this right before they send a setting.
// A start then raises the status from 1 to 2.
CUSTOMER_GROUP_RIGHT groupRight(const QString& role, int status)
{
    CUSTOMER_GROUP_RIGHT r;
    r.qstrAuth = role;
    r.iDiscussStatus = status;
    r.iMaxGroups = 5;
    return r;
}

// Collects the arguments from the journal of recorded calls, one list per call. Refused calls are
// in it too, so the size counts attempts and not successes.
QList<QVariantList> argsOf(const char* name)
{
    QList<QVariantList> out;
    for (const ZelSim::Call& c : ZelSim::calls(QLatin1String(name)))
        out << c.args;
    return out;
}

// Sends each code point as the text of a key event, so characters with no key of their own, such
// as Chinese ones, can be typed. Going through UCS-4 keeps a surrogate pair together in one event.
void type(QWidget* w, const QString& text)
{
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// Clicks the middle of the up or down arrow, at the place the current style gives it. QSpinBox's
// own initStyleOption is protected, so the option is filled by hand.
void stepSpin(QSpinBox* spin, bool up)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    const QStyle::SubControl part = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
    opt.subControls = part;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, part, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, r.center());
}

// Clicks near the left edge, where the indicator is. A QCheckBox takes clicks on its indicator and
// label only, so the middle of a wide box with a short label could miss.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2)); }

// Gives the text of the non-blocking tip. A missing tip and a hidden one both read as empty, so
// waiting for a text also waits for the tip to be visible.
QString tipText()
{
    DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip();
    return tip && tip->isVisible() ? tip->messageText() : QString();
}

} // namespace

// Each test has a panel and user data of its own, but CGlobal, the signal helper, the call journal
// and the tip outlive them. A test that leaves something in those has to rely on init() and
// cleanup(), or take it back itself.
class TstBreakoutRunning : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Its clock callback captures the test object and reads m_now, and cleanup() destroys it while
    // the user data still exists.
    std::unique_ptr<MeetingRoomGroupDiscussionIn> m_panel;
    // Reset by init() and then left alone, so time does not pass by the clock during a test. What
    // moves the counts down is the panel's ticks, whose length setTickInterval() sets.
    qint64 m_now = kNow;

    GroupDiscussionPersonInfo* tree() const { return m_panel->tree(); }

    // Finds a group's own row when userId is empty, otherwise that member's row within the group.
    // The grab forces a paint first, so the rows and their rectangles match the present state. The
    // result points at the painted row and is no copy: read it before the tree is painted again. A
    // member's row is found only if it is painted, so its group has to be open.
    const Row* rowOf(const QString& groupId, const QString& userId = QString())
    {
        tree()->grab();
        for (const Row& r : tree()->paintedRows())
            if (r.row.qstrGroupId == groupId && r.row.bGroup == userId.isEmpty() && r.row.qstrUserId == userId)
                return &r;
        return nullptr;
    }

    // Takes the panel through the order of a real start: the role, a setting with status 1, then
    // the start message with status 2. The extra keys go into the start message alone, so the
    // first setting carries no times.
    void running(const QString& role, const QString& extra)
    {
        m_panel->SetCustomerGroupRight(groupRight(role, 1));
        m_panel->SetDiscussGroupSetting(runSetting(1));
        m_panel->OnStartDiscuss(runSetting(2, extra));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // This flag lives in the CGlobal singleton and the countdown tests leave it true. Without
        // the reset, a later test checking that a message raised it could pass on the old value.
        CGlobal::Instance().m_bEndCountDownStarted = false;
        m_now = kNow;
        m_panel = std::make_unique<MeetingRoomGroupDiscussionIn>();
        // Installed before the panel is shown and before any message arrives, so no time is worked
        // out from the system clock.
        m_panel->setClock([this] { return m_now; });
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get(), TestWaits::kHangMs));
        // Comes last, so calls made while the panel was built and shown do not enter the counts
        // the tests compare.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        ModalRunner::clearAnswerer();
        // The panel goes first, while the user data it was built with is still there.
        m_panel.reset();
        // The tip does not belong to the panel, so it has to be removed separately. Left open, it
        // would be what the next test reads through tipText().
        if (DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip())
            delete tip;
        ToastProbe::clearToasts();
        m_data.reset();
    }

    // ---- clocks ----

    // The title shows the time left after each tick, three-digit minutes as they are.
    void discussionTitleCountsDown_data()
    {
        // The titles are one tick below the start value: 1800 becomes 1799, which is 29:59, and
        // 7200 becomes 7199, which is 119:59. Minutes are not carried over into hours.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("title");
        QTest::newRow("30 minutes") << 1800 << QStringLiteral("分组讨论·进行中(29:59)");
        QTest::newRow("100 minutes") << 6000 << QStringLiteral("分组讨论·进行中(99:59)");
        QTest::newRow("two hours") << 7200 << QStringLiteral("分组讨论·进行中(119:59)");
    }
    void discussionTitleCountsDown()
    {
        QFETCH(int, seconds);
        QFETCH(QString, title);
        // Long enough for the start value to be read before the first tick, and for the polling
        // below to catch a title that stays for one tick only.
        m_panel->setTickInterval(400);
        running(QStringLiteral("HOST"), QStringLiteral(R"("timed_end_discuss":%1)").arg(seconds));
        // Read without returning to the event loop, so no tick has been taken off yet.
        QCOMPARE(CGlobal::Instance().m_iDiscussRemainSeconds, seconds);
        QVERIFY(m_panel->isDiscussClockActive());
        QVERIFY(!CGlobal::Instance().IsDiscussNotRunning());
        QTRY_COMPARE(m_panel->titleLabel()->text(), title);
    }

    // At zero the host who asked to be reminded gets the prompt over the
    // grey overlay; its buttons continue, end or only close.
    void timeUpPromptAsksTheHost_data()
    {
        // The call column names the one call the button must cause. It is empty for closing, which
        // must cause neither.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("call");
        QTest::newRow("continue") << QStringLiteral("continue") << QStringLiteral("CZelSignalHelper::GoOnDiscuss");
        QTest::newRow("end") << QStringLiteral("end") << QStringLiteral("CZelSignalHelper::EndDiscussion");
        QTest::newRow("close") << QStringLiteral("close") << QString();
    }
    void timeUpPromptAsksTheHost()
    {
        QFETCH(QString, how);
        QFETCH(QString, call);
        // With ticks of 10 ms the two-second discussion is over almost at once.
        m_panel->setTickInterval(10);
        running(QStringLiteral("HOST"), QStringLiteral(R"("timed_end_discuss":2,"timed_end_remind":1)"));
        BreakDiscussion* prompt = m_panel->breakDiscussion();
        QTRY_VERIFY(prompt->isVisible());
        QVERIFY(m_panel->grayWidget()->isVisible());
        // At zero the clock stops and the time leaves the title, but the title still says the
        // discussion is running: time being up does not end it until the host chooses so.
        QVERIFY(!m_panel->isDiscussClockActive());
        QCOMPARE(m_panel->titleLabel()->text(), QStringLiteral("分组讨论·进行中"));
        QPushButton* button = how == QLatin1String("continue") ? prompt->continueButton()
            : how == QLatin1String("end")                     ? prompt->finishButton()
                                                              : prompt->macTitle()->closeButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!prompt->isVisible());
        QVERIFY(!m_panel->grayWidget()->isVisible());
        // Both calls are counted in each case. The row with an empty name matches neither text and
        // so expects 0 and 0.
        ZEL_COMPARE_CALLS("CZelSignalHelper::GoOnDiscuss", call.contains("GoOn") ? 1 : 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::EndDiscussion", call.contains("End") ? 1 : 0);
    }

    // The message asks for the reminder just as in the host's test; the role is what differs. An
    // ADMIN gets no prompt, and the title drops its running mark, which the host's title keeps.
    void timeUpWithoutReminderOnlyRetitles()
    {
        m_panel->setTickInterval(10);
        running(QStringLiteral("ADMIN"), QStringLiteral(R"("timed_end_discuss":2,"timed_end_remind":1)"));
        QTRY_VERIFY(!m_panel->isDiscussClockActive());
        QCOMPARE(m_panel->titleLabel()->text(), QStringLiteral("分组讨论"));
        QVERIFY(!m_panel->breakDiscussion()->isVisible());
    }

    // The countdown counts from the sender's start by the local clock, kept
    // within 0 and its length whatever the clocks say.
    void endCountdownByTheLocalClock_data()
    {
        // The time left is the length minus the time since the start, held between 0 and 60.
        // Started 5 s ago gives 60 - 5 = 55; a start 100 s ahead would give 160 and is held to 60;
        // a start 1000 s ago would give -940 and is held to 0. The texts are one tick later, hence
        // 54 and 59.
        QTest::addColumn<int>("startOffset");   // count_start_time minus now
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 s late") << -5 << 55 << QStringLiteral("讨论组将在54秒后结束");
        QTest::newRow("sender's clock ahead") << 100 << 60 << QStringLiteral("讨论组将在59秒后结束");
        QTest::newRow("long over") << -1000 << 0 << QString();
    }
    void endCountdownByTheLocalClock()
    {
        QFETCH(int, startOffset);
        QFETCH(int, left);
        QFETCH(QString, text);
        m_panel->setTickInterval(300);
        // The length has to be in the start setting as well as in the message below, since the
        // message alone does not start the clock.
        running(QStringLiteral("HOST"), QStringLiteral(R"("countdown":60)"));
        m_panel->OnStartTimerCutdown(
            QStringLiteral(R"({"countdown":60,"cur_time":%1,"count_start_time":%2})").arg(kNow).arg(kNow + startOffset));
        QVERIFY(CGlobal::Instance().m_bEndCountDownStarted);
        // Checked before the event loop runs, so this is the computed value with no tick taken
        // off.
        QCOMPARE(m_panel->endCountDown(), left);
        QCOMPARE(m_panel->titleLabel()->text(), QStringLiteral("分组讨论·进行中"));
        // With nothing left there is no text to wait for. The clock must stop by itself and the
        // strip must not stay on screen.
        if (text.isEmpty()) {
            QTRY_VERIFY(!m_panel->isEndClockActive());
            QVERIFY(!m_panel->countDownWidget()->isVisible());
            return;
        }
        QTRY_COMPARE(m_panel->remindLabel()->text(), text);
        // The host sees the strip in place of the end and message buttons.
        QTRY_VERIFY(m_panel->countDownWidget()->isVisible());
        QVERIFY(!m_panel->button("btnEndDiscuss")->isVisible());
        QVERIFY(!m_panel->button("btnSendAllMsg")->isVisible());
    }

    // Here the start setting has no countdown. The message still raises the flag and sets the
    // count, but the clock that would take it down does not run. The message also leaves out
    // cur_time and the count is 55 all the same, so the result does not depend on that key.
    void countdownMessageWithoutACountdownSettingStartsNothing()
    {
        running(QStringLiteral("HOST"), QString());
        m_panel->OnStartTimerCutdown(
            QStringLiteral(R"({"countdown":60,"count_start_time":%1})").arg(kNow - 5));
        QVERIFY(CGlobal::Instance().m_bEndCountDownStarted);
        QCOMPARE(m_panel->endCountDown(), 55);
        QVERIFY(!m_panel->isEndClockActive());
        // Text that cannot be parsed leaves the earlier count as it was instead of setting it to
        // zero.
        m_panel->OnStartTimerCutdown(QStringLiteral("not json"));
        QCOMPARE(m_panel->endCountDown(), 55);
    }

    // Opened later, the panel works the time out from the discussion's start.
    void secondClockFromTheStart_data()
    {
        // With 600 s in all and 100 s gone, 500 s or 08:20 are left, and the first tick shows
        // 08:19. A start in the future must not lengthen the discussion: the time left is held to
        // 600 s, which shows as 09:59 after a tick.
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<QString>("title");
        QTest::newRow("100 s in") << -100 << QStringLiteral("分组讨论·进行中(08:19)");
        QTest::newRow("sender's clock ahead") << 1000 << QStringLiteral("分组讨论·进行中(09:59)");
    }
    void secondClockFromTheStart()
    {
        QFETCH(int, startOffset);
        QFETCH(QString, title);
        m_panel->setTickInterval(400);
        // A panel that learns of the running discussion from a setting.
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("ADMIN"), 1));
        // Sent as a setting and not through OnStartDiscuss, so the discussion clock stays off. The
        // second clock is the one that counts here, and it waits for the signal below.
        m_panel->SetDiscussGroupSetting(
            runSetting(2, QStringLiteral(R"("timed_end_discuss":600,"discuss_start_time":%1)").arg(kNow + startOffset)));
        QVERIFY(!m_panel->isDiscussClockActive());
        emit QGlobalData::Instance().sigStartSecondClock();
        QVERIFY(m_panel->isSecondClockActive());
        emit QGlobalData::Instance().sigStartSecondClock();   // a second signal changes nothing
        QTRY_COMPARE(m_panel->titleLabel()->text(), title);
    }

    // The start message carries no timed_end_discuss, so there is no length to count down from and
    // the signal must leave the clock off.
    void secondClockWaitsForATimedDiscussion()
    {
        running(QStringLiteral("ADMIN"), QString());
        emit QGlobalData::Instance().sigStartSecondClock();
        QVERIFY(!m_panel->isSecondClockActive());
    }

    // ---- options ----

    void freshOptionsAndStart()
    {
        MeetingRoomGroupDiscussionSetting* dlg = m_panel->settingDialog();
        // Before anything is ticked, free return is the one option that is on. The fields are
        // listed in the order in which StartDiscussion takes them, so this list and the call at
        // the end can be compared place by place.
        const DiscussionSettingInfo fresh = dlg->GetSettingInfo();
        QCOMPARE((QList<int>{fresh.iAllowChoose, fresh.iAutoJoin, fresh.iFreeReturn, fresh.iMinutes, fresh.iRemind,
                             fresh.iCountdown}),
                 (QList<int>{0, 0, 1, 0, 0, 0}));
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("HOST"), 1));
        m_panel->SetDiscussGroupSetting(runSetting(1));
        QTest::mouseClick(m_panel->installButton(), Qt::LeftButton);
        QTRY_VERIFY(dlg->isVisible());
        QVERIFY(m_panel->grayWidget()->isVisible());
        // The closing time has to be ticked first, because the reminder box can be used only while
        // it is on.
        clickBox(dlg->checkBox("cbxCloseTime"));
        QCheckBox* remind = dlg->checkBox("cbxTimeOut");
        QVERIFY(remind->isEnabled());
        clickBox(remind);
        clickBox(dlg->checkBox("cbxCountdown"));
        QSpinBox* countdown = dlg->countdownSpinBox();
        // The arrows move through 15, 30, 60, 90 and 120 and not by a fixed step. From 60 the two
        // clicks down give 30 and 15; the loop then climbs back up, and its last click shows that
        // 120 is the top.
        stepSpin(countdown, false);
        QCOMPARE(countdown->value(), 30);
        stepSpin(countdown, false);
        QCOMPARE(countdown->value(), 15);
        for (int v : {30, 60, 90, 120, 120}) {
            stepSpin(countdown, true);
            QCOMPARE(countdown->value(), v);
        }
        QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(!m_panel->grayWidget()->isVisible());
        QTest::mouseClick(m_panel->button("pbStart"), Qt::LeftButton);
        // The last three values come from the boxes ticked above: 30 minutes passed as 1800
        // seconds, the reminder as 1, and the countdown left at 120.
        QCOMPARE(argsOf("CZelSignalHelper::StartDiscussion"), (QList<QVariantList>{{0, 0, 1, 1800, 1, 120}}));
    }

    // Ticks made in the dialog count only once OK is pressed. Cancel puts back the stored options,
    // so the choice ticked here reads 0 again.
    void cancelRestoresTheOptions()
    {
        MeetingRoomGroupDiscussionSetting* dlg = m_panel->settingDialog();
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("HOST"), 1));
        m_panel->SetDiscussGroupSetting(runSetting(1));
        QTest::mouseClick(m_panel->installButton(), Qt::LeftButton);
        clickBox(dlg->checkBox("cbxChosen"));
        clickBox(dlg->checkBox("cbxCloseTime"));
        clickBox(dlg->checkBox("cbxTimeOut"));
        clickBox(dlg->checkBox("cbxCloseTime"));   // unticking drops the reminder
        QVERIFY(!dlg->checkBox("cbxTimeOut")->isChecked());
        QVERIFY(!dlg->checkBox("cbxTimeOut")->isEnabled());
        QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
        QVERIFY(!m_panel->grayWidget()->isVisible());
        QCOMPARE(dlg->GetSettingInfo().iAllowChoose, 0);
        // Attendees choosing their groups lock the option on.
        m_panel->SetDiscussGroupSetting(runSetting(1, QStringLiteral(R"("allocate_type":2)")));
        QVERIFY(dlg->checkBox("cbxChosen")->isChecked());
        QVERIFY(!dlg->checkBox("cbxChosen")->isEnabled());
    }

    // ---- message to all ----

    void messageToAllGroups()
    {
        running(QStringLiteral("HOST"), QString());
        QTest::mouseClick(m_panel->button("btnSendAllMsg"), Qt::LeftButton);
        DlgDisGrpChat* box = m_panel->allGroupsMessage();
        QVERIFY(box->isVisible());
        // An empty message is stopped in the box itself: the user gets a toast and no call is
        // made.
        QTest::mouseClick(box->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("发送消息不能为空")));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SendDiscussionGroupAllMsg", 0);
        box->textEdit()->setFocus();
        type(box->textEdit(), QStringLiteral("你好"));
        // The result stays in force until it is set again, so it has to go back to 0 before the
        // second attempt.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::SendDiscussionGroupAllMsg"), 1);
        QTest::keyClick(box->textEdit(), Qt::Key_Return);
        QTRY_VERIFY(ToastProbe::toastShows(QStringLiteral("发送全体消息失败")));
        // After a refused send the box stays open with its text, so the user can send again
        // without typing it anew.
        QVERIFY(box->isVisible());
        QCOMPARE(box->textEdit()->toPlainText(), QStringLiteral("你好"));
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::SendDiscussionGroupAllMsg"), 0);
        QTest::mouseClick(box->sendButton(), Qt::LeftButton);
        const QList<QVariantList> sent = argsOf("CZelSignalHelper::SendDiscussionGroupAllMsg");
        // The refused attempt and the accepted one are both recorded; the empty one never got as
        // far as a call.
        QCOMPARE(sent.size(), 2);
        // The text travels as Base64 of its UTF-8 bytes, and this is the encoded form of the two
        // characters typed above.
        QCOMPARE(sent.at(1).value(1).toString(), QStringLiteral("5L2g5aW9"));
        QVERIFY(!box->isVisible());
        QVERIFY(box->textEdit()->toPlainText().isEmpty());
    }

    void messageKeysAndLimit()
    {
        running(QStringLiteral("HOST"), QString());
        QTest::mouseClick(m_panel->button("btnSendAllMsg"), Qt::LeftButton);
        QPlainTextEdit* edit = m_panel->allGroupsMessage()->textEdit();
        edit->setFocus();
        type(edit, QStringLiteral("ab"));
        // With the cursor at the start, the expected text shows that Ctrl+Return adds its line
        // break at the end and not at the cursor. Plain Return sends, so the count of 0 below
        // matters.
        edit->moveCursor(QTextCursor::Start);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), QStringLiteral("ab\n"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SendDiscussionGroupAllMsg", 0);
        edit->setPlainText(QString(1990, QLatin1Char('x')));
        edit->moveCursor(QTextCursor::End);
        // Put in as one piece, like a paste. 1990 and 20 characters make 2010, so the last ten are
        // cut: the digits stay and the letters A to J go.
        edit->insertPlainText(QStringLiteral("0123456789ABCDEFGHIJ"));
        QCOMPARE(edit->toPlainText().size(), 2000);
        QVERIFY(edit->toPlainText().endsWith(QStringLiteral("x0123456789")));
        // Replacing the text of a QPlainTextEdit moves its cursor to the start. Cutting must not
        // leave it there, or further typing would land in front of the message.
        QCOMPARE(edit->textCursor().position(), 2000);
    }

    // ---- the members' end notice ----

    void endNoticeCountsAndReturns()
    {
        int seconds = 7;
        // The notice keeps no count of its own; it asks this function at each refresh. The lambda
        // holds a reference, so changing seconds changes what is shown next.
        ToastDiscussCutDown notice([&seconds] { return seconds; });
        notice.setRefreshInterval(10);
        // Seconds are padded to two digits, 7 to 07, while 120 keeps all three. Both texts arrive
        // before show(), so the refresh also runs while the notice is hidden.
        QTRY_COMPARE(notice.middleLabel()->text(), QStringLiteral("分组讨论将在07秒后结束，您将自动返回主会场"));
        seconds = 120;
        QTRY_COMPARE(notice.middleLabel()->text(), QStringLiteral("分组讨论将在120秒后结束，您将自动返回主会场"));
        notice.show();
        QTest::mouseClick(notice.returnButton(), Qt::LeftButton);
        QVERIFY(!notice.isVisible());
        const QList<QVariantList> back = argsOf("CZelSignalHelper::ReturnMasterPlace");
        QCOMPARE(back.size(), 1);
        // A return of the member's own: the next setting invites nobody.
        QVERIFY(CZelSignalHelper::GetInstance()->TakeGroupSwitchFlag());
    }

    // ---- attendees ----

    void attendeeIsInvitedOrMoved_data()
    {
        QTest::addColumn<int>("autoJoin");
        QTest::newRow("invited") << 0;
        QTest::newRow("moved") << 1;
    }
    void attendeeIsInvitedOrMoved()
    {
        QFETCH(int, autoJoin);
        // Created before the start message, so that a toast shown at once is recorded as well.
        ToastProbe::ShownToasts toasts;
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("VIEWER"), 1));
        m_panel->SetDiscussGroupSetting(runSetting(1));
        m_panel->OnStartDiscuss(
            runSetting(2, QStringLiteral(R"("allocate_grs":"g2","auto_join_discuss":%1)").arg(autoJoin)));
        QCOMPARE(m_panel->inviteGroupId(), QStringLiteral("g2"));
        // When moved, the attendee is not asked: the request for the group's meeting goes out with
        // the start message, and a toast takes the place of the tip.
        if (autoJoin) {
            QCOMPARE(argsOf("CZelSignalHelper::UpdateGetGroupMeetingInfo"), (QList<QVariantList>{{"g2"}}));
            QTRY_VERIFY(toasts.texts().contains(QStringLiteral("主持人邀请您加入二组")));
            QVERIFY(tipText().isEmpty());
            return;
        }
        // When invited, nothing may be requested until the tip is answered. The single request at
        // the end is therefore the one caused by its button.
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetGroupMeetingInfo", 0);
        QTRY_COMPARE(tipText(), QStringLiteral("主持人邀请您加入“二组”"));
        QTest::mouseClick(DlgLumoMsgBox::NonblockTip()->okButton(), Qt::LeftButton);
        QCOMPARE(argsOf("CZelSignalHelper::UpdateGetGroupMeetingInfo"), (QList<QVariantList>{{"g2"}}));
    }

    void invitationClosesAtTheEnd()
    {
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("VIEWER"), 1));
        // With auto_join_discuss left out, the attendee is invited and not moved.
        m_panel->OnStartDiscuss(runSetting(2, QStringLiteral(R"("allocate_grs":"g1")")));
        QTRY_VERIFY(!tipText().isEmpty());
        // The tip may be deleted when it closes. The QPointer then turns null, and the wait below
        // accepts that as closed.
        QPointer<DlgLumoMsgBox> tip = DlgLumoMsgBox::NonblockTip();
        m_panel->OnEndDiscuss(QStringLiteral("{}"));
        QTRY_VERIFY(!tip || !tip->isVisible());
        QCOMPARE(m_panel->GetDiscussionGroupStatus(), 1);
        QVERIFY(CGlobal::Instance().IsDiscussNotRunning());
        // Closing the tip because the discussion ended must not count as accepting the invitation.
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetGroupMeetingInfo", 0);
    }

    void noInvitationAfterOwnReturnOrDuringTheCountdown()
    {
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("VIEWER"), 1));
        // Stands for a return the member made. The next start uses it up without inviting, which
        // is why taking the flag afterwards gives false.
        CZelSignalHelper::GetInstance()->SetGroupSwitchFlag(true);
        // Set to move the attendee directly, so that any invitation would show up as a recorded
        // request with no button to press.
        const std::string start = runSetting(2, QStringLiteral(R"("allocate_grs":"g1","auto_join_discuss":1)"));
        m_panel->OnStartDiscuss(start);
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetGroupMeetingInfo", 0);
        QVERIFY(!CZelSignalHelper::GetInstance()->TakeGroupSwitchFlag());
        // Outside any group, a running end countdown invites nobody.
        m_panel->SetDiscussGroupSetting(runSetting(2, QStringLiteral(R"("count_start_time":%1)").arg(kNow)));
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetGroupMeetingInfo", 0);
        // The next one does.
        m_panel->SetDiscussGroupSetting(runSetting(2, QStringLiteral(R"("count_start_time":0)")));
        // A count_start_time of 0 means no countdown is running, so the attendee is moved now.
        // This setting names no group; the one allocated by the start message still holds. The
        // journal was not cleared, so 1 is the total for the whole test.
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateGetGroupMeetingInfo", 1);
    }

    // Join data without its keys, or of the wrong shape, joins nothing.
    void badJoinDataJoinsNothing_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("array") << QStringLiteral("[1,2]");
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("group not text") << QStringLiteral(R"({"gr_id":5,"global_discuss_id":"x","room_name":"y"})");
        QTest::newRow("not json") << QStringLiteral("gr_id=1");
    }
    void badJoinDataJoinsNothing()
    {
        QFETCH(QString, json);
        // The same text goes to both handlers, the one for entering a group and the one for going
        // back, since both need the same three keys.
        m_panel->OnGetGroupMeetingInfo(json);
        m_panel->OnGetMasterPlaceInfo(json);
        ZEL_COMPARE_CALLS("CZelSignalHelper::JoinDiscussGroup", 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::ReturnMasterPlace", 0);
        QVERIFY(m_panel->GetJoinedDiscussGroupInfo().qstrGroupId.isEmpty());
    }

    // A help request's payload: only an unreadable text is refused; keys
    // missing or of another type leave what the caller had.
    void helpRequestPayloadFillsWhatItCarries_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("apply");
        // When the request carries no name, the group's id is given as the name too.
        QTest::newRow("both") << R"({"gr_id":"g7","apply_id":"a1"})" << true << "g7" << "g7" << "a1";
        QTest::newRow("name carried") << R"({"gr_id":"g7","gr_name":"七组","apply_id":"a1"})" << true << "g7"
                                      << "七组" << "a1";
        QTest::newRow("no group") << R"({"apply_id":"a1"})" << true << "-" << "-" << "a1";
        QTest::newRow("group of another type") << R"({"gr_id":7,"apply_id":"a1"})" << true << "-" << "-" << "a1";
        QTest::newRow("array") << R"(["g7","a1"])" << true << "-" << "-" << "-";
        QTest::newRow("no JSON") << "{gr_id" << false << "-" << "-" << "-";
    }
    void helpRequestPayloadFillsWhatItCarries()
    {
        QFETCH(QString, json);
        QFETCH(bool, read);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, apply);
        // The dashes stand for what the caller had before. A dash still there afterwards shows
        // that the key was not written, which an empty start value could not tell apart from an
        // empty result. An array is readable JSON, so it returns true yet fills nothing.
        QString outGroup = QStringLiteral("-"), outName = QStringLiteral("-"), outApply = QStringLiteral("-");
        QCOMPARE(m_panel->GetGroupInfoByJsParam(json.toStdString(), outGroup, outName, outApply), read);
        QCOMPARE(outGroup, group);
        QCOMPARE(outName, name);
        QCOMPARE(outApply, apply);
    }

    void joinDataGoesToTheLibrary()
    {
        m_panel->OnGetGroupMeetingInfo(QStringLiteral(R"({"gr_id":"g1","global_discuss_id":"gd-g1","room_name":"一组"})"));
        const QList<QVariantList> joins = argsOf("CZelSignalHelper::JoinDiscussGroup");
        QCOMPARE(joins.size(), 1);
        // The first three arguments are the id, the global id and the name from the data. The
        // later ones are not carried in it, so they are left out of the comparison.
        QCOMPARE(joins.at(0).mid(0, 3), (QVariantList{"g1", "gd-g1", "一组"}));
        // Outside a meeting the library refuses: nothing is kept.
        QVERIFY(m_panel->GetJoinedDiscussGroupInfo().qstrGroupId.isEmpty());
        m_panel->OnGetMasterPlaceInfo(QStringLiteral(R"({"gr_id":"m1","global_discuss_id":"g-m1","room_name":"会"})"));
        QCOMPARE(argsOf("CZelSignalHelper::ReturnMasterPlace").value(0).mid(0, 3), (QVariantList{"m1", "g-m1", "会"}));
        // Unlike the joined group, the place to return to is kept even though there is no meeting
        // here.
        QCOMPARE(m_panel->masterPlace().qstrGroupId, QStringLiteral("m1"));
    }

    // ---- the overlay ----

    // Hidden and shown again, the overlay lasts its full time from the new showing.
    void overlayTimesEachShowing()
    {
        GroupDiscussLoading overlay;
        // The wait below lets the first showing run until less than 800 ms are left. If the second
        // showing did not restart the timer, the overlay would vanish within that rest, far below
        // the 1900 ms asked for at the end. The 100 ms of slack is the 5 percent by which a coarse
        // Qt timer may be off.
        overlay.setAutoHideMs(2000);
        overlay.show();
        QVERIFY(overlay.spinner()->isTurning());
        // Most of the first showing's time runs out before the next showing.
        QTRY_VERIFY_WITH_TIMEOUT(overlay.autoHideTimer()->remainingTime() < 800, TestWaits::kHangMs);
        overlay.hide();
        QVERIFY(!overlay.spinner()->isTurning());
        overlay.show();
        QElapsedTimer shown;
        shown.start();
        QTRY_VERIFY_WITH_TIMEOUT(!overlay.isVisible(), TestWaits::kHangMs);
        // Not the first showing's time that hid it.
        QVERIFY2(shown.elapsed() >= 1900, qPrintable(QString::number(shown.elapsed())));
        QVERIFY(!overlay.spinner()->isTurning());
    }

    // ---- assign and move-to ----

    void assignTicksSearchesAndSends()
    {
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("HOST"), 1));
        m_panel->SetDiscussGroupSetting(runSetting(1));
        // Members of the group named default are the ones offered for assigning. The list shows
        // their names without the enc: prefix, and u5, whose u_s is 2, is left out.
        m_panel->SyncDiscussGroupMember(
            R"({"gr_id":"default","u_list":[{"uuid":"u3","u_n":"enc:Abc","u_s":0},{"uuid":"u4","u_n":"enc:xAB","u_s":0},{"uuid":"u5","u_n":"enc:Old","u_s":2},{"uuid":"u6","u_n":"enc:Zed","u_s":0}]})");
        const Row* g1 = rowOf("g1");
        QVERIFY(g1 && !g1->row.rcAssign.isEmpty());
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, g1->row.rcAssign.center());
        GroupDiscussionAssign* dlg = tree()->assignDialog();
        QVERIFY(dlg->isVisible());
        AssignMyWidget* list = dlg->list();
        list->grab();
        // Paints before reading, because the painted rows would otherwise still be those from
        // before the last search or click.
        auto names = [list] {
            list->grab();
            QStringList out;
            for (const DiscussionPersonData& r : list->paintedRows())
                out << r.qstrName;
            return out;
        };
        QCOMPARE(names(), (QStringList{"Abc", "xAB", "Zed"}));
        QVERIFY(!dlg->okButton()->isEnabled());
        const QRect zed = list->paintedRows().at(2).rcCheck;
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, zed.center());
        QVERIFY(dlg->okButton()->isEnabled());
        dlg->searchEdit()->setFocus();
        // The search ignores case and matches anywhere in a name, so ab finds both Abc and xAB.
        // Zed leaves the view while ticked, and that tick must survive.
        type(dlg->searchEdit(), QStringLiteral("ab"));
        QCOMPARE(names(), (QStringList{"Abc", "xAB"}));
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->paintedRows().at(0).rcCheck.center());
        // Typed after the text already there, making abq, which matches no name.
        type(dlg->searchEdit(), QStringLiteral("q"));
        list->grab();
        QVERIFY(list->paintedNoResult());
        QVERIFY(list->scrollBarRect().isEmpty());
        dlg->searchEdit()->clear();
        QCOMPARE(names(), (QStringList{"Abc", "xAB", "Zed"}));
        QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
        // Both ticks are sent, although each was made under a different search. The calls follow
        // the order of the list and not of the ticks: Zed was ticked first but comes second.
        QCOMPARE(argsOf("CZelSignalHelper::SetMemerGroupStatus"),
                 (QList<QVariantList>{{"g1", "u3", "Abc", 0}, {"g1", "u6", "Zed", 0}}));
        QVERIFY(!dlg->isVisible());
    }

    // The place the user scrolled to stays when the list is filled again at
    // its next opening.
    void assignListKeepsItsScrollAcrossOpenings()
    {
        AssignMyWidget list;
        list.resize(136, 223);
        list.show();
        QVector<DiscussionGroupMemberInfo> members;
        for (int i = 0; i < 20; ++i)
            members.push_back({QStringLiteral("u%1").arg(i), QStringLiteral("成员%1").arg(i), 0});
        list.UpdateDefaultGroupPerson(members);
        list.grab();
        // An angle delta of -240 is two notches of an ordinary wheel, downwards. Twenty rows of 32
        // pixels are far taller than the 223 pixels of the list, so there is room to scroll.
        QWheelEvent wheel(QPointF(50, 50), QPointF(list.mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &wheel);
        const int offset = list.scrollOffset();
        QVERIFY(offset > 0);
        list.hide();
        // Filled while hidden, as happens between two openings; this is the step that must not
        // reset the offset.
        list.UpdateDefaultGroupPerson(members);
        list.show();
        QCOMPARE(list.scrollOffset(), offset);
        list.grab();
        // Rows are 32 pixels high, so the offset gives the first painted member: at 64, for
        // example, it would be number 2. This checks that the painting uses the kept offset too.
        QCOMPARE(list.paintedRows().front().qstrName, QStringLiteral("成员%1").arg(offset / 32));
    }

    // A new member list under a standing search shows the new rows that match.
    void searchFollowsAReplacedList()
    {
        AssignMyWidget list;
        list.resize(136, 223);
        list.show();
        list.UpdateDefaultGroupPerson({{"u1", "Zoe", 0}, {"u2", "Bob", 0}, {"u3", "Abe", 0}, {"u4", "Cab", 0}});
        // Abe and Cab match. The search is not repeated after the new list comes in, so the single
        // row found later, Gabe out of Yan and Gabe, shows that the list applies the standing text
        // by itself.
        list.SearchDefaultListByText(QStringLiteral("ab"));
        list.grab();
        QCOMPARE(list.paintedRows().size(), size_t(2));
        list.UpdateDefaultGroupPerson({{"u7", "Yan", 0}, {"u8", "Gabe", 0}});
        list.grab();
        const std::vector<DiscussionPersonData> shown = list.paintedRows();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.at(0).qstrName, QStringLiteral("Gabe"));
    }

    void moveToListsTheOtherGroups()
    {
        m_panel->SetCustomerGroupRight(groupRight(QStringLiteral("HOST"), 1));
        m_panel->SetDiscussGroupSetting(runSetting(1));
        m_panel->SyncDiscussGroupMember(R"({"gr_id":"g1","u_list":[{"uuid":"u5","u_n":"enc:Eve","u_s":0}]})");
        // Opens the group. Until then its members are not painted, and there would be no row for
        // Eve to find.
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, rowOf("g1")->row.rcItem.center());
        const Row* eve = rowOf("g1", "u5");
        QVERIFY(eve && !eve->row.rcMoveTo.isEmpty());
        QTest::mouseClick(tree(), Qt::LeftButton, Qt::NoModifier, eve->row.rcMoveTo.center());
        DiscussGroupMoveTo* popup = tree()->moveToPopup();
        QVERIFY(popup->isVisible());
        // The entries are the default group and g2; g1, where Eve already is, is not offered.
        QCOMPARE(popup->entries().size(), 2);
        QCOMPARE(popup->entries().at(0).qstrGroupId, QStringLiteral("default"));
        // Two rows of 36 pixels and 16 pixels of margin, 88 in all, so everything fits and no
        // scroll bar is needed.
        QCOMPARE(popup->height(), 36 * 2 + 16);
        popup->grab();
        QVERIFY(popup->scrollBarRect().isEmpty());
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->entries().at(1).rcItem.center());
        QCOMPARE(argsOf("CZelSignalHelper::SetMemerGroupStatus"), (QList<QVariantList>{{"g2", "u5", "Eve", 0}}));
        QVERIFY(!popup->isVisible());
    }

    void moveToScrollsLongLists()
    {
        DiscussGroupMoveTo popup;
        QVector<DiscussionGroupData> nine;
        for (int i = 0; i < 9; ++i)
            nine.append({QStringLiteral("g%1").arg(i), QStringLiteral("组%1").arg(i), QRect(), i});
        popup.updateDiscussGroupInfo(nine);
        popup.show();
        // Nine rows would need 9 * 36 + 16 = 340 pixels, but the height stops at 312, which leaves
        // 28 to scroll.
        QCOMPARE(popup.height(), 312);
        popup.grab();
        // The rows have 312 - 16 = 296 pixels to show 9 * 36 = 324, and 296 * 296 / 324 is about
        // 270.
        QCOMPARE(popup.thumbLength(), 270);
        // Uses the pixel delta, as a touchpad does. It asks for 200 pixels, and the offset has to
        // stop at the 28 there are.
        QWheelEvent wheel(QPointF(100, 100), popup.mapToGlobal(QPoint(100, 100)), QPoint(0, -200), QPoint(),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&popup, &wheel);
        QCOMPARE(popup.scrollOffset(), 28);
        // Opened again with fewer groups, it starts within its new content.
        popup.updateDiscussGroupInfo(nine.mid(0, 3));
        // Three rows need 3 * 36 + 16 = 124 pixels and fit completely. An offset of 28 kept from
        // before would push the first row partly out of sight.
        QCOMPARE(popup.scrollOffset(), 0);
        QCOMPARE(popup.height(), 124);
        // A press on the margin sends nothing.
        QTest::mouseClick(&popup, Qt::LeftButton, Qt::NoModifier, QPoint(100, 2));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SetMemerGroupStatus", 0);
    }
};

ZEL_TEST_MAIN(TstBreakoutRunning)
#include "tst_breakoutrunning.moc"
