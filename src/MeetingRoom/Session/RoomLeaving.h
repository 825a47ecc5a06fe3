#pragma once
// Where the room's way out of the meeting stands: the leave with its end
// code, the wait for the media room to be left (with its watchdog), a move
// into a breakout group that leaves the media room first, a return to the
// main meeting, and a program end waiting for the leave. Decides what each
// step means now; the room does the work.

#include <QObject>
#include <QTimer>

struct stMsgContent;

class RoomLeaving : public QObject {
    Q_OBJECT
public:
    explicit RoomLeaving(QObject* parent = nullptr);
    ~RoomLeaving() override;

    bool isExiting() const { return m_bExiting; }
    // The leave or the group move was finished (the media room was left or
    // the watchdog fired).
    bool isExitHandled() const { return m_bExitHandled; }
    bool isSwitchingGroup() const { return m_bSwitchingGroup; }
    bool isQuitAfterLeaving() const { return m_bQuitAfterLeaving; }
    int endCode() const { return m_iEndCode; }

    // A leave with that end code. False when one is under way: the code then
    // replaces the earlier one unless the exit already finished.
    bool begin(int iEndCode);

    // What the library's report that the media room was left means now.
    enum class MediaRoomLeft {
        FinishGroupSwitch,   // re-enter with the group's record
        FinishExit,          // the leave ends here
        AlreadyFinished,     // a late or repeated report
    };
    // Stops the watchdog and records the step taken.
    MediaRoomLeft mediaRoomLeft();
    // The report came while the room was neither leaving nor moving: the
    // meeting cannot go on.
    bool isUnexpectedMediaRoomLoss() const { return !m_bExiting && !m_bSwitchingGroup && !m_bExitHandled; }
    // A hidden room still acts on the report: it ends a group move.
    bool reportEndsGroupSwitch() const { return m_bSwitchingGroup && !m_bExiting; }
    // The watchdog's turn: false when the exit was finished meanwhile.
    bool watchdogFinishes() const { return !m_bExitHandled; }

    // A move into a group: false while leaving (the caller gives the record
    // back). Otherwise keeps the record and hands back an older one to
    // release; the caller leaves the media room and starts the watchdog.
    bool beginGroupSwitch(stMsgContent* pRecord, stMsgContent** ppOlder);
    // The group's record, no longer held.
    stMsgContent* takeGroupRecord();
    // The move is given up (the meeting is left or the room closes).
    void cancelGroupSwitch() { m_bSwitchingGroup = false; }

    // The system closed the window: what the room does.
    enum class QuitStep {
        AlreadyQuitting,   // asked before: nothing more
        QuitNow,           // the leave is over: the program ends now
        QuitAfterExit,     // the running leave ends the program
        LeaveFirst,        // the meeting is left, then the program ends
    };
    QuitStep requestQuit();

    // A group's end is being handled: false when it already is.
    bool beginReturnToMain();
    void rejoined() { m_bReturningToMain = false; }

    // Starts or restarts the wait for the media room to be left.
    void startWatchdog(int ms);
    bool isWatchdogActive() const { return m_watchdog.isActive(); }

signals:
    // The media room was not reported left in time.
    void watchdogFired();

private:
    QTimer m_watchdog;
    stMsgContent* m_pGroupRecord = nullptr;   // held, not owned: the room releases it
    int m_iEndCode = 0;
    bool m_bExiting = false;
    bool m_bExitHandled = false;
    bool m_bSwitchingGroup = false;
    bool m_bQuitAfterLeaving = false;
    bool m_bReturningToMain = false;
};
