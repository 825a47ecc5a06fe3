#pragma once
// What the meeting room knows of the meeting apart from its widgets. The
// room holds one for its lifetime; views bind to its parts.

#include "MeetingRoom/Session/LocalMedia.h"

class CVideoCtrl;

class MeetingSession {
public:
    // The own share follows the hub's share flag, set by the share flow.
    MeetingSession();
    MeetingSession(const MeetingSession&) = delete;
    MeetingSession& operator=(const MeetingSession&) = delete;

    LocalMedia* localMedia() { return &m_media; }
    const LocalMedia* localMedia() const { return &m_media; }

    // The one place where the local record and the local media state are
    // made to agree, after the room switched the record (which drives the
    // library). A state the platform does not allow shows as closed and
    // closes the record too; the library's settings object learns whether
    // the microphone is closed.
    void adoptLocalMicrophone(CVideoCtrl* pLocal);
    void adoptLocalCamera(CVideoCtrl* pLocal);
    // The speaker as the room switched it; the hub's flag (read by the
    // in-meeting audio settings) follows.
    void adoptSpeaker(bool bOn);

private:
    LocalMedia m_media;
};
