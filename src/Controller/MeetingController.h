#pragma once
// The meeting controller: starts, enters and ends meetings through the
// meeting library and owns the meeting-room window from join to end.

#include <QObject>

class MeetingRoomDialog;

class MeetingController : public QObject {
    Q_OBJECT
public:
    static MeetingController* Instance();

    // Reports the start of the program to the library, a second after start.
    void ReportAppStartEvent();
    MeetingRoomDialog* GetActiveMeetingDialog() const { return m_pMeetingRoomDialog; }

signals:
    void MeetingStarted();
    void sigEndMeeting(int endCode, QString endText);

private:
    MeetingController() = default;
    MeetingRoomDialog* m_pMeetingRoomDialog = nullptr;
};
