#pragma once
// The floating toolbar shown while the local user shares: one for the
// process. Its buttons come with screen sharing; the room opens the device
// pickers from its arrows.

#include <QWidget>

class DlgShareToolBar : public QWidget {
    Q_OBJECT
public:
    // Creates the bar on first use.
    static DlgShareToolBar* GetInstance(QWidget* parent);
    void SetShowMicMenu(bool bShow) { m_bMicMenu = bShow; }
    void SetShowSpeakMenu(bool bShow) { m_bSpeakMenu = bShow; }
    void SetShowCameraMenu(bool bShow) { m_bCameraMenu = bShow; }
    bool isMicMenuShown() const { return m_bMicMenu; }
    bool isSpeakMenuShown() const { return m_bSpeakMenu; }
    bool isCameraMenuShown() const { return m_bCameraMenu; }

signals:
    void sigToolSpeakerMoreClicked(int ixPos, bool bShow);
    void sigToolMicMoreClicked(int ixPos, bool bShow);
    void sigToolCameraMoreClicked(int ixPos, bool bShow);
    // Its buttons; the room's toolbar acts on them (bForRTCError: asked by a media error).
    void sigShareToolEndShare();
    void sigShareToolClickMic(bool bForRTCError);
    void sigShareToolClickSpeaker();
    void sigShareToolClickCamera(bool bForRTCError);
    void sigShareToolClickAttendee();

private:
    explicit DlgShareToolBar(QWidget* parent);
    bool m_bMicMenu = false;
    bool m_bSpeakMenu = false;
    bool m_bCameraMenu = false;
};
