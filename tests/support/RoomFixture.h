#pragma once
// A meeting joined through the controller on the stand-in, for the tests of
// the room window: the join, typed access to the room, its records and its
// toolbar, and the close.
//
// A failed QVERIFY inside a helper returns from the helper only, so join()
// and close() report every failed step by returning false: a test writes
// QVERIFY(m_room.join()) and never goes on to use a room that is not there.
// Accessors that may find nothing (a record, a room that closed) return
// null, for the test to QVERIFY before it uses them.

#include "../Controller/ControllerTestSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <functional>
#include <string>

namespace RoomTest {

// How a test joins.
struct Join {
    enum Wait {
        Settled,   // the library's answers are in and the room exists
        Ready,     // also the room's own opening steps are done (waitForRoomReady)
    };
    const char* account = "demo";   // logged in before the join
    const char* number = "100000001";
    QString name = QStringLiteral("小明");
    bool mic = true;
    bool camera = true;
    Wait wait = Ready;
    bool clearJournal = true;
    // A scenario of the test's own instead of the controller tests' one.
    QByteArray scenario;
    // Runs on the fresh state, before the join: devices, switches, rights.
    std::function<bool()> before;

    // The "owner" account in its own running meeting, where it is host.
    static Join asHost()
    {
        Join j;
        j.account = "owner";
        j.number = "400000001";
        return j;
    }
    Join& settledOnly()
    {
        wait = Settled;
        return *this;
    }
    Join& withDevices(bool micOn, bool cameraOn)
    {
        mic = micOn;
        camera = cameraOn;
        return *this;
    }
};

class RoomFixture {
public:
    // A fresh state, then the join; true once the room is there with its
    // toolbar and the local record (and done opening, for Join::Ready).
    [[nodiscard]] bool join(const Join& how = {})
    {
        using namespace ControllerTest;
        const bool ownScenario = !how.scenario.isEmpty();
        if (!close())
            return failed("the close of the room before");
        freshState(how.account, !ownScenario);
        if (QTest::currentTestFailed())
            return failed("the fresh state");
        if (ownScenario) {
            if (!ZelSim::loadScenario(how.scenario))
                return failed("the test's scenario");
            CZelAccountHelper::GetInstance()->ProcessLogin(0);
            if (!ZelSim::settle() || !CZelAccountHelper::GetInstance()->IsUserLogon())
                return failed("the log-in");
            ZelSim::clearJournal();
        }
        if (how.before && !how.before())
            return failed("the test's preparation");
        return enter(how);
    }

    // The next meeting as the program joins it after a leave: the account
    // stays logged in and nothing of the library or the settings is reset
    // before (how.account, how.scenario and how.before are not used). True
    // as for join.
    [[nodiscard]] bool joinNext(const Join& how)
    {
        if (room())
            return failed("a room still open");
        // The opening steps are told by the journal: this meeting's only.
        ZelSim::clearJournal();
        return enter(how);
    }

    // Closes the room left open and waits until it is gone.
    [[nodiscard]] bool close()
    {
        ControllerTest::closeRoom();
        return QTest::qWaitFor([] { return ControllerTest::room() == nullptr; }, 60000);
    }

    // Null once the room closed.
    MeetingRoomDialog* room() const { return ControllerTest::room(); }
    ToolBarWidget* toolbar() const { return room() ? room()->GetToolbarWidget() : nullptr; }
    CVideoCtrl* local() const { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }
    // Null for a user with no record.
    CVideoCtrl* record(const std::string& userId) const
    {
        return QGlobalData::Instance().GetVideoCtrPtrByUserID(userId);
    }

private:
    // The join request and the room's opening, on the state as it is.
    [[nodiscard]] bool enter(const Join& how)
    {
        using namespace ControllerTest;
        if (controller()->JoinMeeting(how.name, QString::fromLatin1(how.number), how.mic, how.camera, nullptr) != 0)
            return failed("the join request");
        if (!ZelSim::settle() || !QTest::qWaitFor([] { return ControllerTest::room() != nullptr; }, 60000))
            return failed("the room's opening");
        if (how.wait == Join::Ready && !waitForRoomReady())
            return failed("the room's opening steps");
        if (!room() || !toolbar() || !local())
            return failed("the room's toolbar and local record");
        if (how.clearJournal)
            ZelSim::clearJournal();
        return true;
    }

    static bool failed(const char* step)
    {
        qWarning().noquote() << "room fixture: failed at" << step;
        return false;
    }
};

} // namespace RoomTest
