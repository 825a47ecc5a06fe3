#pragma once
// The speaker picker of the toolbar's arrow ("选择扬声器"): the stored
// speaker is the first row whose name matches.

#include "MeetingRoom/Settings/PopMenuDeviceList.h"

class PopMenuSpeakList : public PopMenuAudioDeviceList {
    Q_OBJECT
public:
    explicit PopMenuSpeakList(QWidget* parent = nullptr);
    // Stores the speaker at the current index and tells every listener.
    void SaveCurrentSpeaker();

protected:
    const std::vector<RtcDeviceRecord>& deviceList() const override;
    bool matchesStored(const PopMenuDeviceItem& item) const override;
    void saveCurrent() override { SaveCurrentSpeaker(); }
};
