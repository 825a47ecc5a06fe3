#pragma once
// The room's record of its attendees beside the tiles themselves: the names
// it shows, and the stream reports that came for a user before the user's
// tile did, kept to be replayed when the tile is added. Decides which
// remote streams the room receives.

#include <QStringList>

#include <map>
#include <string>

class RoomTiles {
public:
    // What the hub holds for a user a stream report names.
    enum class Tile {
        None,          // no entry: the user's tile comes later
        Placeholder,   // an entry without a record
        Shown,         // a record with its tile
    };

    // A video report; true when the room receives the video (a shown tile
    // of a participant: identity 1).
    bool videoReported(const std::string& strUserID, Tile tile, bool bOpen, int iIdentity);
    // An audio report; true when the room receives the audio.
    bool audioReported(const std::string& strUserID, Tile tile, bool bOpen, int iIdentity);
    // A combined report for a user without a record, replayed later.
    void streamsReported(const std::string& strUserID, bool bAudio, bool bVideo);

    // What to replay once the user's tile exists; the combined report is
    // replayed once.
    struct Pending {
        bool bVideo = false;
        bool bAudio = false;
        bool bCombined = false;
        bool bCombinedAudio = false;
        bool bCombinedVideo = false;
    };
    Pending takePending(const std::string& strUserID);
    void forgetPending();

    // Kept reports (tests read them): video and audio flags, and combined
    // ones as 3 audio and video, 2 audio, 1 video, 0 none.
    const std::map<std::string, bool>& pendingVideo() const { return m_video; }
    const std::map<std::string, bool>& pendingAudio() const { return m_audio; }
    const std::map<std::string, int>& pendingStreams() const { return m_streams; }

    // The attendees' names as the room lists them.
    void setAttendeeNames(QStringList names) { m_names = std::move(names); }
    void attendeeJoined(const QString& qstrName) { m_names << qstrName; }
    void attendeeLeft(const QString& qstrName) { m_names.removeOne(qstrName); }
    const QStringList& attendeeNames() const { return m_names; }
    // The count the "all" page shows: the local user at least.
    int shownAttendeeCount() const;

private:
    std::map<std::string, bool> m_video;
    std::map<std::string, bool> m_audio;
    std::map<std::string, int> m_streams;
    QStringList m_names;
};
