#pragma once
// The camera list of both video settings windows (the settings window's
// video page and the meeting's video settings): the media helper's cameras
// in a combo box with the stored one selected, and the camera chosen there,
// kept by place and id (two cameras may share a name) and stored.

#include <QString>

#include <optional>
#include <string>

class QComboBox;

class CameraChoice {
public:
    // Refreshes the media helper's list into the box (its signals blocked)
    // and selects the stored camera; the chosen one is found again by id.
    void fill(QComboBox* box);
    // The id of the camera at index of the list; none for no camera, or one
    // the list no longer has (logged for `who`).
    static std::optional<std::string> cameraAt(int index, const char* who);
    // The user's choice: kept here and stored as the camera to use.
    void choose(int index, const std::string& id);

    int chosenIndex() const { return m_iChosen; }
    const std::string& chosenId() const { return m_strChosenId; }

private:
    int m_iChosen = -1;
    std::string m_strChosenId;
};
