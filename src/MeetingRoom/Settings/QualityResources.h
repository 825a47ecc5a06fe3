#pragma once
// Style sheets and images of the quality monitor, its attendee picker, the
// network information pop-up and the network check.

namespace QualityResources {
// Registers them once; any thread may call it before the first use.
void init();
} // namespace QualityResources
