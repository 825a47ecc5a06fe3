// The meeting-in-progress dialog and its generic three-button mode: texts,
// layout, answers of every button and of closing, the restart question, both
// palettes.
#include "KitTestSupport.h"

#include "Common/GenerateResources.h"
#include "Common/ModalRunner.h"
#include "Dialog/ConfirmWidget3.h"
#include "Dialog/QDlgMessageBox.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ShareManager.h"
#include "ZelMeetingDLL.h"
#include "Component/WindowKind.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Exercises ConfirmWidget3 in its two uses: the meeting-in-progress dialog, run modally, and the
// generic form set up with CustomizeDialog, which reports through a callback or by its result. The
// helpers find buttons by object name, act turns an action word into user input, and runModal
// plays a script inside a real modal run. In the meeting form Yes only opens the question in the
// shared QDlgMessageBox, and its answer comes back through sigEndDlgMessage with a tag. The box,
// the share status and the skin flag are shared by all tests, so cleanup resets them after every
// row.
QLabel* label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name)); }
QAbstractButton* button(QWidget* w, const char* name) { return w->findChild<QAbstractButton*>(QLatin1String(name)); }
QAbstractButton* yesButton(QWidget* w) { return button(w, "pushButtonYes"); }
QAbstractButton* returnButton(QWidget* w) { return button(w, "toolButtonReturn"); }
QAbstractButton* cancelButton(QWidget* w) { return button(w, "toolButtonCancel"); }
QAbstractButton* redDot(QWidget* w) { return button(w, "pushButton_close"); }

// Runs the dialog modally for real; the script acts once the run has begun.
// A script that leaves the dialog open ends the run with -1.
int runModal(QDialog* dialog, std::function<void()> script)
{
    // The timer fires once the modal loop below is running. With the dialog as its context the
    // call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, dialog, [dialog, script] {
        QVERIFY(dialog->isVisible());
        script();
        // A failed check inside the script leaves only the script, so the dialog may still be open
        // here. Ending it with -1 lets exec return, and -1 matches no expected result.
        if (dialog->isVisible())
            dialog->done(-1);
    });
    return ModalRunner::exec(dialog);
}

// The words cover every way out of the dialog: its three buttons, the red dot, the hidden close
// button, Escape and a plain close request. A word that is not known fails the test instead of
// doing nothing.
void act(QDialog* dialog, const QString& action)
{
    if (action == QLatin1String("yes"))
        QTest::mouseClick(yesButton(dialog), Qt::LeftButton);
    else if (action == QLatin1String("return"))
        QTest::mouseClick(returnButton(dialog), Qt::LeftButton);
    else if (action == QLatin1String("cancel"))
        QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    else if (action == QLatin1String("reddot"))
        QTest::mouseClick(redDot(dialog), Qt::LeftButton);
    else if (action == QLatin1String("closebutton"))
        button(dialog, "pushButtonClose")->click();   // hidden; only its owner clicks it
    else if (action == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (action == QLatin1String("close"))
        dialog->close();
    else
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
}

// The meeting-in-progress dialog as the controller builds it.
std::unique_ptr<ConfirmWidget3> meetingDialog(const QString& number, const QString& subject)
{
    // False selects the white style sheet. The texts go in first, and SetHasPopMsgBox then makes
    // the dialog window-modal.
    auto dialog = std::make_unique<ConfirmWidget3>(false, nullptr);
    dialog->SetMsgTip(number, subject);
    dialog->SetHasPopMsgBox();
    return dialog;
}

} // namespace

class TestConfirmWidget3 : public QObject {
    Q_OBJECT

private:
    // Lives for the whole class, since the dialogs of one row leave nothing that the next row
    // reads.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The skin flag as found before the first test. looks() changes the global one, and cleanup
    // restores it from here.
    bool m_bSkin = false;

private slots:
    void initTestCase()
    {
        // Remembered before anything can change it.
        m_bSkin = QGlobalFunc::m_bIsNewSkin;
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        QGlobalDataSignals::Instance();
    }

    void cleanup()
    {
        ModalRunner::clearAnswerer();
        // centredOverASharedWhiteboard sets this to 3, which would move the dialogs of later
        // tests.
        ShareManager::GetInstance()->SetShareStatus(0);
        // A test may leave the box open on purpose, as foreignQuestionStaysWhenTheDialogEnds does.
        // It is hidden and not deleted, because the next question uses it again.
        if (QDlgMessageBox::s_pInst)
            QDlgMessageBox::s_pInst->hide();
        QGlobalFunc::m_bIsNewSkin = m_bSkin;
    }

    void cleanupTestCase()
    {
        // The one shared box is deleted after the last test, while the user data still exists.
        delete QDlgMessageBox::s_pInst;
        m_data.reset();
    }

    void construction()
    {
        ConfirmWidget3 dialog(false, nullptr);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!dialog.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(WindowKind::kindOf(&dialog), WindowKind::Kind::Dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("提示"));
        // The fixed size from which the layout tests take their 400 and the centring test its 400
        // and 216.
        QCOMPARE(dialog.size(), QSize(400, 216));
        QCOMPARE(dialog.windowModality(), Qt::NonModal);
        // The dialog is not shown yet, so isVisible() would be false for every child. isHidden()
        // tells which ones were hidden explicitly.
        QVERIFY(button(&dialog, "pushButtonClose")->isHidden());
        // Only the red dot of the title strip.
        QVERIFY(!redDot(&dialog)->isHidden());
        QVERIFY(button(&dialog, "pushButton_min")->isHidden());
        QVERIFY(button(&dialog, "pushButton_max")->isHidden());
        QCOMPARE(cancelButton(&dialog)->toolTipDuration(), 5);

        dialog.SetHasPopMsgBox();
        // The modality changes only with this call; the check above found the dialog non-modal
        // before it.
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    }

    void textsOfEachEntryPoint_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");   // empty: the second line is hidden
        // The list follows the order on screen from left to right, which is the reverse of the
        // order in which CustomizeDialog takes the texts.
        QTest::addColumn<QStringList>("buttons");   // Cancel, Return, Yes; empty: hidden

        QTest::newRow("meeting in progress")
            << "tip" << "您有会议正在进行中" << "会议主题：王主持的会" << "会议号：400000001"
            << QStringList{"取消", "加入该会议", "继续发起会议"};
        QTest::newRow("host leaves")
            << "host" << "离开会议" << "如果您不想中断会议，请在离开前指定一个主持人" << ""
            << QStringList{"取消", "离开会议", "结束会议"};
        QTest::newRow("breakout member leaves")
            << "group" << "离开会议" << "您可以选择返回主会场或者离开会议" << ""
            << QStringList{"取消", "返回主会场", "离开会议"};
        QTest::newRow("generic without cancel")
            << "nocancel" << "提示" << "只有两个选择" << "" << QStringList{"", "否", "是"};
        QTest::newRow("plain form") << "plain" << "提示" << "您的会议还在进行中，" << ""
                                    << QStringList{"取消", "加入该会议", "继续发起会议"};
    }

    void textsOfEachEntryPoint()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(QStringList, buttons);

        // Only the meeting tip uses the white sheet; the other forms are built with the palette
        // sheet.
        ConfirmWidget3 dialog(entry != QLatin1String("tip"), nullptr);
        // Counts callbacks. Setting up and showing the dialog must not make one, so it has to be 0
        // when checked below.
        int calls = 0;
        const auto callback = [&calls](int) { ++calls; };
        // "plain" matches none of these branches, so it shows the texts the dialog has straight
        // from its constructor.
        if (entry == QLatin1String("tip"))
            dialog.SetMsgTip(QStringLiteral("400000001"), QStringLiteral("王主持的会"));
        else if (entry == QLatin1String("host"))
            dialog.CustomizeDialog(line1, QStringLiteral("结束会议"), QStringLiteral("离开会议"), QStringLiteral("取消"),
                                   title, callback);
        else if (entry == QLatin1String("group"))
            dialog.CustomizeDialog(line1, QStringLiteral("离开会议"), QStringLiteral("返回主会场"),
                                   QStringLiteral("取消"), title, callback);
        else if (entry == QLatin1String("nocancel"))
            dialog.CustomizeDialog(line1, QStringLiteral("是"), QStringLiteral("否"), QString(), title, callback);
        dialog.show();
        QVERIFY(dialog.isVisible());
        QCOMPARE(calls, 0);

        QCOMPARE(label(&dialog, "label")->text(), title);
        QCOMPARE(label(&dialog, "labelMsg")->text(), line1);
        QVERIFY(!label(&dialog, "labelMsg")->isHidden());
        // An empty second line in the table means that the label is hidden, not that it is shown
        // without text.
        QCOMPARE(label(&dialog, "labelMsg_2")->isHidden(), line2.isEmpty());
        if (!line2.isEmpty())
            QCOMPARE(label(&dialog, "labelMsg_2")->text(), line2);

        // The row keeps its three places whatever is hidden.
        QAbstractButton* row[] = {cancelButton(&dialog), returnButton(&dialog), yesButton(&dialog)};
        // The places are 112 apart. The position is checked for hidden buttons too: in the
        // "nocancel" row Cancel is hidden and must still stand at 38, so the other two do not move
        // up.
        const int xs[] = {38, 150, 262};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(row[i]->isHidden(), buttons.at(i).isEmpty());
            if (!buttons.at(i).isEmpty())
                QCOMPARE(row[i]->text(), buttons.at(i));
            QCOMPARE(row[i]->pos(), QPoint(xs[i], 162));
        }
        // Title and message lines centred in the frame.
        QFrame* frame = dialog.findChild<QFrame*>(QStringLiteral("frame"));
        for (const char* name : {"label", "labelMsg", "labelMsg_2"}) {
            QLabel* l = label(&dialog, name);
            // Integer division as in the layout itself, so an odd remainder is rounded down on
            // both sides of the comparison.
            QCOMPARE(l->x(), (frame->width() - l->width()) / 2);
        }
        const QFontMetrics fm(label(&dialog, "labelMsg")->font());
        // The meeting tip has widths and heights of its own, which meetingTipLayout checks.
        if (entry != QLatin1String("tip")) {
            // The label is 24 wider than its text, so the text is not cut at the edges.
            QCOMPARE(label(&dialog, "labelMsg")->width(), fm.boundingRect(line1).width() + 24);
            // CustomizeDialog moves the title up from 20 to 16; the untouched form keeps 20.
            QCOMPARE(label(&dialog, "label")->y(), entry == QLatin1String("plain") ? 20 : 16);
        }
    }

    void meetingTipLayout_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("elided");

        QTest::newRow("short") << "周会" << "400000001" << false;
        // Sixty wide characters are far more than the line can hold, and the twelve-digit number
        // next to them must still appear in full.
        QTest::newRow("long subject")
            << QString(60, QChar(0x4F1A)) << "123456789012" << true;
        QTest::newRow("empty subject") << "" << "9" << false;
    }

    void meetingTipLayout()
    {
        QFETCH(QString, subject);
        QFETCH(QString, number);
        QFETCH(bool, elided);

        auto dialog = meetingDialog(number, subject);
        QLabel* line1 = label(dialog.get(), "labelMsg");
        QLabel* line2 = label(dialog.get(), "labelMsg_2");
        const QString text1 = line1->text();
        QVERIFY(text1.startsWith(QStringLiteral("会议主题：")));
        // U+2026 is the single ellipsis character that ends a shortened subject.
        QCOMPARE(text1.endsWith(QChar(0x2026)), elided);
        if (!elided)
            QCOMPARE(text1, QStringLiteral("会议主题：") + subject);
        // The number is never shortened.
        QCOMPARE(line2->text(), QStringLiteral("会议号：") + number);

        const QFontMetrics fm(line1->font());
        // mid(5) drops the five characters of the label before the subject. The subject alone,
        // ellipsis included, has to fit into 351 - 40 = 311 pixels.
        QVERIFY(fm.boundingRect(text1.mid(5)).width() <= 351 - 40);
        // The two lines have different margins: 24 for the subject and 16 for the number.
        QCOMPARE(line1->width(), fm.boundingRect(text1).width() + 24);
        QCOMPARE(line2->width(), fm.boundingRect(line2->text()).width() + 16);
        // Two lines stacked in the middle of the band between title and buttons.
        const int titleBottom = 20 + 20 - 1;
        // Worked out: the title ends at 39 and the buttons begin at 162, which leaves 123. Less 40
        // for the two lines that is 83, halved to 41, so the first line starts at 39 + 41 = 80.
        QCOMPARE(line1->y(), titleBottom + (162 - titleBottom - 40) / 2);
        QCOMPARE(line2->y(), line1->y() + line1->height());
        // Before the dialog is shown, the left edge follows from the wider of the two lines.
        // Showing it then centres each line by itself, as the next checks expect.
        QCOMPARE(line1->x(), (400 - qMax(line1->width(), line2->width())) / 2);

        dialog->show();
        QCOMPARE(line1->x(), (400 - line1->width()) / 2);
        QCOMPARE(line2->x(), (400 - line2->width()) / 2);
        QVERIFY(!line2->isHidden());
        QVERIFY(line1->width() <= 400);
    }

    // Real modal runs of the meeting-in-progress dialog.
    void meetingAnswers_data()
    {
        // Plain words are actions on the dialog. "box:" steps answer the restart question, and
        // "tag:" steps send an answer that belongs to some other question.
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("result");

        QTest::newRow("return to the meeting") << QStringList{"return"} << 102;
        // The next rows are all the ways of leaving without a choice, and they have to give the
        // same 0.
        QTest::newRow("cancel") << QStringList{"cancel"} << 0;
        QTest::newRow("red dot") << QStringList{"reddot"} << 0;
        QTest::newRow("close button") << QStringList{"closebutton"} << 0;
        QTest::newRow("escape") << QStringList{"escape"} << 0;
        QTest::newRow("close request") << QStringList{"close"} << 0;
        QTest::newRow("restart confirmed") << QStringList{"yes", "box:ok"} << 101;
        // Refusing the question brings the user back to the open dialog, where each answer is
        // still possible, a second Yes included.
        QTest::newRow("restart refused, then return") << QStringList{"yes", "box:cancel", "return"} << 102;
        QTest::newRow("restart question closed, then cancel") << QStringList{"yes", "box:close", "cancel"} << 0;
        QTest::newRow("restart question escaped, then confirmed")
            << QStringList{"yes", "box:escape", "yes", "box:ok"} << 101;
        // Both foreign answers are accepting ones, so only their tag can keep them from ending the
        // dialog with 101.
        QTest::newRow("other tags do not end it") << QStringList{"yes", "tag:0", "tag:1", "box:ok"} << 101;
    }

    void meetingAnswers()
    {
        QFETCH(QStringList, script);
        QFETCH(int, result);

        auto dialog = meetingDialog(QStringLiteral("400000001"), QStringLiteral("王主持的会"));
        ConfirmWidget3* d = dialog.get();
        // Counts the answers to any question. The row that escapes the question and then confirms
        // it has two box steps and expects 2; the row with foreign tags expects 3, of which two
        // are sent by the script itself.
        QSignalSpy ends(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        const int got = runModal(d, [&] {
            for (const QString& step : script) {
                // A step needs the dialog open. If an earlier step ended it too soon, the failure
                // names the step that found it closed.
                QVERIFY2(d->isVisible(), qPrintable(step));
                if (step.startsWith(QLatin1String("tag:"))) {
                    // Another window's question answered with OK.
                    emit QGlobalDataSignals::Instance().sigEndDlgMessage(MsgBoxEnd_Accept, step.mid(4).toInt());
                    continue;
                }
                if (!step.startsWith(QLatin1String("box:"))) {
                    act(d, step);
                    if (step == QLatin1String("yes")) {
                        // Yes alone does not end the dialog: it asks first.
                        QVERIFY(d->isVisible());
                        // Read after the click, because the pointer may be null until a first
                        // question has been asked.
                        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
                        QVERIFY(box && box->isVisible());
                        // The tag is how the dialog tells the answer to its own question from
                        // others that arrive through the same signal.
                        QCOMPARE(box->m_iMsgTag, int(MsgDlgBox_RestartMeeting));
                        // The question has the dialog as its parent widget, not the window behind
                        // it.
                        QCOMPARE(box->m_pParentWgt.data(), static_cast<QWidget*>(d));
                        QCOMPARE(label(box, "labelMsg")->text(),
                                 QStringLiteral("继续发起会议将结束正在进行的会议，请确定是否继续发起会议"));
                        QCOMPARE(button(box, "pushButtonOK")->text(), QStringLiteral("重新发起"));
                        QCOMPARE(button(box, "pushButtonCancel")->text(), QStringLiteral("取消"));
                        // The question is usable while the dialog runs.
                        QVERIFY(!QApplication::activeModalWidget() ||
                                QApplication::activeModalWidget() == d);
                    }
                    continue;
                }
                QDlgMessageBox* box = QDlgMessageBox::s_pInst;
                // Cuts off the four characters of "box:"; the "tag:" steps above are cut at the
                // same place.
                const QString what = step.mid(4);
                if (what == QLatin1String("ok"))
                    QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
                else if (what == QLatin1String("cancel"))
                    QTest::mouseClick(button(box, "pushButtonCancel"), Qt::LeftButton);
                else if (what == QLatin1String("close"))
                    QTest::mouseClick(button(box, "pushButton_close"), Qt::LeftButton);
                else
                    QTest::keyClick(box, Qt::Key_Escape);
                // Each way of answering closes the question at once, so a later Yes starts from a
                // hidden box.
                QVERIFY(box->isHidden());
            }
        });
        QCOMPARE(got, result);
        // Checked apart from the result: when the run ends, neither the dialog nor its question
        // may stay on screen.
        QVERIFY(d->isHidden());
        QVERIFY(!QDlgMessageBox::s_pInst || QDlgMessageBox::s_pInst->isHidden());
        // Every restart question asked was answered exactly once.
        QCOMPARE(ends.count(), script.filter(QStringLiteral("box:")).size() + script.filter("tag:").size());
    }

    // Leaving the dialog another way while the restart question is open
    // takes the question away: it would have nothing left to restart.
    void restartQuestionGoesWithTheDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("return") << "return" << 102;
        QTest::newRow("cancel") << "cancel" << 0;
        QTest::newRow("red dot") << "reddot" << 0;
    }

    // Yes opens the question, and the second action then ends the dialog without answering it. The
    // result has to be that of the second action.
    void restartQuestionGoesWithTheDialog()
    {
        QFETCH(QString, action);
        QFETCH(int, result);

        auto dialog = meetingDialog(QStringLiteral("1"), QStringLiteral("s"));
        ConfirmWidget3* d = dialog.get();
        QSignalSpy ends(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        const int got = runModal(d, [&] {
            act(d, QStringLiteral("yes"));
            QVERIFY(QDlgMessageBox::s_pInst->isVisible());
            act(d, action);
        });
        QCOMPARE(got, result);
        QVERIFY(QDlgMessageBox::s_pInst->isHidden());
        // The box is taken away silently. If hiding it emitted an answer, the ending dialog would
        // receive a reply the user never gave.
        QCOMPARE(ends.count(), 0);
        // A late answer to it changes nothing.
        emit QGlobalDataSignals::Instance().sigEndDlgMessage(MsgBoxEnd_Accept, MsgDlgBox_RestartMeeting);
        // The dialog object is still alive, held by the unique_ptr, and could still receive the
        // signal. An accepted restart must not turn its result into 101 after the end.
        QCOMPARE(d->result(), result);
    }

    // The shared box asked another question meanwhile: it is not ours to hide.
    void foreignQuestionStaysWhenTheDialogEnds()
    {
        auto dialog = meetingDialog(QStringLiteral("1"), QStringLiteral("s"));
        ConfirmWidget3* d = dialog.get();
        runModal(d, [&] {
            act(d, QStringLiteral("yes"));
            // Reuses the one box for another question while the dialog is open. Its tag changes
            // from MsgDlgBox_RestartMeeting to MsgDlgBox_ApplyShare, and that is what tells the
            // dialog to leave it alone.
            QDlgMessageBox::s_pInst->setMessage(QStringLiteral("other"), MsgDlgBox_ApplyShare, QStringLiteral("确定"),
                                                QString(), QStringLiteral("提示"));
            act(d, QStringLiteral("return"));
        });
        // The box is still open when the test ends; cleanup hides it.
        QVERIFY(QDlgMessageBox::s_pInst->isVisible());
    }

    void genericAnswers_data()
    {
        QTest::addColumn<QString>("action");
        // An empty list means that no callback comes at all. Whoever uses the callback form hears
        // of Yes and Return only, and never gets a 0 for a cancel.
        QTest::addColumn<QList<int>>("calls");

        QTest::newRow("yes") << "yes" << QList<int>{101};
        QTest::newRow("return") << "return" << QList<int>{102};
        QTest::newRow("cancel") << "cancel" << QList<int>{};
        QTest::newRow("red dot") << "reddot" << QList<int>{};
        QTest::newRow("close button") << "closebutton" << QList<int>{};
        QTest::newRow("escape") << "escape" << QList<int>{};
        QTest::newRow("close request") << "close" << QList<int>{};
    }

    void genericAnswers()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, calls);

        // The palette may change the look but not the answers, so each action is tried with both.
        for (bool bPalette : {true, false}) {
            QList<int> got;
            // The QPointer turns null if the dialog deletes itself, which the check further down
            // would catch.
            QPointer<ConfirmWidget3> dialog = new ConfirmWidget3(bPalette, nullptr);
            dialog->CustomizeDialog(QStringLiteral("如果您不想中断会议，请在离开前指定一个主持人"),
                                    QStringLiteral("结束会议"), QStringLiteral("离开会议"), QStringLiteral("取消"),
                                    QStringLiteral("离开会议"), [&got](int r) { got << r; });
            // Shown without a modal run.
            QVERIFY(dialog->isVisible());
            // There is no modal loop here. The click reaches the button directly, and the callback
            // has run by the time act returns.
            QVERIFY(!dialog->isModal());
            act(dialog, action);
            QCOMPARE(got, calls);
            QVERIFY(dialog->isHidden());
            QVERIFY(dialog);   // kept by its owner, not deleted by its answer
            // The test owns the dialog, as it has no parent to delete it.
            delete dialog.data();
        }
    }

    // Without a callback the generic dialog is run modally by its caller.
    void genericModalRun_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << "yes" << 101;
        QTest::newRow("return") << "return" << 102;
        QTest::newRow("cancel") << "cancel" << 0;
        QTest::newRow("escape") << "escape" << 0;
    }

    // The result comes out of the modal run instead of a callback, and here a cancel is seen as 0.
    void genericModalRun()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        ConfirmWidget3 dialog(true, nullptr);
        dialog.CustomizeDialog(QStringLiteral("m"), QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消"),
                               QStringLiteral("提示"), nullptr);
        // With a null callback CustomizeDialog only sets the dialog up; showing it is left to the
        // caller. With a callback it shows the dialog itself, as genericAnswers relies on.
        QVERIFY(dialog.isHidden());
        QCOMPARE(runModal(&dialog, [&] { act(&dialog, action); }), result);
    }

    // The room deletes the dialog from inside its callback when it leaves.
    void callbackMayDeleteTheDialog()
    {
        QPointer<ConfirmWidget3> dialog = new ConfirmWidget3(true, nullptr);
        int got = 0;
        // A plain pointer for the callback to delete, while the QPointer outside keeps watch on
        // the object.
        ConfirmWidget3* raw = dialog.data();
        dialog->CustomizeDialog(QStringLiteral("m"), QStringLiteral("结束会议"), QStringLiteral("离开会议"),
                                QStringLiteral("取消"), QStringLiteral("离开会议"), [&got, raw](int r) {
                                    // Stored before the delete: the callback may be owned by the
                                    // dialog, so its captures cannot be relied on afterwards. For
                                    // the same reason the dialog must not touch its own members
                                    // once the callback has returned.
                                    got = r;
                                    delete raw;
                                });
        act(dialog, QStringLiteral("return"));
        QCOMPARE(got, 102);
        // Reaching this line means the click was handled to its end although the dialog vanished
        // in the middle of it.
        QVERIFY(dialog.isNull());
    }

    void showAndHideAreReported()
    {
        // The signal carries the widget and whether it is now shown, so a listener can keep track
        // of open dialogs.
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDialogShow);
        auto* dialog = new ConfirmWidget3(true, nullptr);
        dialog->show();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(dialog));
        QCOMPARE(spy.at(0).at(1).toBool(), true);
        dialog->hide();
        // Hiding adds exactly one report, with false.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(1).toBool(), false);
        // Deleted while shown: the whiteboard must not keep a dead pointer.
        dialog->show();
        // Deleting a visible dialog has to report it as hidden first. Together with the show
        // before it that makes four reports: show, hide, show, hide.
        delete dialog;
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.last().at(1).toBool(), false);
    }

    void otherMacDotsAreIgnored()
    {
        ConfirmWidget3 dialog(true, nullptr);
        dialog.show();
        // 1 and 2 belong to the other two dots, which this dialog keeps hidden. Only 0 closes it.
        dialog.onClickMacBtn(1, nullptr);
        dialog.onClickMacBtn(2, nullptr);
        QVERIFY(dialog.isVisible());
        dialog.onClickMacBtn(0, nullptr);
        QVERIFY(dialog.isHidden());
        // Closing through the dot is a rejection, the same 0 as Cancel.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The buttons are named by the text they show. A text that no button has must leave the row as
    // it was, even though the first text does match.
    void switchButtonPos_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("swapped");
        QTest::newRow("yes and cancel") << "结束会议" << "取消" << true;
        QTest::newRow("unknown text") << "结束会议" << "无此按钮" << false;
    }

    void switchButtonPos()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, swapped);
        ConfirmWidget3 dialog(true, nullptr);
        dialog.CustomizeDialog(QStringLiteral("m"), QStringLiteral("结束会议"), QStringLiteral("离开会议"),
                               QStringLiteral("取消"), QStringLiteral("t"), nullptr);
        dialog.show();
        // Taken after showing, when the layout is final, and before the swap.
        const QPoint yes = yesButton(&dialog)->pos();
        const QPoint cancel = cancelButton(&dialog)->pos();
        dialog.SwitchButtonPos(first, second);
        // In the swapped row Yes goes from 262 to 38 and Cancel from 38 to 262.
        QCOMPARE(yesButton(&dialog)->pos(), swapped ? cancel : yes);
        QCOMPARE(cancelButton(&dialog)->pos(), swapped ? yes : cancel);
        // Return is in neither pair and keeps the middle place.
        QCOMPARE(returnButton(&dialog)->pos(), QPoint(150, 162));
    }

    void handleCallbackWithoutCallbackDoesNothing()
    {
        ConfirmWidget3 dialog(true, nullptr);
        // No callback has been set yet, so the call has nothing to run and must return quietly.
        dialog.handleCallback(101);
        QList<int> got;
        dialog.CustomizeDialog(QStringLiteral("m"), QStringLiteral("y"), QString(), QString(), QStringLiteral("t"),
                               [&got](int r) { got << r; });
        // 7 is no answer of the dialog. It shows that the code is handed on unchanged and not
        // limited to 101 and 102.
        dialog.handleCallback(7);
        QCOMPARE(got, QList<int>{7});
    }

    void centredOverASharedWhiteboard()
    {
        // Has to be set before CustomizeDialog, which shows and places the dialog because it is
        // given a callback.
        ShareManager::GetInstance()->SetShareStatus(3);
        ConfirmWidget3 dialog(true, nullptr);
        dialog.CustomizeDialog(QStringLiteral("m"), QStringLiteral("y"), QString(), QString(), QStringLiteral("t"),
                               [](int) {});
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the whole screen, with the screen's own origin added. On a screen of 1920 by
        // 1080 at 0, 0 that is (760, 432).
        QCOMPARE(dialog.pos(), QPoint(screen.x() + (screen.width() - 400) / 2, screen.y() + (screen.height() - 216) / 2));
    }

    void dragWithTheLeftButtonOnly_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        // With a second button held the drag is refused as well, so the set of held buttons has to
        // be exactly the left one.
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
    }

    void dragWithTheLeftButtonOnly()
    {
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        ConfirmWidget3 dialog(true, nullptr);
        dialog.move(100, 100);
        dialog.show();
        const QPoint start = dialog.pos();
        // Builds the events by hand, as the held buttons must be chosen freely. The local position
        // is worked out anew each time, because the dialog may have moved since the last event.
        const auto send = [&dialog](QEvent::Type type, const QPoint& global, Qt::MouseButton b, Qt::MouseButtons bs) {
            QMouseEvent event(type, dialog.mapFromGlobal(global), global, b, bs, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &event);
        };
        const auto held = Qt::MouseButtons(buttons);
        // The pressed button is the left one in every row; only the set of held buttons differs,
        // so that set alone decides.
        send(QEvent::MouseButtonPress, start + QPoint(50, 5), Qt::LeftButton, held);
        send(QEvent::MouseMove, start + QPoint(80, 25), Qt::NoButton, held);
        // A second move shows that the offset is kept from the press and does not add up wrongly:
        // from (50, 5) to (90, 45) is (40, 40) in all, whatever the step in between.
        send(QEvent::MouseMove, start + QPoint(90, 45), Qt::NoButton, held);
        QCOMPARE(dialog.pos(), moves ? start + QPoint(40, 40) : start);
    }

    // Both looks in both palettes, as drawn.
    void looks_data()
    {
        // The skin matters for the palette sheet only. Both rows of the white sheet expect the
        // same colours.
        QTest::addColumn<bool>("palette");
        QTest::addColumn<bool>("lightSkin");
        QTest::addColumn<QString>("frameColour");
        QTest::addColumn<QString>("returnColour");
        QTest::addColumn<QString>("yesColour");

        QTest::newRow("palette sheet, dark") << true << false << "#383c44" << "#5998ff" << "#ff5959";
        QTest::newRow("palette sheet, light") << true << true << "#ffffff" << "#00aaa6" << "#ff5959";
        QTest::newRow("white sheet, dark") << false << false << "#ffffff" << "#ffffff" << "#5998ff";
        QTest::newRow("white sheet, light") << false << true << "#ffffff" << "#ffffff" << "#5998ff";
    }

    void looks()
    {
        QFETCH(bool, palette);
        QFETCH(bool, lightSkin);
        QFETCH(QString, frameColour);
        QFETCH(QString, returnColour);
        QFETCH(QString, yesColour);

        // Set before the dialog is built, since the sheet is compared right after construction.
        // cleanup puts the old value back.
        QGlobalFunc::m_bIsNewSkin = lightSkin;
        ConfirmWidget3 dialog(palette, nullptr);
        const QString path = palette ? QStringLiteral(":/qss/meetingroom/ConfirmWidget3.qss")
                                     : QStringLiteral(":/qss/meetingroom/ConfirmWidget3_white.qss");
        QVERIFY(!dialog.styleSheet().isEmpty());
        // The path is the same for both skins. What differs between them is the text LoadQss
        // returns for it.
        QCOMPARE(dialog.styleSheet(), GenerateResources::LoadQss(path));
        QVERIFY(dialog.styleSheet().contains(QStringLiteral("PingFangSC-Regular")));
        dialog.show();
        QFrame* frame = dialog.findChild<QFrame*>(QStringLiteral("frame"));
        // Renders the frame into an image, so the colours are those really drawn and not just
        // those written in the sheet.
        const QImage image = frame->grab().toImage();
        // A point of bare background: left of the first button, which starts at 38, and above the
        // button row at 162.
        QCOMPARE(image.pixelColor(10, 140).name(), frameColour);
        // Left of the text; the white look's Return button is see-through.
        QCOMPARE(image.pixelColor(returnButton(&dialog)->pos() + QPoint(3, 17)).name(), returnColour);
        QCOMPARE(image.pixelColor(yesButton(&dialog)->pos() + QPoint(3, 17)).name(), yesColour);
    }
};

ZEL_KIT_TEST_MAIN(TestConfirmWidget3)
#include "tst_confirmwidget3.moc"
