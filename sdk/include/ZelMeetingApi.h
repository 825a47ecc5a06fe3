#pragma once
// Meeting web interface: plain functions that return when their record is filled.

#include "ZelMeetingTypes.h"


int MeetingApi_DecryptMessage(const char* in, char* out, int size, int mode);
int MeetingApi_UploadLogFile(const char* pathUtf8, void* progressCallback);
void MeetingApi_ReleaseContactsInfo(MeetingContactsInfo* info);
// Forgets the web interface's cached name resolution (after an environment switch).
void MeetingApi_DnsClear();
// One page of the user's past meetings from the cursor ("0": the first page).
// 0 with the page filled (release it), else an error code and an empty page.
int MeetingApi_GetMeetingHistoryInfo(long long customerId, const char* cursor, int reserved, MeetingHistoryInfo* out,
                                     void* callback);
void MeetingApi_ReleaseMeetingHistoryInfo(MeetingHistoryInfo* info);
// Deletes past meetings: ids is an array of eight ints, 0 ends it. 0 on success.
int MeetingApi_DeleteMeetingHistoryInfo(const int* ids, void* callback);
// One page of the user's planned meetings starting at start (ms; 0: from
// now). 0 with the page filled, 20001: ask again, else a failure.
int MeetingApi_GetAttendList(long long start, AttendListInfo* out, void* callback);
// The detail block of the appointment with that code: 0, 10207 when it does
// not exist, else a failure.
int MeetingApi_GetAppointInfoByUnicodeV2(std::string appointmentCode, AppointmentInfoV2* out, void* callback);
