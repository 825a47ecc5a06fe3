#pragma once
// The Audio page of the settings window: speaker and microphone chosen from
// the media helper's lists and kept in the settings, a test of each with a
// nine-segment level meter (one test at a time), and below them the audio
// processing rows: AI noise suppression and output enhancement, offered as
// the service's system configuration allows, and the speaking mode.

#include <QWidget>

#include <cstdint>

class ComboBoxListForMainUi;
class QLabel;
class QPushButton;
class SettingTipBubble;

class MainUi_Setting_AudioWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUi_Setting_AudioWgt(QWidget* parent = nullptr);
    ~MainUi_Setting_AudioWgt() override;

    void RefreshSpeakerDevicesInfo();
    void RefreshMicDevicesInfo();
    // Meter 0 speaker, 1 microphone; a level of -1 clears it.
    void changeVolume(int meter, int level);
    int litSegments(int meter) const;

    // The service's configuration read anew; true when read through.
    bool ParseAINS();
    bool ParseAudioEnhance();

    ComboBoxListForMainUi* speakerBox() const { return m_pSpeakers; }
    ComboBoxListForMainUi* micBox() const { return m_pMics; }
    ComboBoxListForMainUi* aiBox() const { return m_pAi; }
    ComboBoxListForMainUi* enhanceBox() const { return m_pEnhance; }
    ComboBoxListForMainUi* speakModeBox() const { return m_pSpeakMode; }
    QPushButton* speakerTestButton() const { return m_pSpeakerTest; }
    QPushButton* micTestButton() const { return m_pMicTest; }
    QLabel* aiLabel() const { return m_pAiLabel; }
    QLabel* enhanceLabel() const { return m_pEnhanceLabel; }
    QLabel* speakModeLabel() const { return m_pSpeakModeLabel; }
    QLabel* inputLevelLabel() const { return m_pInputLevel; }
    // The tip icons of the three processing rows (null before the first show).
    QLabel* tipIcon(int row) const { return m_pTipIcons[row]; }
    SettingTipBubble* tipBubble() const { return m_pTips; }

public slots:
    void OnMsg(int msg, uintptr_t wParam = 0, uintptr_t lParam = 0);
    void slotHadRefreshMicDevices();
    void slotHadRefreshSpeakDevices();
    void slotUpdateSysAudioConfig();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_comboBox_speaker_currentIndexChanged(int index);
    void on_comboBox_mic_currentIndexChanged(int index);
    void on_chkSpeakerPushButton_clicked(bool checked);
    void on_chkMicrophonePushButton_clicked(bool checked);
    void on_comboBox_ai_currentIndexChanged(int index);
    void on_comboBox_ae_currentIndexChanged(int index);
    void on_comboBox_speakMode_currentIndexChanged(int index);

private:
    void buildForm();
    void buildProcessingRows();
    void ReStartSpeakerIfNeeded(int index);
    void ReStartMicIfNeeded(int index);
    // The speaker and the microphone halves, one way each.
    struct DeviceSide;
    static const DeviceSide kSpeakerSide;
    static const DeviceSide kMicSide;
    void refreshDevices(const DeviceSide& side);
    void restartDevice(const DeviceSide& side, int index);
    void OnOpenMic();
    void OnRtcTestMicVolume(int level);
    void onAudioError();
    void testToast(const QString& text);
    // Processing rows.
    void updateCboAINS();
    void updateCboAudioEnhance();
    void InitSpeakMode();
    void updateSpeakMode();
    void ReposTip();
    int enhanceValue() const;

    ComboBoxListForMainUi* m_pSpeakers = nullptr;
    ComboBoxListForMainUi* m_pMics = nullptr;
    QPushButton* m_pSpeakerTest = nullptr;
    QPushButton* m_pMicTest = nullptr;
    QLabel* m_pMeters[2][9] = {};
    QLabel* m_pAudioInput = nullptr;
    QLabel* m_pInputLevel = nullptr;
    QLabel* m_pAiLabel = nullptr;
    ComboBoxListForMainUi* m_pAi = nullptr;
    QLabel* m_pEnhanceLabel = nullptr;
    ComboBoxListForMainUi* m_pEnhance = nullptr;
    QLabel* m_pSpeakModeLabel = nullptr;
    ComboBoxListForMainUi* m_pSpeakMode = nullptr;
    QLabel* m_pTipIcons[3] = {};
    SettingTipBubble* m_pTips = nullptr;   // its bubble is a window of its own, freed with the page

    bool m_bVoiceDetected = false;
    int m_iMicVolume = 0;
    // The service's enhancement default for this version, from the last
    // configuration read through; the user's choice goes before it.
    int m_iEnhanceDefault = 0;
};
