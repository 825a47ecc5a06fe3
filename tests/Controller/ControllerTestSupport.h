#pragma once
// What the meeting controller's tests share: a scenario with every kind of
// room, a clean state per test, log capture and looks at toasts and boxes.
//
// The controller is one object for the whole process and connects to the
// library's listener once, so a test class keeps one stand-in for all its
// tests and reloads the scenario instead of resetting the stand-in.

#include "TestSupport.h"
#include "ToastProbe.h"

#include "Common/ModalRunner.h"
#include "Common/ProcessExit.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Controller/MeetingController.h"
#include "Controller/ReportIniWriter.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QLabel>
#include <QMutex>
#include <QPointer>
#include <QScopedValueRollback>

#include <utility>

namespace ControllerTest {

// Rooms: open (with a later joiner), with password, not started, full,
// private, share-code sessions (public and private), and a running room of
// the "owner" account.
inline QByteArray scenario(const char* savedAccount)
{
    QByteArray json = R"({
  "accounts": [
    { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户", "customerId": "90001" },
    { "account": "corp", "password": "p2", "userId": "u30001", "nickname": "企业用户", "customerId": "90003",
      "private": true },
    { "account": "owner", "password": "p3", "userId": "u10002", "nickname": "王主持", "customerId": "90002" }
  ],
  "savedAccount": "SAVED",
  "rooms": [
    { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
      "attendees": [
        { "userId": "u10009", "nickname": "赵主持", "role": 1 },
        { "userId": "u20001", "nickname": "李四" },
        { "userId": "u20002", "nickname": "晚到者", "joinLater": true } ] },
    { "number": "100000002", "topic": "项目评审", "password": "8866", "owner": "u10009", "started": true },
    { "number": "100000003", "topic": "季度总结", "owner": "u10009", "started": false },
    { "number": "100000004", "topic": "全员大会", "owner": "u10009", "started": true, "full": true },
    { "number": "200000001", "topic": "企业内会", "owner": "u30009", "started": true, "private": true },
    { "number": "300000001", "topic": "投屏会话", "owner": "u10009", "started": true, "shareCode": "SC1234" },
    { "number": "300000002", "topic": "企业投屏", "owner": "u30009", "started": true, "shareCode": "PC5678",
      "private": true },
    { "number": "400000001", "topic": "王主持的会", "owner": "u10002", "started": true }
  ]
})";
    json.replace("SAVED", savedAccount);
    return json;
}

// Collects the log lines while it lives.
class LogCapture {
public:
    LogCapture() { s_self = this; m_prev = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(m_prev); s_self = nullptr; }
    QStringList lines() const { QMutexLocker l(&m_mutex); return m_lines; }
    bool contains(const QString& part) const
    {
        for (const QString& line : lines())
            if (line.contains(part))
                return true;
        return false;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (LogCapture* self = s_self) {
            QMutexLocker l(&self->m_mutex);
            self->m_lines << msg;
        }
    }
    static inline LogCapture* s_self = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_prev = nullptr;
};

// Ids of the library's messages as the main thread receives them.
struct MsgIds : QObject {
    MsgIds()
    {
        connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
                [this](int msg, uintptr_t, uintptr_t) { ids.append(msg); });
    }
    QVector<int> ids;
};

inline MeetingController* controller() { return MeetingController::Instance(); }

// The start every controller test class shares: no proxy from the machine,
// a private user-data directory, the exit hook counting, the controller made.
inline std::unique_ptr<TestSupport::ScopedUserData> startControllerTests(int* exits)
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    auto data = std::make_unique<TestSupport::ScopedUserData>();
    ProcessExit::setHook([exits](int) { ++*exits; });
    controller();
    return data;
}
inline MeetingRoomDialog* room() { return controller()->GetMeetingRoomDialogPtr(); }

using ToastProbe::clearToasts;
using ToastProbe::toastCount;
using ToastProbe::toastTexts;

// The shared in-meeting box: visible, its tag and its message.
inline bool boxShows(int tag, const QString& textPart = {})
{
    QDlgMessageBox* box = QDlgMessageBox::s_pInst;
    if (!box || !box->isVisible() || box->m_iMsgTag != tag)
        return false;
    auto* msg = box->findChild<QLabel*>(QStringLiteral("labelMsg"));
    return textPart.isEmpty() || (msg && msg->text().contains(textPart));
}

inline void hideBox()
{
    if (QDlgMessageBox::s_pInst)
        QDlgMessageBox::s_pInst->hide();
}

// Closes a room left open and waits until it is gone.
inline void closeRoom()
{
    QPointer<MeetingRoomDialog> open = room();
    if (open) {
        CGlobal::m_startType = 0;
        QGlobalData::Instance().m_bExitAPP = false;
        controller()->slotCloseMeetingRoom(MEETING_END_LEAVE);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A fresh state: scenario loaded (savedAccount logs in when logIn), no room,
// journal and switches empty, the settings of a join back to their defaults.
inline void freshState(const char* account, bool logIn)
{
    // Not settled first: what the last test's meeting still has coming (an
    // end countdown, a delayed answer) is dropped with the scenario's reset.
    closeRoom();
    ModalRunner::clearAnswerer();
    ZelSim::clearSwitches();
    QVERIFY(ZelSim::loadScenario(scenario(account)));
    CGlobal& g = CGlobal::Instance();
    CGlobal::m_startType = 0;
    g.m_bIsInvite = false;
    g.m_strRoomID.clear();
    g.m_qstrRoomPwd.clear();
    g.m_iJoinUserType = 0;
    g.m_iAnonymousCloudType = 0;
    g.m_strCurMeetingID.clear();
    g.m_bIsZelChatMeeting = false;
    g.m_iChatMicOn = 0;
    g.m_iChatCameraOn = 0;
    g.m_iChatMeetingScope = 0;
    g.m_strZelchatPersons.clear();
    QGlobalData::Instance().m_bExitAPP = false;
    QGlobalData::Instance().m_bJoinByShareCode = false;
    controller()->m_bLogoutAfterMeeting = false;
    controller()->SetJoinByShareCode(QString(), false);
    hideBox();
    if (logIn) {
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    }
    ZelSim::clearJournal();
}

// Waits until the room's own opening steps are all done: held events
// taken, media room entered, every tile on the screen module. A test that
// acts on the room after that sees no later step undo what it did. False
// on a hang.
inline bool waitForRoomReady()
{
    return QTest::qWaitFor(
               [] {
                   MeetingRoomDialog* r = room();
                   return r && r->isInitComplete()
                          && ZelSim::callCount(QStringLiteral("CZelRTCHelper::EnterMeeting")) > 0
                          && ZelSim::callCount(QStringLiteral("ZELScreen_JoinMeetingFinish")) > 0;
               },
               60000)
           && ZelSim::settle();
}

// The join name and the report values are written on short detached
// threads; they must be done before the user-data directory goes away.
inline void waitForDetachedWriters()
{
    QVERIFY(QGlobalFunc::WaitJoinMeetingNameSaved());
    QVERIFY(ReportIniWriter::waitIdle());
}

// For a test that looks at a room while it leaves, or moves to a group, with
// a silent media room: the exit ends only when the room is closed, not on a
// watchdog that a slow machine would reach before the test's next step.
class LeaveHeldOpen {
public:
    LeaveHeldOpen()
        : m_exitMs(std::exchange(MeetingRoomDialog::s_iRtcExitWatchdogMs, kHeldMs)),
          m_groupMs(std::exchange(MeetingRoomDialog::s_iRtcExitForGroupMs, kHeldMs))
    {
    }
    ~LeaveHeldOpen()
    {
        MeetingRoomDialog::s_iRtcExitWatchdogMs = m_exitMs;
        MeetingRoomDialog::s_iRtcExitForGroupMs = m_groupMs;
    }
    LeaveHeldOpen(const LeaveHeldOpen&) = delete;
    LeaveHeldOpen& operator=(const LeaveHeldOpen&) = delete;

private:
    static constexpr int kHeldMs = 3600 * 1000;
    int m_exitMs;
    int m_groupMs;
};

// One test class's run with the controller: begin() in initTestCase, end()
// in cleanupTestCase, which closes a room left open and waits for the
// writers the meeting started before the user-data directory goes.
class ControllerTestRun {
public:
    // A leave finishes 50 ms after the media room was left, not two seconds,
    // and a new room takes the events held for it after a few milliseconds:
    // waiting out the program's delays would be most of a test's time.
    void begin()
    {
        m_data = startControllerTests(&m_exits);
        m_exitWatchdogMs = std::exchange(MeetingRoomDialog::s_iRtcExitWatchdogMs, 50);
        m_roomInitMs = std::exchange(MeetingController::s_iRoomInitMs, 10);
    }
    void end()
    {
        closeRoom();
        MeetingRoomDialog::s_iRtcExitWatchdogMs = m_exitWatchdogMs;
        MeetingController::s_iRoomInitMs = m_roomInitMs;
        waitForDetachedWriters();
        ProcessExit::setHook({});
        m_data.reset();
    }
    // How often the program asked to exit.
    int exits() const { return m_exits; }

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    int m_exitWatchdogMs = 0;
    int m_roomInitMs = 0;
};

// While it lives, a new room takes the events held for it after a few
// milliseconds instead of two seconds, as under ControllerTestRun: for tests
// without one.
class QuickRoomInit {
    QScopedValueRollback<int> m_delay{MeetingController::s_iRoomInitMs, 10};
};

// The arguments of the last call of name, as a list.
inline QVariantList lastArgs(const QString& name) { return ZelSim::lastCall(name).args; }

} // namespace ControllerTest
