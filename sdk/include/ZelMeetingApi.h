#pragma once
// Meeting web interface: plain functions that return when their record is filled.

#include "ZelMeetingTypes.h"


int MeetingApi_DecryptMessage(const char* in, char* out, int size, int mode);
int MeetingApi_UploadLogFile(const char* pathUtf8, void* progressCallback);
void MeetingApi_ReleaseContactsInfo(MeetingContactsInfo* info);
// Forgets the web interface's cached name resolution (after an environment switch).
void MeetingApi_DnsClear();
