#pragma once
// Pictures and the style sheet of the application list, the check-in
// dialog, its list and the check-in tag.

namespace CheckInResources {
// Registers them once; the core is a static library, so its users call it.
void init();
} // namespace CheckInResources
