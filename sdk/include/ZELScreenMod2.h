#pragma once
// The screen module: draws and arranges the video tiles.

// Prepares the module with the user-data path (UTF-8, NUL-terminated).
void gInitScreenLibrary(const char* userDataPathUtf8);

// Tells the module which skin is active; h is the module handle kept by CGlobal.
void ZELScreen_SetIsNewSkin(void* h, bool bNewSkin);

// Removes the tile of play handle p.
void ZELScreen_DelPerson(void* h, void* p);
// The module's current layout: 1 equal grid, 2 six-grid, 3 eight-grid, 4
// picture-in-picture, 5 to 7 speaker left/top/bottom, 8 dual focus.
int ZELScreen_GetCurMode(void* h);
// Shows (true) or hides the subtitle display of the tile grid.
void ZELScreen_OpenSubtitle(void* h, bool bOpen);

// Adds a tile for the user (ids and name UTF-8, NUL-terminated); returns its
// play handle. The module takes tiles one at a time.
void* ZELScreen_AddPerson(void* h, const char* userIdUtf8, const char* openIdUtf8, const char* nameUtf8,
                          long long joinTime, int faceColor, void* record, int flag);
// Hands the tile of play handle p its head image (32-bit ARGB pixels, w x h).
void ZELScreen_SetPersonHeadImg(void* h, void* p, const unsigned char* argb, int width, int height);
// Name, self flag and role of the tile of play handle p (name UTF-8).
void ZELScreen_SetPersonInfo(void* h, void* p, bool bSelf, int role, const char* nameUtf8);
// The mute icon of the tile of play handle p.
void ZELScreen_SetPersonMute(void* h, void* p, bool bMute);
// Name, call status and head image of an invited contact's placeholder tile.
void ZELScreen_SetUnjoinedPersonInfo(void* h, void* p, const char* nameUtf8, int status, const unsigned char* argb,
                                     int width, int height);
// The local user's share of the given type starts; bExtend: the room stays on
// the extended display.
void ZELScreen_StartLocalShare(void* h, int shareType, bool bExtend);
// The share view follows the annotation layer over another attendee's share.
void ZELScreen_ReposShareWgtForAnnonate(void* h);
// The initial tiles of a join are complete.
void ZELScreen_JoinMeetingFinish(void* h);
