#pragma once
// The frame shared by the main window's small prompts: frameless, translucent
// (only the form's rounded frame shows), application title and icon, and the
// window-dot strip with only its close dot in use.

class QDialog;

namespace MainUiPromptFrame {

// Registers the pictures and style sheets the forms use; before setupUi.
void initResources();
// Flags, translucent background, title and icon; after setupUi, which
// would overwrite the title.
void apply(QDialog* pDialog);

} // namespace MainUiPromptFrame
