#pragma once
// The screen module: draws and arranges the video tiles.

// Prepares the module with the user-data path (UTF-8, NUL-terminated).
void gInitScreenLibrary(const char* userDataPathUtf8);

// Tells the module which skin is active; h is the module handle kept by CGlobal.
void ZELScreen_SetIsNewSkin(void* h, bool bNewSkin);

// Removes the tile of play handle p.
void ZELScreen_DelPerson(void* h, void* p);
// Shows (true) or hides the subtitle display of the tile grid.
void ZELScreen_OpenSubtitle(void* h, bool bOpen);
