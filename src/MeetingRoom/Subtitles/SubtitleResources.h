#pragma once
// The pictures and style sheets of the subtitle box and the AI summary, registered once.

namespace SubtitleResources {
void init();
}
