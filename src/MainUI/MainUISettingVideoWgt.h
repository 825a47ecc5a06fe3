#pragma once
// The Video page of the settings window: a live preview of the local camera,
// the camera choice, and the mirror and clarity-first switches. The preview
// starts on every show and restarts with a new camera; the settings window
// stops it when it is hidden.

#include "Common/CameraChoice.h"

#include <QWidget>

#include <cstdint>
#include <string>

class ComboBoxListForMainUi;
class IZelCloudRTCVideoRenderCallback;
class QCheckBox;
class QLabel;
class mainui_setting_videodlg;

class MainUISettingVideoWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUISettingVideoWgt(QWidget* parent = nullptr);
    ~MainUISettingVideoWgt() override;

    // Starts the preview and fills the page.
    void InitOpenCamera();
    void RefreshCameraList();
    // Stops the preview, if one runs.
    void StopPreview();
    IZelCloudRTCVideoRenderCallback* getVideoCallbackPtr() const;

    // The camera last chosen: its place in the list then and its id.
    int chosenCameraIndex() const { return m_cameras.chosenIndex(); }
    std::string chosenCameraId() const { return m_cameras.chosenId(); }

    ComboBoxListForMainUi* cameraBox() const { return m_pCameras; }
    QCheckBox* mirrorSwitch() const { return m_pMirror; }
    QCheckBox* claritySwitch() const { return m_pClarity; }
    mainui_setting_videodlg* preview() const { return m_pPreview; }

public slots:
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_cbxAvailableVideo_currentIndexChanged(int index);
    void on_ckxMappingEffect_clicked(bool checked);
    void onClarityClicked(bool checked);

private:
    void OnDeviceChange(uintptr_t wParam, uintptr_t lParam);
    void StartPreview();
    void align();

    QLabel* m_pTitle = nullptr;
    QWidget* m_pVideoFrame = nullptr;
    mainui_setting_videodlg* m_pPreview = nullptr;
    QLabel* m_pInputLabel = nullptr;
    ComboBoxListForMainUi* m_pCameras = nullptr;
    QLabel* m_pMirrorLabel = nullptr;
    QCheckBox* m_pMirror = nullptr;
    QLabel* m_pClarityLabel = nullptr;
    QCheckBox* m_pClarity = nullptr;
    // By place and id: the helper's list is rebuilt by every refresh.
    CameraChoice m_cameras;
};
