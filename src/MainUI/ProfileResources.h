#pragma once
// Style sheets of the profile cards, the account editors and the
// deregistration dialogs, with the pictures they borrow.

namespace ProfileResources {
// Registers them once; the core is a static library, so the windows call it.
void init();
// The tip icon and duration of the profile's toasts.
inline constexpr char kTipIcon[] = ":/Image/video/tishi_2x.png";
inline constexpr int kTipMs = 3000;
} // namespace ProfileResources
