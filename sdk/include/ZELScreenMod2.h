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

// Adds a tile for the user (ids and name UTF-8, NUL-terminated); returns its
// play handle. The module takes tiles one at a time.
void* ZELScreen_AddPerson(void* h, const char* userIdUtf8, const char* openIdUtf8, const char* nameUtf8,
                          long long joinTime, int faceColor, void* record, int flag);
// Hands the tile of play handle p its head image (32-bit ARGB pixels, w x h).
void ZELScreen_SetPersonHeadImg(void* h, void* p, const unsigned char* argb, int width, int height);
// The initial tiles of a join are complete.
void ZELScreen_JoinMeetingFinish(void* h);

// Per tile of play handle p: who it is (self flag, role, name UTF-8), its
// microphone muted, a microphone present, its video shown.
void ZELScreen_SetPersonInfo(void* h, void* p, bool bSelf, int role, const char* nameUtf8);
void ZELScreen_SetMute(void* h, void* p, bool bMute);
void ZELScreen_SetHasMic(void* h, void* p, bool bHas);
void ZELScreen_Preview(void* h, void* p, bool bShow);
// The network state of the user's tile (level 0 to 6).
void ZELScreen_UpdateNetWeak(void* h, const char* userIdUtf8, bool bWeak, int level);
