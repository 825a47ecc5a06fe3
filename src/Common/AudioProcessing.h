#pragma once
// What both audio settings (the settings window's Audio page and the
// meeting's audio settings) do with their processing rows: AI noise
// suppression as the service offers it and the speaking mode, stored and
// passed on to the media helper. Each window places the rows itself.

class QComboBox;
class QWidget;

namespace AudioProcessing {

// The AI noise suppression row, shown or hidden as the service's
// configuration says, on the stored choice; the media helper follows (off
// while hidden). Returns whether the row is shown.
bool showAiRow(QWidget* label, QComboBox* box);
// The user chose in the AI row (0 off, else on).
void chooseAi(int index);
// The user chose the speaking mode (0 single speaker, else several).
void chooseSpeakMode(int index);
// The stored speaking mode, to the media helper.
void applySpeakMode();

} // namespace AudioProcessing
