// The meeting-room message box: end types per tag, the shared boxes, the
// layout, the placement and the looks.
#include "KitTestSupport.h"

#include "Dialog/QDlgMessageBox.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "Component/WindowKind.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <memory>

namespace {

// Searches the whole child tree by object name and returns null when nothing matches; callers use
// the result unchecked, so renaming a widget in the form crashes these tests rather than failing
// them. Note that pushButtonClose and pushButton_close are two different widgets.
QPushButton* button(QWidget* box, const char* name)
{
    return box->findChild<QPushButton*>(QLatin1String(name));
}

QLabel* label(QWidget* box, const char* name)
{
    return box->findChild<QLabel*>(QLatin1String(name));
}

QFrame* frame(QWidget* box)
{
    return box->findChild<QFrame*>(QStringLiteral("frame"));
}

// Top-left corner that centres size in rc, by integer division. A 400 by 210 box in a rectangle at
// (40, 60) of 900 by 640 lands at x = 40 + 500 / 2 = 290 and y = 60 + 430 / 2 = 275. A rectangle
// smaller than the box gives a negative offset, so the box overhangs it on both sides.
QPoint centredIn(const QRect& rc, const QSize& size)
{
    return QPoint(rc.x() + (rc.width() - size.width()) / 2, rc.y() + (rc.height() - size.height()) / 2);
}

// Delivers the event synchronously, without the event loop. The global point is the fixed
// reference: the local one is worked out anew on each call, so it stays right while the window
// moves between two calls. button is the one that changed, Qt::NoButton for a move, and buttons
// are those held down.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

// Most tests take a new box from sharedBox(), spy on sigEndDlgMessage, ask a question and then
// answer it as a user would. The signal carries the end type first and the question's tag second.
// The static box pointers and the skin flag outlive each test, so a test that changes them has to
// leave them usable for the next one.
class TestQDlgMessageBox : public QObject {
    Q_OBJECT

private:
    // Lives from initTestCase() to cleanupTestCase() and is released last, after the boxes are
    // gone.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The skin flag as found at the start. Tests that switch the static flag put this value back
    // at their end.
    bool m_bSkin = false;

    // A fresh box per test: the shared one, made anew.
    QDlgMessageBox* sharedBox()
    {
        // GetInstance() hands back an existing box, so the old one has to go first, or its tag,
        // texts and remembered window would carry over into the next test. Deleting also clears
        // the static, and on the first call there is nothing to delete, which is harmless.
        delete QDlgMessageBox::s_pInst;
        return QDlgMessageBox::GetInstance(nullptr, true);
    }

private slots:
    void initTestCase()
    {
        m_bSkin = QGlobalFunc::m_bIsNewSkin;
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // The result is dropped; the call only makes the first use of the signal object come after
        // m_data is set up.
        QGlobalDataSignals::Instance();
    }

    void cleanupTestCase()
    {
        // A box that was never made, or that a test already deleted, leaves a null static here,
        // and deleting null does nothing.
        delete QDlgMessageBox::s_pInst;
        delete QDlgMessageBox::s_pInst2;
        delete QDlgMessageBox::s_pInst3;
        delete QDlgMessageBox::s_pInst4;
        QGlobalFunc::m_bIsNewSkin = m_bSkin;
        m_data.reset();
    }

    // Builds six rows for each of the 25 tags, 150 in all: one per way of ending the box, with the
    // end type that must be reported.
    void endTypePerTagAndAnswer_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("endType");

        const int tags[] = {MsgDlgBox_Tip,
                            MsgDlgBox_RecordDiskFull,
                            MsgDlgBox_ApplyShare,
                            MsgDlgBox_NoAudioDevice,
                            MsgDlgBox_NoCamera,
                            MsgDlgBox_ApplySpeak,
                            MsgDlgBox_MeetingRoomDlg_EndMeeting,
                            MsgDlgBox_MeetingRoomDlg_HostEndMeeting,
                            MsgDlgBox_ApplyRecord,
                            MsgDlgBox_InviteSpeak,
                            MsgDlgBox_ClearJoinHistory,
                            MsgDlgBox_SwitchNetAccount,
                            MsgDlgBox_ExternalMeetingNotice,
                            MsgDlgBox_JoinNorvaneMeeting,
                            MsgDlgBox_JoinInternalMeeting,
                            MsgDlgBox_JoinInternalMeetingToLogin,
                            MsgDlgBox_SwitchNetAccountShareCode,
                            MsgDlgBox_ExternalMeetingNoticeShareCode,
                            MsgDlgBox_IsEndOtherShare,
                            MsgDlgBox_EndOtherShare,
                            MsgDlgBox_ScreenRecordDenied,
                            MsgDlgBox_CameraDenied,
                            MsgDlgBox_MicrophoneDenied,
                            MsgDlgBox_HostOpenMic,
                            MsgDlgBox_RestartMeeting};
        for (int tag : tags) {
            // Four tags tell a dismissal from a refusal. For tag 17 the close button, red dot,
            // Escape and a close request report MsgBoxEnd_Close, while its Cancel button still
            // reports MsgBoxEnd_Cancel; for tags outside the four, both are Cancel. The test
            // compares plain numbers, so renumbering the enum moves the exception to other
            // questions.
            const bool bNotice = tag == 17 || tag == 18 || tag == 22 || tag == 23;
            const int iClose = bNotice ? MsgBoxEnd_Close : MsgBoxEnd_Cancel;
            // The end type is cast to int because QtTest checks each value against its column's
            // type, and an enum value would not match the int column.
            QTest::addRow("tag %d ok", tag) << tag << "ok" << int(MsgBoxEnd_Accept);
            QTest::addRow("tag %d cancel", tag) << tag << "cancel" << int(MsgBoxEnd_Cancel);
            QTest::addRow("tag %d close button", tag) << tag << "closebutton" << iClose;
            QTest::addRow("tag %d red dot", tag) << tag << "reddot" << iClose;
            QTest::addRow("tag %d escape", tag) << tag << "escape" << iClose;
            QTest::addRow("tag %d close request", tag) << tag << "close" << iClose;
        }
    }

    void endTypePerTagAndAnswer()
    {
        QFETCH(int, tag);
        QFETCH(QString, action);
        QFETCH(int, endType);

        QDlgMessageBox* box = sharedBox();
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        box->setMessage(QStringLiteral("question"), tag, QStringLiteral("确定"), QStringLiteral("取消"),
                        QStringLiteral("提示"));
        QVERIFY(box->isVisible());
        // Showing the question must not report anything by itself, otherwise the count below would
        // not belong to the answer.
        QVERIFY(spy.isEmpty());

        // Each route enters the box at a different point: mouse events on a button, a direct
        // click(), a key press or a close event. All must end in the same single report.
        if (action == QLatin1String("ok"))
            QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        else if (action == QLatin1String("cancel"))
            QTest::mouseClick(button(box, "pushButtonCancel"), Qt::LeftButton);
        else if (action == QLatin1String("closebutton"))
            button(box, "pushButtonClose")->click();   // hidden; clicked only by its owner
        else if (action == QLatin1String("reddot"))
            QTest::mouseClick(button(box, "pushButton_close"), Qt::LeftButton);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            box->close();

        // One report per question, however the box was ended. Receivers act on the tag, so a
        // second signal for the same answer would make them act twice.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toInt(), endType);
        QCOMPARE(spy.first().at(1).toInt(), tag);
        QVERIFY(box->isHidden());
        QCOMPARE(QDlgMessageBox::s_pInst, box);   // hidden, never deleted

        // A hidden box has nothing left to answer.
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        QCOMPARE(spy.size(), 1);
    }

    // Dot 0 is the red one and ends the question; dots 1 and 2 must neither report nor hide the
    // box. The null second argument shows that the handler can do without it.
    void otherMacDotsAreIgnored()
    {
        QDlgMessageBox* box = sharedBox();
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        box->setMessage(QStringLiteral("q"), MsgDlgBox_ApplyShare, QStringLiteral("申请"), QStringLiteral("取消"),
                        QStringLiteral("提示"));
        box->onClickMacBtn(1, nullptr);
        box->onClickMacBtn(2, nullptr);
        QVERIFY(spy.isEmpty());
        QVERIFY(box->isVisible());
        box->onClickMacBtn(0, nullptr);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toInt(), int(MsgBoxEnd_Cancel));
    }

    // The application manager withdraws its question through the close rule.
    void withdrawnQuestionIsReportedAsClosed()
    {
        QDlgMessageBox* box = sharedBox();
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        box->CustomizeDialog(QStringLiteral("没有录屏权限，是否在安全偏好中授权？"), QStringLiteral("马上授权"),
                             QStringLiteral("取消"), MsgDlgBox_ScreenRecordDenied, QStringLiteral("屏幕录制被禁用"));
        // Calls the slot directly, with no click involved. For this tag the close rule yields
        // MsgBoxEnd_Cancel, not MsgBoxEnd_Close, so the receiver sees the same answer as from the
        // Cancel button.
        box->on_pushButtonClose_clicked();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toInt(), int(MsgBoxEnd_Cancel));
        QCOMPARE(spy.first().at(1).toInt(), int(MsgDlgBox_ScreenRecordDenied));
    }

    // Asking again while a question is open overwrites it silently: no end is reported for the
    // first tag, and the one answer carries the second.
    void secondQuestionReplacesTheFirst()
    {
        QDlgMessageBox* box = sharedBox();
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        box->setMessage(QStringLiteral("first"), MsgDlgBox_ApplySpeak, QStringLiteral("申请"), QStringLiteral("取消"),
                        QStringLiteral("提示"));
        box->setMessage(QStringLiteral("second"), MsgDlgBox_ApplyRecord, QStringLiteral("好的"), QString(),
                        QStringLiteral("会议须知"));
        QCOMPARE(label(box, "labelMsg")->text(), QStringLiteral("second"));
        QCOMPARE(label(box, "label")->text(), QStringLiteral("会议须知"));
        // The first question showed this button; the empty cancel text of the second has to hide
        // it again, since the widgets are reused.
        QVERIFY(button(box, "pushButtonCancel")->isHidden());
        QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(1).toInt(), int(MsgDlgBox_ApplyRecord));
    }

    // A handler that asks its next question on the same box: the new
    // question must stay on screen.
    void followUpQuestionFromAHandlerStaysShown()
    {
        QDlgMessageBox* box = sharedBox();
        QList<int> tags;
        // The handle is kept because the lambda refers to local variables while its context object
        // outlives this function. No check stands between connect and disconnect: a failing one
        // would return early and leave the connection with dangling references.
        const QMetaObject::Connection c = connect(
            &QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage, this, [&tags, box](int, int iTag) {
                tags << iTag;
                // Only the first tag asks again. Without this condition, answering the follow-up
                // would raise yet another question.
                if (iTag == MsgDlgBox_SwitchNetAccount)
                    box->setMessage(QStringLiteral("next"), MsgDlgBox_JoinNorvaneMeeting,
                                    QStringLiteral("登录Norvane账号"), QStringLiteral("知道了"), QString());
            });
        box->setMessage(QStringLiteral("first"), MsgDlgBox_SwitchNetAccount, QStringLiteral("切换Norvane账号"),
                        QStringLiteral("继续入会"), QStringLiteral("会议须知"));
        QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        disconnect(c);
        QCOMPARE(tags, QList<int>{MsgDlgBox_SwitchNetAccount});
        // The handler runs inside the click, while the signal is being emitted. The box therefore
        // has to be hidden before it reports: hiding afterwards would take the new question off
        // the screen as well.
        QVERIFY(box->isVisible());
        QCOMPARE(box->m_iMsgTag, int(MsgDlgBox_JoinNorvaneMeeting));
        QCOMPARE(label(box, "labelMsg")->text(), QStringLiteral("next"));
    }

    // What a raiser connected to the shared box ends with its answer: the
    // next raiser's question never reaches the first raiser's slot.
    void answerDropsTheRaisersConnections_data()
    {
        QTest::addColumn<int>("signalKind");
        QTest::addColumn<int>("answer");   // 0 OK, 1 Cancel, 2 red dot
        QTest::newRow("finished, OK") << 0 << 0;
        QTest::newRow("window title, OK") << 1 << 0;
        QTest::newRow("context menu, Cancel") << 2 << 1;
        QTest::newRow("window icon, red dot") << 3 << 2;
    }

    // The first raiser is connected to one of the box's own signals, and that signal is fired by
    // hand before and after the answer. The counter has to go to 1 and stay there, which shows
    // both that the connection worked and that the answer cut it.
    void answerDropsTheRaisersConnections()
    {
        QFETCH(int, signalKind);
        QFETCH(int, answer);
        QDlgMessageBox* box = sharedBox();
        QSignalSpy ends(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        int firstRaiserCalls = 0;
        const auto firstRaiser = [&firstRaiserCalls] { ++firstRaiserCalls; };
        // The box's own lifetime signal is not a raiser's and stays.
        QSignalSpy destroyed(box, &QObject::destroyed);
        const auto fire = [box, signalKind] {
            switch (signalKind) {
            case 0: emit box->finished(0); break;
            case 1: emit box->windowTitleChanged(QStringLiteral("t")); break;
            case 2: emit box->customContextMenuRequested(QPoint()); break;
            case 3: emit box->windowIconChanged(QIcon()); break;
            }
        };
        // Connected before the question is asked, so this also shows that setMessage() leaves the
        // raiser's connections alone; only the answer drops them.
        switch (signalKind) {
        case 0: connect(box, &QDialog::finished, this, firstRaiser); break;
        case 1: connect(box, &QWidget::windowTitleChanged, this, firstRaiser); break;
        case 2: connect(box, &QWidget::customContextMenuRequested, this, firstRaiser); break;
        case 3: connect(box, &QWidget::windowIconChanged, this, firstRaiser); break;
        }
        box->setMessage(QStringLiteral("first"), MsgDlgBox_ApplySpeak, QStringLiteral("申请"), QStringLiteral("取消"),
                        QStringLiteral("提示"));
        fire();
        QCOMPARE(firstRaiserCalls, 1);
        switch (answer) {
        case 0: QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton); break;
        case 1: QTest::mouseClick(button(box, "pushButtonCancel"), Qt::LeftButton); break;
        case 2: box->onClickMacBtn(0, nullptr); break;
        }
        QCOMPARE(ends.size(), 1);

        // A second raiser asks on the same box.
        box->setMessage(QStringLiteral("second"), MsgDlgBox_ApplyRecord, QStringLiteral("申请"),
                        QStringLiteral("取消"), QStringLiteral("提示"));
        fire();
        // Still 1 after two firings. The answer itself must not reach the first raiser either: in
        // the finished row, a box that emitted finished() before cutting the connection would
        // bring this to 2.
        QCOMPARE(firstRaiserCalls, 1);
        // The box's own buttons still answer.
        QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        // The button connections start at the child buttons, not at the box, and have to outlast
        // the cut; otherwise the second question could not be answered.
        QCOMPARE(ends.size(), 2);
        QCOMPARE(ends.last().at(1).toInt(), int(MsgDlgBox_ApplyRecord));
        delete QDlgMessageBox::s_pInst;
        QCOMPARE(destroyed.size(), 1);
    }

    // Covers who owns the shared boxes and which window they remember. The main box is made on
    // demand by GetInstance(), while the second and third are created by the caller and stored in
    // their statics by hand.
    void sharedInstances()
    {
        delete QDlgMessageBox::s_pInst;
        QCOMPARE(QDlgMessageBox::s_pInst, nullptr);
        QWidget room;
        QDlgMessageBox* a = QDlgMessageBox::GetInstance(&room, true);
        QVERIFY(a);
        QCOMPARE(QDlgMessageBox::s_pInst, a);
        // The window passed in is only remembered, not made the Qt parent. As a child, the box
        // would be deleted together with the room, which here is a local variable.
        QCOMPARE(a->parentWidget(), nullptr);
        QCOMPARE(a->m_pParentWgt.data(), &room);
        QDlgMessageBox* b = QDlgMessageBox::GetInstance(nullptr, false);
        QCOMPARE(b, a);
        // Each call replaces the remembered window, even with null, so placement follows the
        // latest caller and not the one who made the box.
        QCOMPARE(b->m_pParentWgt.data(), nullptr);

        // The other shared boxes are made by their raisers and stay apart.
        QCOMPARE(QDlgMessageBox::s_pInst2, nullptr);
        QDlgMessageBox::s_pInst2 = new QDlgMessageBox;
        QDlgMessageBox::s_pInst3 = new QDlgMessageBox;
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigEndDlgMessage);
        a->setMessage(QStringLiteral("a"), MsgDlgBox_ApplyShare, QStringLiteral("申请"), QStringLiteral("取消"),
                      QStringLiteral("提示"));
        QDlgMessageBox::s_pInst2->setMessage(QStringLiteral("b"), MsgDlgBox_ScreenRecordDenied,
                                             QStringLiteral("马上授权"), QStringLiteral("取消"),
                                             QStringLiteral("屏幕录制被禁用"));
        QDlgMessageBox::s_pInst3->setMessage(QStringLiteral("c"), MsgDlgBox_MicrophoneDenied,
                                             QStringLiteral("马上授权"), QStringLiteral("取消"),
                                             QStringLiteral("麦克风被禁用"));
        QVERIFY(a->isVisible() && QDlgMessageBox::s_pInst2->isVisible() && QDlgMessageBox::s_pInst3->isVisible());
        QTest::mouseClick(button(QDlgMessageBox::s_pInst2, "pushButtonCancel"), Qt::LeftButton);
        // Three questions are open at once, but answering one reports only its own tag and leaves
        // the other two on screen.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(1).toInt(), int(MsgDlgBox_ScreenRecordDenied));
        QVERIFY(a->isVisible() && QDlgMessageBox::s_pInst3->isVisible());

        // A deleted box never stays behind in its static.
        delete QDlgMessageBox::s_pInst2;
        delete QDlgMessageBox::s_pInst3;
        // The boxes were put into the statics from outside, yet deleting them clears the pointers,
        // so a later null test or delete meets no dangling address.
        QCOMPARE(QDlgMessageBox::s_pInst2, nullptr);
        QCOMPARE(QDlgMessageBox::s_pInst3, nullptr);
        a->hide();
    }

    // One row per way of showing the box. An empty OK or cancel text means that button is hidden,
    // and its x is then -1 and not compared. A lone button sits at x 150; a pair sits 56 pixels to
    // either side of that, Cancel at 94 and OK at 206.
    void showOperations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expectTitle");
        QTest::addColumn<bool>("okShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<int>("okX");
        QTest::addColumn<int>("cancelX");

        QTest::newRow("setMessage two") << "setMessage" << "确认" << "取消" << "提示" << "提示" << true << true << 206 << 94;
        QTest::newRow("setMessage ok") << "setMessage" << "确定" << "" << "提示" << "提示" << true << false << 150 << -1;
        QTest::newRow("setMessage cancel") << "setMessage" << "" << "知道了" << "" << "" << false << true << -1 << 150;
        // setMessage2() takes neither a cancel text nor a title, so the two "ignored" entries are
        // never passed on, and the title has to come from the box itself.
        QTest::newRow("setMessage2") << "setMessage2" << "确定" << "ignored" << "ignored" << "提示" << true << false
                                     << 150 << -1;
        QTest::newRow("CustomizeDialog") << "CustomizeDialog" << "切换Norvane账号" << "继续入会" << "会议须知"
                                         << "会议须知" << true << true << 206 << 94;
        QTest::newRow("CustomizeDialogInParentCenter") << "CustomizeDialogInParentCenter" << "马上授权" << "取消"
                                                       << "摄像头被禁用" << "摄像头被禁用" << true << true << 206 << 94;
        QTest::newRow("CustomizeDialog2") << "CustomizeDialog2" << "好的" << "ignored" << "会议须知" << "会议须知"
                                          << true << false << 150 << -1;
    }

    void showOperations()
    {
        QFETCH(QString, op);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        QFETCH(QString, title);
        QFETCH(QString, expectTitle);
        QFETCH(bool, okShown);
        QFETCH(bool, cancelShown);
        QFETCH(int, okX);
        QFETCH(int, cancelX);

        QDlgMessageBox* box = sharedBox();
        const QString msg = QStringLiteral("您正在加入外部会议，为保证您的数据安全，会议结束后您将无法获取会议相关信息");
        const int tag = MsgDlgBox_ExternalMeetingNotice;
        // The argument order differs between the operations: setMessage() takes the tag right
        // after the message, the Customize family takes it after the button texts.
        if (op == QLatin1String("setMessage"))
            box->setMessage(msg, tag, ok, cancel, title);
        else if (op == QLatin1String("setMessage2"))
            box->setMessage2(msg, tag, ok);
        else if (op == QLatin1String("CustomizeDialog"))
            box->CustomizeDialog(msg, ok, cancel, tag, title);
        else if (op == QLatin1String("CustomizeDialogInParentCenter"))
            box->CustomizeDialogInParentCenter(msg, ok, cancel, tag, title);
        else
            box->CustomizeDialog2(msg, ok, tag, title);

        QVERIFY(box->isVisible());
        QCOMPARE(box->m_iMsgTag, tag);
        QCOMPARE(label(box, "labelMsg")->text(), msg);
        QCOMPARE(label(box, "label")->text(), expectTitle);
        QPushButton* pOK = button(box, "pushButtonOK");
        QPushButton* pCancel = button(box, "pushButtonCancel");
        // isHidden() tells whether the button itself was hidden, regardless of the state of its
        // parents, which is what the layout decides on.
        QCOMPARE(!pOK->isHidden(), okShown);
        QCOMPARE(!pCancel->isHidden(), cancelShown);
        if (okShown) {
            QCOMPARE(pOK->text(), ok);
            QCOMPARE(pOK->pos(), QPoint(okX, 156));
        }
        if (cancelShown) {
            QCOMPARE(pCancel->text(), cancel);
            QCOMPARE(pCancel->pos(), QPoint(cancelX, 156));
        }
        QVERIFY(label(box, "labelIcon")->isHidden());
        QVERIFY(button(box, "pushButtonClose")->isHidden());
        // The title sits centred at the top.
        QLabel* pTitle = label(box, "label");
        QCOMPARE(pTitle->y(), 16);
        // Centred in the frame by the label's current width, so the label has to be resized to
        // each new title before it is placed.
        QCOMPARE(pTitle->x(), (frame(box)->width() - pTitle->width()) / 2);
        box->hide();
    }

    // The onParent column differs from withParent in the last two rows: CustomizeDialog() and
    // CustomizeDialog2() centre on the screen even when a window is known. The other two fall back
    // to the screen only when there is none.
    void placement_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<bool>("onParent");   // else centred on the screen

        QTest::newRow("setMessage2 on its window") << "setMessage2" << true << true;
        QTest::newRow("setMessage2 without window") << "setMessage2" << false << false;
        QTest::newRow("in parent centre") << "CustomizeDialogInParentCenter" << true << true;
        QTest::newRow("in parent centre without window") << "CustomizeDialogInParentCenter" << false << false;
        QTest::newRow("CustomizeDialog on screen") << "CustomizeDialog" << true << false;
        QTest::newRow("CustomizeDialog2 on screen") << "CustomizeDialog2" << true << false;
    }

    void placement()
    {
        QFETCH(QString, op);
        QFETCH(bool, withParent);
        QFETCH(bool, onParent);

        QWidget room;
        room.setGeometry(40, 60, 900, 640);
        room.show();
        QDlgMessageBox* box = sharedBox();
        // sharedBox() passes null, so without this line the box knows no window.
        if (withParent)
            box->m_pParentWgt = &room;
        if (op == QLatin1String("setMessage2"))
            box->setMessage2(QStringLiteral("m"), MsgDlgBox_Tip, QStringLiteral("确定"));
        else if (op == QLatin1String("CustomizeDialogInParentCenter"))
            box->CustomizeDialogInParentCenter(QStringLiteral("m"), QStringLiteral("确定"), QStringLiteral("取消"),
                                               MsgDlgBox_Tip, QStringLiteral("提示"));
        else if (op == QLatin1String("CustomizeDialog"))
            box->CustomizeDialog(QStringLiteral("m"), QStringLiteral("确定"), QStringLiteral("取消"), MsgDlgBox_Tip,
                                 QStringLiteral("提示"));
        else
            box->CustomizeDialog2(QStringLiteral("m"), QStringLiteral("确定"), MsgDlgBox_Tip, QStringLiteral("提示"));

        // Uses pos(), which on a decorated window includes the frame, together with size(), which
        // does not. Switching to geometry() would shift the expected point by the title bar and
        // border.
        const QPoint expected = onParent ? centredIn(QRect(room.pos(), room.size()), box->size())
                                         : centredIn(QGuiApplication::primaryScreen()->geometry(), box->size());
        QCOMPARE(box->pos(), expected);
        // The second placement 50 ms later puts it at the same place.
        box->move(0, 0);
        QTRY_COMPARE(box->pos(), expected);
        box->hide();
    }

    // The window to centre on may be gone by the time the box is shown.
    void parentWindowDestroyedBeforeShow()
    {
        QDlgMessageBox* box = sharedBox();
        auto* room = new QWidget;
        room->setGeometry(10, 10, 300, 300);
        box->m_pParentWgt = room;
        delete room;
        // The remembered pointer clears itself when the window dies, so the box takes the same
        // path as with no window at all and centres on the primary screen.
        QVERIFY(box->m_pParentWgt.isNull());
        box->setMessage2(QStringLiteral("m"), MsgDlgBox_Tip, QStringLiteral("确定"));
        QCOMPARE(box->pos(), centredIn(QGuiApplication::primaryScreen()->geometry(), box->size()));
        box->hide();
    }

    void dragging_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
    }

    // Only the left button held on its own drags the box; with the right one held as well it must
    // stay put.
    void dragging()
    {
        QFETCH(int, buttons);
        QFETCH(bool, moves);

        QDlgMessageBox* box = sharedBox();
        box->setMessage(QStringLiteral("m"), MsgDlgBox_Tip, QStringLiteral("确定"), QString(), QStringLiteral("提示"));
        // Gives the drag a known origin. No event loop runs from here to the check, so a delayed
        // placement cannot move the box in between.
        box->move(100, 100);
        QWidget* frameWidget = frame(box);
        const QPoint start = box->mapToGlobal(QPoint(200, 100));
        const Qt::MouseButtons held(buttons);
        const Qt::MouseButton first = (buttons & Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
        sendMouse(frameWidget, QEvent::MouseButtonPress, start, first, held);
        sendMouse(frameWidget, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, held);
        // The second move tells an absolute drag from a summed one. The pointer is now 50, 40 from
        // the press, so the box belongs at (150, 140); adding both offsets to the start would give
        // (180, 160).
        sendMouse(frameWidget, QEvent::MouseMove, start + QPoint(50, 40), Qt::NoButton, held);
        QCOMPARE(box->pos(), moves ? QPoint(150, 140) : QPoint(100, 100));
        sendMouse(frameWidget, QEvent::MouseButtonRelease, start + QPoint(50, 40), first, Qt::NoButton);
        box->hide();
    }

    // With uiStyle on, the colours follow the skin flag. With it off, both skins must give the
    // same fixed colours, hence two rows with equal expectations.
    void palettes_data()
    {
        QTest::addColumn<bool>("newSkin");
        QTest::addColumn<bool>("uiStyle");
        QTest::addColumn<QString>("frameColour");
        QTest::addColumn<QString>("okColour");
        QTest::addColumn<QString>("titleColour");
        QTest::addColumn<QString>("cancelBackground");
        QTest::addColumn<QString>("outline");

        QTest::newRow("light palette") << true << true << "#FFFFFF" << "#00AAA6" << "#262626" << "transparent"
                                       << "#D5D9DF";
        QTest::newRow("dark palette") << false << true << "#383C44" << "#5998FF" << "#E6E9ED" << "#565E6C"
                                      << "#5A5F6A";
        QTest::newRow("fixed look, light") << true << false << "#FFFFFF" << "#5998FF" << "#3F434A" << "transparent"
                                           << "#D5D9DF";
        QTest::newRow("fixed look, dark") << false << false << "#FFFFFF" << "#5998FF" << "#3F434A" << "transparent"
                                          << "#D5D9DF";
    }

    void palettes()
    {
        QFETCH(bool, newSkin);
        QFETCH(bool, uiStyle);
        QFETCH(QString, frameColour);
        QFETCH(QString, okColour);
        QFETCH(QString, titleColour);
        QFETCH(QString, cancelBackground);
        QFETCH(QString, outline);

        // Set before the box is built, so that construction and setUIStyle() both see the skin
        // under test.
        QGlobalFunc::m_bIsNewSkin = newSkin;
        QDlgMessageBox box;
        box.setUIStyle(uiStyle);
        // The outline parts the box from the window under it.
        QCOMPARE(frame(&box)->styleSheet(),
                 QStringLiteral("#frame{background:%1;border:1px solid %2;border-radius:4px;}").arg(frameColour, outline));
        QVERIFY(button(&box, "pushButtonOK")->styleSheet().contains(QStringLiteral("background:") + okColour));
        QVERIFY(label(&box, "label")->styleSheet().contains(QStringLiteral("color:") + titleColour));
        QVERIFY(button(&box, "pushButtonCancel")
                    ->styleSheet()
                    .startsWith(QStringLiteral("#pushButtonCancel{background:") + cancelBackground));
        // The resource sheet is loaded with the palette's colours filled in.
        const QString sheet = box.styleSheet();
        QVERIFY(sheet.contains(QStringLiteral("#frame")));
        // The resource sheet follows the skin flag alone, even in the fixed look. The "fixed look,
        // light" row expects #5998FF on the OK button but #00AAA6 in this sheet.
        QVERIFY(sheet.contains(newSkin ? QStringLiteral("#00AAA6") : QStringLiteral("#5998FF")));
        // A placeholder name still present would mean that the colour substitution was skipped for
        // it.
        QVERIFY(!sheet.contains(QStringLiteral("#popdlgbkcolor")));
        QGlobalFunc::m_bIsNewSkin = m_bSkin;
    }

    // Outside a meeting every shown box takes the fixed light look.
    void shownOutsideAMeetingLooksLight()
    {
        QGlobalFunc::m_bIsNewSkin = false;
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(nullptr, true);
        // Taken without sharedBox(), so in a full run this is the box left by an earlier test. The
        // dark palette must be in place after GetInstance() all the same, which makes the change
        // to light below attributable to setMessage().
        QVERIFY(frame(box)->styleSheet().contains(QStringLiteral("#383C44")));
        box->setMessage(QStringLiteral("m"), MsgDlgBox_Tip, QStringLiteral("确定"), QString(), QStringLiteral("提示"));
        QCOMPARE(frame(box)->styleSheet(), QStringLiteral("#frame{background:#FFFFFF;border:1px solid #D5D9DF;border-radius:4px;}"));
        QVERIFY(label(box, "labelMsg")->styleSheet().contains(QStringLiteral("#3F434A")));
        box->hide();
        QGlobalFunc::m_bIsNewSkin = m_bSkin;
    }

    // The signal carries the box and whether it is shown. Only the last emission is compared, so
    // repeated reports while showing are allowed, but the final state must be right.
    void reportsShownAndHiddenToTheWhiteboard()
    {
        QDlgMessageBox* box = sharedBox();
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDialogShow);
        box->setMessage(QStringLiteral("m"), MsgDlgBox_Tip, QStringLiteral("确定"), QString(), QStringLiteral("提示"));
        QVERIFY(!spy.isEmpty());
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(spy.last().at(0).value<QWidget*>(), static_cast<QWidget*>(box));
        QCOMPARE(spy.last().at(1).toBool(), true);
        QTest::mouseClick(button(box, "pushButtonOK"), Qt::LeftButton);
        QCOMPARE(spy.last().at(1).toBool(), false);
    }

    // The state of a box before any question: no tag, no user data, no customer, and Cancel
    // hidden. The icons are already loaded, although showing a question keeps labelIcon and
    // pushButtonClose hidden.
    void flagsAndForm()
    {
        QDlgMessageBox box;
        QCOMPARE(box.size(), QSize(400, 210));
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!box.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(WindowKind::kindOf(&box), WindowKind::Kind::Dialog);
        QCOMPARE(box.m_iMsgTag, 0);
        QCOMPARE(box.m_pUserData, nullptr);
        QVERIFY(box.m_qstrMsgData.isEmpty());
        QCOMPARE(box.m_customerInfo.customer_id, 0);
        QVERIFY(box.m_customerInfo.device_id.empty());
        QVERIFY(button(&box, "pushButtonCancel")->isHidden());
        QVERIFY(!label(&box, "labelIcon")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!button(&box, "pushButtonClose")->icon().isNull());
    }
};

// The test class with Q_OBJECT lives in a source file, so its moc output has to be included here;
// without it the meta-object is undefined at link time.
ZEL_KIT_TEST_MAIN(TestQDlgMessageBox)
#include "tst_qdlgmessagebox.moc"
