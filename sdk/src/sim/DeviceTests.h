#pragma once
// The device tests of the in-meeting settings, service side: a running test
// posts its level script (2087 microphone, 2088 speaker).

namespace ZelSimInternal {

// kind 0 microphone, 1 speaker. A start while the test runs starts the script anew.
void startDeviceTest(int kind);
void stopDeviceTest(int kind);

} // namespace ZelSimInternal
