#pragma once
// The audio settings of a meeting ("音频设置"): speaker and microphone in
// use, a test of each with a nine-segment level meter, AI noise suppression
// and the speaking mode. Built once per meeting and kept hidden; it is also
// what moves the media library to the stored microphone and speaker: every
// device change reported by the hub rebuilds its boxes and re-applies the
// stored choice (falling back to the system default when the device is
// gone), visible or not.

#include "Component/PlacedAsShown.h"

#include <QDialog>
#include <QPoint>

#include <cstdint>
#include <functional>

class MeetingRoomCombox;
class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;
class WidgetMacTitle;

class MeetingMoreSettingsAudioSettingDlg : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    explicit MeetingMoreSettingsAudioSettingDlg(QWidget* parent = nullptr);
    ~MeetingMoreSettingsAudioSettingDlg() override;

    // Whether the last refresh (at least a second after the one before)
    // found the device in use changed.
    bool IsUseMicChange() const { return m_bMicChanged; }
    bool IsUseSpeakChange() const { return m_bSpeakerChanged; }
    // Clock of the refreshes (ms since the epoch); tests replace it, null
    // restores the system clock.
    static void SetRefreshClock(std::function<qint64()> fnNow);
    // Dragging, fed by the room's event filter.
    void testMove(QMouseEvent* event);

    // Meters: 0 speaker, 1 microphone; the number of lit segments.
    int litSegments(int iMeter) const;
    bool isMicTestRunning() const { return m_bMicTestRunning; }
    bool isSpeakerTestRunning() const { return m_bSpeakerTestRunning; }

    MeetingRoomCombox* speakerBox() const { return m_pCbxOutput; }
    MeetingRoomCombox* micBox() const { return m_pCbxInput; }
    MeetingRoomCombox* aiBox() const { return m_pCbxAi; }
    MeetingRoomCombox* speakModeBox() const { return m_pCbxSpeakMode; }
    QPushButton* speakerTestButton() const { return m_pBtnCheckSpeaker; }
    QPushButton* micTestButton() const { return m_pBtnCheckMic; }
    QLabel* speakModeLabel() const { return m_pLblSpeakMode; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

public slots:
    void OnMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void slotHadRefreshMicDevices();
    void slotHadRefreshSpeakDevices();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_pbClose_clicked();
    void on_pbCheckSpeaker_clicked(bool checked);
    void on_pbCheckMicrophone_clicked(bool checked);
    void on_cbxAudioOutput_currentIndexChanged(int index);
    void on_cbxAudioInput_currentIndexChanged(int index);
    void on_combox_speakMode_currentIndexChanged(int index);
    void on_comboBox_ai_currentIndexChanged(int index);
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

private:
    void buildForm();
    void RefreshMicDevicesInfo();
    void RefreshSpeakerDevicesInfo();
    void ReStartMicIfNeeded(int iPos);
    void ReStartSpeakerIfNeeded(int iPos);
    void changeVolume(int iMeter, int iLevel);
    void OnOpenMic();
    void OnRtcTestMicVolume(int iLevel);
    void updateCboAINS();
    void InitSpeakMode();
    void stopMicTestAsClick();
    void stopSpeakerTestAsClick();

    QFrame* m_pFrame = nullptr;
    QLabel* m_pLblTitle = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    MeetingRoomCombox* m_pCbxOutput = nullptr;
    MeetingRoomCombox* m_pCbxInput = nullptr;
    QPushButton* m_pBtnCheckSpeaker = nullptr;
    QPushButton* m_pBtnCheckMic = nullptr;
    QLabel* m_pMeters[2][9] = {};
    QLabel* m_pLblAi = nullptr;
    MeetingRoomCombox* m_pCbxAi = nullptr;
    QLabel* m_pLblSpeakMode = nullptr;
    MeetingRoomCombox* m_pCbxSpeakMode = nullptr;

    bool m_bSpeakerTestRunning = false;
    bool m_bMicTestRunning = false;
    bool m_bSoundDetected = false;
    WidgetMacTitle* m_pMacTitle = nullptr;
    bool m_bMicChanged = false;
    bool m_bSpeakerChanged = false;
    qint64 m_i64LastMicRefresh = 0;
    qint64 m_i64LastSpeakerRefresh = 0;
    QPoint m_ptDrag;
};
