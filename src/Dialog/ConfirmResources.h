#pragma once
// Registers the style sheets of the meeting-in-progress dialog and the
// main-window message box (the core is a static library); also registers the
// message-box pictures they show. Idempotent; both dialogs call it themselves.
void initConfirmResources();
