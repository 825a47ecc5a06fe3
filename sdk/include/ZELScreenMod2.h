#pragma once
// The screen module: draws and arranges the video tiles.

// Prepares the module with the user-data path (UTF-8, NUL-terminated).
void gInitScreenLibrary(const char* userDataPathUtf8);

// Tells the module which skin is active; h is the module handle kept by CGlobal.
void ZELScreen_SetIsNewSkin(void* h, bool bNewSkin);
