#pragma once
// The local user's media in the meeting: microphone, camera, speaker and the
// own share, each a property with its change signal. The room sets them
// after the library has acted; the toolbar, the minimised window and the
// local attendee record follow the signals and keep no copy.
//
// It is also the one place that decides whether the user may open the
// microphone or the camera by themselves or has to ask the host.

#include <QObject>

class LocalMedia : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool microphone READ microphone WRITE setMicrophone NOTIFY microphoneChanged)
    Q_PROPERTY(bool camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool speaker READ speaker WRITE setSpeaker NOTIFY speakerChanged)
    Q_PROPERTY(bool sharing READ sharing WRITE setSharing NOTIFY sharingChanged)
public:
    explicit LocalMedia(QObject* parent = nullptr);

    bool microphone() const { return m_bMicrophone; }
    bool camera() const { return m_bCamera; }
    bool speaker() const { return m_bSpeaker; }
    bool sharing() const { return m_bSharing; }

    void setMicrophone(bool bOn);
    void setCamera(bool bOn);
    void setSpeaker(bool bOn);
    void setSharing(bool bOn);

    // What a wish to open a device by oneself comes to.
    enum class Access { Granted, NoDevice, MustApply };

    struct MicFacts {
        bool bDevice = true;          // the media helper lists a microphone
        bool bHostOrAdmin = false;    // the library's view of the local user
        bool bSelfUnmute = false;     // the meeting lets attendees unmute themselves
        bool bChatFreeGrant = false;  // first request of a meeting started from the chat application
    };
    struct CameraFacts {
        bool bDevice = true;          // the media helper has a camera
        int iRole = 3;                // the local record's role (1 host, 2 administrator)
        bool bSelfCamera = false;     // the meeting lets attendees open their camera
    };
    static Access microphoneAccess(const MicFacts& facts);
    static Access cameraAccess(const CameraFacts& facts);

    // The same for the live meeting, asked of the library and the local
    // record. In a meeting started from the chat application the first
    // request is granted whatever the meeting says, once per session.
    Access requestMicrophone();
    Access requestCamera() const;

    // Whether the platform lets the program use the device at all; a state
    // the room reached shows as closed without it.
    static bool platformAllowsMicrophone();
    static bool platformAllowsCamera();

signals:
    void microphoneChanged(bool bOn);
    void cameraChanged(bool bOn);
    void speakerChanged(bool bOn);
    void sharingChanged(bool bOn);

private:
    bool m_bMicrophone = false;
    bool m_bCamera = false;
    bool m_bSpeaker = true;
    bool m_bSharing = false;
    bool m_bChatGrantUsed = false;
};
