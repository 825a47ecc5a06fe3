#pragma once
// The upgrade check the user starts from an About page. The answer comes
// later as message 2133, handled by the application manager.

namespace ManualUpgradeCheck {

// Logs logLine, then asks the library for the latest version as a check of
// the user's. False (and nothing asked) in the chat-embedded edition.
bool start(const char* logLine);

} // namespace ManualUpgradeCheck
