#pragma once
// The video settings window of the meeting room ("视频设置"): a live preview
// of the local camera, the camera choice, the mirror switch and the
// clarity-first switch. Choices apply at once and are stored. One window at
// a time (s_pInst); the preview runs only while the window is shown.

#include "Common/CameraChoice.h"

#include <QDialog>
#include <QPoint>

#include <cstdint>
#include <string>

class MeetingRoomCombox;
class QCheckBox;
class QFrame;
class QLabel;
class QMouseEvent;
class QPushButton;
class WidgetMacTitle;
class mainui_setting_videodlg;

class VideoSettingPopWindow : public QDialog {
    Q_OBJECT
public:
    explicit VideoSettingPopWindow(QWidget* parent = nullptr);
    ~VideoSettingPopWindow() override;

    static VideoSettingPopWindow* s_pInst;
    // Sets the mirror and clarity-first switches from the settings for a new meeting.
    void ResetForEndMeeting();
    // Dragging, fed by the room's event filter.
    void testMove(QMouseEvent* event);

    // The camera last chosen in the box: its place in the list now (-1 when
    // it is gone) and its id.
    int chosenCameraIndex() const { return m_cameras.chosenIndex(); }
    std::string chosenCameraId() const { return m_cameras.chosenId(); }

    MeetingRoomCombox* cameraBox() const { return m_pCbxCamera; }
    QCheckBox* mirrorSwitch() const { return m_pCkxMirror; }
    QCheckBox* claritySwitch() const { return m_pCkxClarity; }
    mainui_setting_videodlg* preview() const { return m_pPreview; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_cbxInputCamera_currentIndexChanged(int index);
    void on_pbClose_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void on_ckxVideoMirroring_clicked(bool checked);
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

private:
    void buildForm();
    void RefreshCameraList();
    void OnOpenCamera();
    void layoutForPreview();

    QFrame* m_pFrame = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    QLabel* m_pLblTitle = nullptr;
    mainui_setting_videodlg* m_pPreview = nullptr;
    QLabel* m_pLblInput = nullptr;
    MeetingRoomCombox* m_pCbxCamera = nullptr;
    QLabel* m_pLblMirror = nullptr;
    QCheckBox* m_pCkxMirror = nullptr;
    QLabel* m_pLblClarity = nullptr;
    QCheckBox* m_pCkxClarity = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    // The chosen camera by place and id: the helper's list is rebuilt by
    // every refresh, so nothing points into it.
    CameraChoice m_cameras;
    QPoint m_ptDrag;
};
