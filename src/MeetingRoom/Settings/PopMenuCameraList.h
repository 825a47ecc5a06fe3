#pragma once
// The camera picker of the toolbar's arrow ("选择摄像头"): every row whose id
// is the stored camera's is marked; without one the first camera, which the
// media engine films with then. A choice switches the camera at once.

#include "MeetingRoom/Settings/PopMenuDeviceList.h"

class PopMenuCameraList : public PopMenuDeviceList {
    Q_OBJECT
public:
    explicit PopMenuCameraList(QWidget* parent = nullptr);
    void UpdateList() override;
    // Switches to the camera at the current index and stores it.
    void SaveCurrentVideo();

protected:
    bool isCurrent(const PopMenuDeviceItem& item) const override;
    void saveCurrent() override { SaveCurrentVideo(); }
};
