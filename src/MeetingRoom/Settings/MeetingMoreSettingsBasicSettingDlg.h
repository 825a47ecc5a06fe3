#pragma once
// The room's meeting settings: a frameless dialog with three tabs, general
// (voice activation, dual screen, picture-in-picture, HD video), host (the
// meeting-wide settings of hosts and administrators) and subtitles. Every
// control applies at once; there is no OK button. The room builds one,
// hidden, shows it from the more menu and hands it role changes and the
// meeting's broadcasts through the refresh operations.

#include "Component/PlacedAsShown.h"

#include <QDialog>
#include <QPoint>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QStackedWidget;
class MainUiSubtitleFontExample;
class MeetingPasswordValidator;
class MeetingRoomCombox;
class MessageTip;
class WidgetMacTitle;

class MeetingMoreSettingsBasicSettingDlg : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    enum Tab { TabGeneral = 0, TabHost = 1, TabSubtitle = 2 };

    // The widgets of the three pages, owned by the dialog.
    struct Form {
        QFrame* frmFrame = nullptr;
        QPushButton* pbClose = nullptr;
        QPushButton* pushButtonBasicSetting = nullptr;
        QPushButton* pushButtonAdvanceSetting = nullptr;
        QPushButton* pushButtonV2Subtitle = nullptr;
        QFrame* line = nullptr;
        QStackedWidget* stackedWidget = nullptr;
        // general
        QLabel* lblVoiceStimulation = nullptr;
        QLabel* lblVoiceStimulationInfo = nullptr;
        QCheckBox* ckxVoiceStimulation = nullptr;
        QLabel* lblDoubleScreen = nullptr;
        QLabel* lblDoubleScreenInfo = nullptr;
        QCheckBox* checkBoxDoubleScreen = nullptr;
        QLabel* lblPip = nullptr;
        QCheckBox* checkBoxPip = nullptr;
        QLabel* lblHDVideo = nullptr;
        QLabel* lblHDVideoInfo = nullptr;
        QCheckBox* checkBoxHDVideo = nullptr;
        // host
        QWidget* page_2 = nullptr;
        MeetingRoomCombox* cbxEnterRange = nullptr;
        MeetingRoomCombox* cbxQuietMode = nullptr;
        MeetingRoomCombox* cbxIOMeetingTips = nullptr;
        QCheckBox* ckxShareDesktop = nullptr;
        QCheckBox* ckxAllowUnmute = nullptr;
        QCheckBox* ckxAllowOpenCamera = nullptr;
        QLabel* lblSaveContent = nullptr;
        QCheckBox* ckxNeedSaveContent = nullptr;
        QLabel* labelShareWatermark = nullptr;
        QCheckBox* checkBoxShareWatermark = nullptr;
        QLabel* labelForbidScreenShot = nullptr;
        QLabel* labelForbidScreenShotTip = nullptr;
        QLabel* labelForbidScreenShotInfo = nullptr;
        QCheckBox* checkBoxForbidScreenShot = nullptr;
        QLabel* lblPassword = nullptr;
        QCheckBox* ckxNeedPasswod = nullptr;
        QLineEdit* lePassword = nullptr;
        QPushButton* pbModify = nullptr;
        // subtitles
        MeetingRoomCombox* combox_srcLanguage = nullptr;
        QCheckBox* checkbox_showDulLang = nullptr;
        MeetingRoomCombox* combox_showPos = nullptr;
        MeetingRoomCombox* combox_showScreen = nullptr;
        MeetingRoomCombox* combox_fontSize = nullptr;
        MainUiSubtitleFontExample* widgetFontExample = nullptr;
    };

    // iRole: the local role (1 host, 2 administrator, above 2 attendee).
    MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent = nullptr);
    ~MeetingMoreSettingsBasicSettingDlg() override;

    const Form& form() const { return m_form; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }
    MessageTip* watermarkTip() const { return m_pWatermarkTip; }
    // The role the dialog was last given.
    int role() const { return m_iRole; }

    // Offers the host tab to hosts and administrators only and refreshes it.
    void setRole(int iRole);
    // Reloads the general tab's switches from the settings.
    void setConfigInfo();
    // Drag support for the mouse presses and moves the room forwards.
    void testMove(QMouseEvent* event);

    // The host tab shows the meeting's current state. The room calls these
    // after the matching broadcast; the controls move with their signals
    // blocked, so a refresh never sends a value back to the meeting.
    void refreshQuietMode();
    void refreshJoinMeetRange();
    void refreshMeetTips();
    void refreshShareMode();
    void refreshRemoveAudioMute();
    void refreshAllowOpenCamera();
    void refreshPassWord();
    void refreshForbiddenScrShot();
    // Lays out the host tab's lower rows (minutes, watermark, screenshot
    // ban, password) for the role.
    void setShowSaveContent(int iRole, bool bShow);

signals:
    void mouseButtonMove(QPoint pos);
    void signalMainWindowMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void buildGeneralPage(QWidget* page);
    void buildHostPage(QWidget* page);
    void buildSubtitlePage(QWidget* page);
    void connectControls();
    void connectHub();

    void btnSettingGroupClicked(int id);
    void moveUnderline(int x);
    void onClickMacBtn(int iBtnType);
    void onWhiteboardSave(bool bSaving);
    void slHideOrShowDualScreenInterface();

    // general tab
    void on_ckxVoiceStimulation_clicked(bool checked);
    void slotCheckState(bool checked);
    void on_checkBoxDoubleScreen_stateChanged(int state);
    void on_checkBoxPip_stateChanged(int state);
    void on_checkBoxHDVideo_stateChanged(int state);

    // host tab
    void initHostPage();
    bool isCreatingHost() const;
    bool isHostOrAdmin() const { return m_iRole == 1 || m_iRole == 2; }
    void refreshHostPageOnShow();
    void on_cbxEnterRange_currentIndexChanged(int index);
    void on_cbxQuietMode_currentIndexChanged(int index);
    void on_cbxIOMeetingTips_currentIndexChanged(int index);
    void on_ckxShareDesktop_stateChanged(int state);
    void on_ckxAllowUnmute_stateChanged(int state);
    void on_ckxAllowOpenCamera_stateChanged(int state);
    void on_ckxNeedSaveContent_stateChanged(int state);
    void on_checkBoxShareWatermark_clicked(bool checked);
    void on_checkBoxShareWatermark_stateChanged(int state);
    void on_checkBoxForbidScreenShot_clicked(bool checked);
    void on_ckxNeedPasswod_stateChanged(int state);
    void on_lePassword_textChanged(const QString& text);
    void on_pbModify_clicked();
    void applyPasswordLimit();
    void showPasswordRow(bool bShow);

    // subtitle tab
    void InitV2SubtitleUI();
    void on_combox_fontSize_currentIndexChanged(int index);
    void on_combox_showPos_currentIndexChanged(int index);
    void on_combox_srcLanguage_currentIndexChanged(int index);
    void on_combox_showScreen_currentIndexChanged(int index);
    void on_checkbox_showDulLang_stateChanged(int state);
    void onClickSubtitleItemBtn(int iBtnType);
    void onOpenV2Subtitle(bool bOpen);

    Form m_form;
    int m_iRole = 0;
    // Remembered at construction, updated by the host tab.
    bool m_bRemoveAudioMute = false;
    bool m_bShareScreenDirectly = false;
    bool m_bNeedPwd = false;
    QButtonGroup* m_pTabGroup = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    int m_iLastQuietModeIndex = 0;
    bool m_bSuppressPwdCancelNotice = false;
    MessageTip* m_pWatermarkTip = nullptr;
    MeetingPasswordValidator* m_pPasswordValidator = nullptr;
    bool m_bSubtitleChanged = false;

    // Layout values taken once: the subtitle tab button's own x, the
    // distance between the picture-in-picture and dual-screen rows.
    int m_iSubtitleTabX = -1;
    int m_iDualRowDistance = -1;
    QPoint m_ptDrag;
};
