#pragma once
// The General page of the settings window: one switch per general setting
// (voice activation, HD video, picture-in-picture hiding, dual-screen mode,
// the experience question), applied and stored at once. Two switches refuse
// to turn on: voice activation without a speaker, dual-screen mode without
// a second display. The rows of automatic start, the close behaviour,
// automatic upgrade download and the network check are built but kept
// hidden.

#include <QFrame>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class SettingTipBubble;

class MainUISettingGeneralFrm : public QFrame {
    Q_OBJECT
public:
    explicit MainUISettingGeneralFrm(QWidget* parent = nullptr);
    ~MainUISettingGeneralFrm() override;

    // Sets every switch from the settings.
    void updateUI();

    QCheckBox* voiceActivationSwitch() const { return m_pVoiceActive; }
    QCheckBox* hdVideoSwitch() const { return m_pHDMeeting; }
    QCheckBox* picInPicSwitch() const { return m_pPicInPicHide; }
    QCheckBox* dualScreenSwitch() const { return m_pDoubleScreen; }
    QCheckBox* experienceSwitch() const { return m_pFeedBack; }
    QLabel* voiceActivationTipIcon() const { return m_pActivateTip; }
    SettingTipBubble* tipBubble() const { return m_pTips; }

public slots:
    void onSwitchDualMode();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_checkBoxVoiceActive_clicked(bool checked);
    void on_checkBoxHDMeeting_clicked(bool checked);
    void on_checkBoxPicInPicHide_clicked(bool checked);
    void on_checkBoxDoubleScreen_clicked(bool checked);
    void on_checkBoxFeedBack_clicked(bool checked);
    void on_checkBoxAutoStart_clicked(bool checked);
    void on_checkBoxMiniOrExit_clicked(bool checked);
    void on_chkAutoDownload_clicked(bool checked);

private:
    struct Row {
        QLabel* label = nullptr;
        QCheckBox* box = nullptr;
        QLabel* tip = nullptr;
        QFrame* line = nullptr;
    };
    Row addRow(const char* labelName, const QString& text, const char* boxName, const char* tipName,
               const char* lineName);
    void layoutRows();
    void refusal(const QString& text);
    void requestNetCheck();

    QFrame* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    // The five shown rows, then automatic download, automatic start and the
    // close behaviour (hidden).
    Row m_rows[8];
    QCheckBox* m_pVoiceActive = nullptr;
    QCheckBox* m_pHDMeeting = nullptr;
    QCheckBox* m_pPicInPicHide = nullptr;
    QCheckBox* m_pDoubleScreen = nullptr;
    QCheckBox* m_pFeedBack = nullptr;
    QCheckBox* m_pAutoDownload = nullptr;
    QCheckBox* m_pAutoStart = nullptr;
    QCheckBox* m_pMiniOrExit = nullptr;
    QLabel* m_pNetCheckLabel = nullptr;
    QPushButton* m_pNetCheckButton = nullptr;
    QLabel* m_pActivateTip = nullptr;
    SettingTipBubble* m_pTips = nullptr;
};
