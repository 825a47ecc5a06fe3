// Escape in a dialog the user has in front of him closes it, under the
// program's own application object, which keeps the key from everything
// else: the key is the dialog's, so the hub hears nothing (a full-screen
// room behind stays as it is).
#include "TestSupport.h"

#include "Common/ModalRunner.h"
#include "Component/WindowKind.h"
#include "Dialog/ConfirmWidget3.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/MainUIMessageBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MainUI/MainUIMeetingJoinPasswordDlg.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiProfileModifyNicknameDlg.h"
#include "MainUI/MeetingInviteInfo.h"
#include "MeetingRoom/Attendees/MeetingModifyNameDlg.h"
#include "MeetingRoom/Attendees/MeetingRoomCheckInDialog.h"
#include "QGlobalDataSignals.h"
#include "QMyGlobalApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// How the user gets the dialog in front of him; it may run it modally and
// return only once it is gone.
using Opener = std::function<void()>;

struct Row {
    const char* name;
    const char* className;   // of the dialog to find in front
    Opener open;
};

// The main window's 会议分享: the scheduled meeting's 分享 hands the
// invitation to the main window, which runs the dialog modally.
void shareFromTheMainWindow()
{
    MainUiDlg main;
    main.show();
    MeetingInviteInfo info;
    info.invitation = QStringLiteral("王主持");
    info.link = QStringLiteral("https://m.example/j?meetingId=1");
    info.number = QStringLiteral("123456789");
    info.subject = QStringLiteral("周会");
    info.start = QDateTime(QDate(2026, 5, 7), QTime(10, 0));
    info.end = QDateTime(QDate(2026, 5, 7), QTime(11, 0));
    emit QGlobalDataSignals::Instance().sigShareMeetingInviteInfo(&info);
}

// The meeting's own 会议分享, opened as the room opens it.
void shareInTheMeeting()
{
    static std::unique_ptr<MainUIMeetingShareDlg> dlg;
    dlg = std::make_unique<MainUIMeetingShareDlg>(nullptr);
    dlg->SetStyleSheetFile(QStringLiteral(":/qss/mainuimeetingsharedlg-meeting.qss"), true);
    dlg->SetMeetingNumber(QStringLiteral("123 456 789"));
    dlg->InitDlg();
    WindowKind::openForUser(dlg.get());
}

// The meeting's 签到, opened as the room opens it from 更多; the user's
// focus lands on 结束签到. A plain widget, not a QDialog.
void checkInInTheMeeting()
{
    static std::unique_ptr<MeetingRoomCheckInDialog> dlg;
    dlg = std::make_unique<MeetingRoomCheckInDialog>(nullptr);
    dlg->hide();
    WindowKind::openForUser(dlg.get());
    dlg->endButton()->setFocus();
}

const Row kRows[] = {
    {"会议分享 from the main window", "MainUIMeetingShareDlg", shareFromTheMainWindow},
    {"会议分享 in a meeting", "MainUIMeetingShareDlg", shareInTheMeeting},
    {"message box", "DlgLumoMsgBox",
     [] {
         DlgLumoMsgBox::ShowLumoMsgBox(QStringLiteral("提示"), QStringLiteral("确定离开吗？"), nullptr, nullptr, false,
                                       QStringLiteral("确定"), QStringLiteral("取消"));
     }},
    {"main window's message box", "MainUIMessageBox",
     [] {
         MainUIMessageBox box(QStringLiteral("确定删除吗？"));
         ModalRunner::exec(&box);
     }},
    {"tagged question", "QDlgMessageBox",
     [] {
         QDlgMessageBox::GetInstance(nullptr, false)
             ->setMessage(QStringLiteral("确定吗？"), MsgDlgBox_RestartMeeting, QStringLiteral("确定"),
                          QStringLiteral("取消"), QStringLiteral("提示"));
     }},
    {"three-way question", "ConfirmWidget3",
     [] {
         ConfirmWidget3 box(false);
         box.CustomizeDialog(QStringLiteral("会议进行中"), QStringLiteral("是"), QStringLiteral("返回"),
                             QStringLiteral("取消"), QStringLiteral("提示"), nullptr);
         ModalRunner::exec(&box);
     }},
    {"join password", "MainUIMeetingJoinPasswordDlg",
     [] {
         MainUIMeetingJoinPasswordDlg dlg;
         ModalRunner::exec(&dlg);
     }},
    {"nickname editor", "MainUiProfileModifyNicknameDlg",
     [] {
         MainUiProfileModifyNicknameDlg dlg;
         ModalRunner::exec(&dlg);
     }},
    {"签到 in a meeting", "MeetingRoomCheckInDialog", checkInInTheMeeting},
    {"rename in a meeting", "MeetingModifyNameDlg",
     [] {
         auto* dlg = new MeetingModifyNameDlg(nullptr, [](int, QString&) {}, QStringLiteral("王五"), 16);
         dlg->setAttribute(Qt::WA_DeleteOnClose);
         WindowKind::openForUser(dlg);
     }},
};

// The shown top-level widget of that class, null when none is.
QWidget* shownOf(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

} // namespace

class TstDialogEscape : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w))
                w->hide();
    }

    void escapeClosesTheDialog_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].name) << i;
    }
    void escapeClosesTheDialog()
    {
        QFETCH(int, row);
        QVERIFY(qobject_cast<QMyGlobalApplication*>(QCoreApplication::instance()));
        const Row& r = kRows[row];
        QSignalSpy escapes(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);

        // Looked at while it is open, also inside its modal run: once it
        // has the focus, the user presses Escape where he types.
        bool pressed = false;
        bool closed = false;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QPointer<QWidget> dlg = shownOf(r.className);
            if (!dlg) {
                if (waited.elapsed() > TestWaits::kHangMs)
                    poll.stop();
                return;
            }
            if (dlg->windowHandle() != QGuiApplication::focusWindow()) {
                if (waited.elapsed() > TestWaits::kHangMs) {
                    poll.stop();
                    dlg->hide();
                }
                return;
            }
            poll.stop();
            pressed = true;
            TestSupport::keyClickWindow(QGuiApplication::focusWindow(), Qt::Key_Escape);
            // Gone, or hidden.
            closed = !dlg || !dlg->isVisible();
            // A modal run left open would never return.
            if (!closed)
                dlg->hide();
        });
        poll.start();
        r.open();
        QTRY_VERIFY_WITH_TIMEOUT(!poll.isActive(), TestWaits::kHangMs + 5000);
        QVERIFY2(pressed, "the dialog never had the focus");
        QVERIFY2(closed, "Escape left the dialog open");
        QCOMPARE(escapes.count(), 0);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstDialogEscape)
#include "tst_dialogescape.moc"
