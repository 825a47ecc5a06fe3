#pragma once
// The microphone picker of the toolbar's arrow ("选择麦克风"): the stored
// microphone is the first row whose name and id both match.

#include "MeetingRoom/Settings/PopMenuDeviceList.h"

class PopMenuMicList : public PopMenuAudioDeviceList {
    Q_OBJECT
public:
    explicit PopMenuMicList(QWidget* parent = nullptr);
    // Stores the microphone at the current index and tells every listener.
    void SaveCurrentMic();

protected:
    const std::vector<RtcDeviceRecord>& deviceList() const override;
    bool matchesStored(const PopMenuDeviceItem& item) const override;
    void saveCurrent() override { SaveCurrentMic(); }
};
