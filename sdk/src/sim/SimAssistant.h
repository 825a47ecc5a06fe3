#pragma once
// The meeting assistant's side of live subtitles and the AI summary as the
// simulated service keeps it (scenario "assistant", ZelSim assistant
// controls): the captured-audio script, the speech lines it posts once live
// subtitles are on, the summary it streams once one is asked for, and what
// the client sent it.

#include <QList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZelSimInternal {

struct SimSpeechLine {
    std::string userId;
    std::string name;
    std::string zh;
    std::string en;
    int afterMs = 1500;   // after the previous line
};

struct SimAssistant {
    // Peak of each captured frame, in order; from the first again with repeat.
    std::vector<int> captureLevels{6000, 9000, 12000, 8000, 5000, 40, 30, 20, 10, 0};
    bool captureRepeat = true;
    // Frames per second of the capture thread; unset: $ZELMEETING_SIM_CAPTURE_RATE, else 50.
    std::optional<int> captureRate;

    // Spoken once live subtitles are switched on (each line a new word id).
    std::vector<SimSpeechLine> speech;
    int speechRun = 0;        // a switch off ends the lines still to come
    // The summary streamed after a successful UpdateGetAISummary: pieces,
    // or one whole text when no pieces are given; the end's result code.
    std::vector<std::string> summaryPieces;
    std::optional<std::string> summaryText;
    int summaryResult = 0;
    int summaryDelayMs = 800;
};

} // namespace ZelSimInternal
