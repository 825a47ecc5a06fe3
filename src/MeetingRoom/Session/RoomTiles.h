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

    // The attendees' names as the room lists them, in the order they came;
    // a leave takes the earliest of a name.
    void setAttendeeNames(const QStringList& names);
    void attendeeJoined(const QString& qstrName);
    void attendeeLeft(const QString& qstrName);
    QStringList attendeeNames() const;
    // The count the "all" page shows: the local user at least.
    int shownAttendeeCount() const;

private:
    std::map<std::string, bool> m_video;
    std::map<std::string, bool> m_audio;
    std::map<std::string, int> m_streams;
    // The names by arrival, and each name's arrivals: a leave in a meeting
    // of thousands finds its name without walking them all.
    std::map<quint64, QString> m_names;
    std::multimap<QString, quint64> m_arrivals;
    quint64 m_iNextArrival = 0;
};
