#pragma once
// Pictures and style sheets of the main window's pages.

namespace MainUiResources {
// Registers them once; the core is a static library, so the pages call it.
void init();
} // namespace MainUiResources
