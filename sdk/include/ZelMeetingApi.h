#pragma once
// Meeting web interface: plain functions that return when their record is filled.

#include "ZelMeetingTypes.h"

#include <cstddef>
#include <cstdint>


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

// ---- whiteboard kit's questions (whiteboard area) ----
// Fixed layouts: the kit's delegate reads the fields at these offsets.

// Addresses of a host name: eight zero-terminated texts of 64 bytes from
// offset 64, their number at offset 576. The first 64 bytes are the service's.
struct DNSInfo {
    char reserved[64];
    char ip[8][64];
    int32_t count;
};
static_assert(sizeof(DNSInfo) == 580 && offsetof(DNSInfo, ip) == 64 && offsetof(DNSInfo, count) == 576,
              "DNSInfo layout");

// A group-member token request: zero-terminated texts.
struct GroupMemberTokenReqParams {
    char reqId[128];
    char groupId[64];
    char businessTag[32];
    char guid[64];
    char userId[64];
};
static_assert(sizeof(GroupMemberTokenReqParams) == 352 && offsetof(GroupMemberTokenReqParams, groupId) == 128 &&
                  offsetof(GroupMemberTokenReqParams, businessTag) == 192 &&
                  offsetof(GroupMemberTokenReqParams, guid) == 224 && offsetof(GroupMemberTokenReqParams, userId) == 288,
              "GroupMemberTokenReqParams layout");

// Its answer: error code and text, expiration, token, creation time.
struct GroupMemberTokenInfo {
    int32_t errCode;
    char errInfo[68];
    int64_t expiration;
    char token[256];
    int64_t createTime;
};
static_assert(sizeof(GroupMemberTokenInfo) == 344 && offsetof(GroupMemberTokenInfo, errInfo) == 4 &&
                  offsetof(GroupMemberTokenInfo, expiration) == 72 && offsetof(GroupMemberTokenInfo, token) == 80 &&
                  offsetof(GroupMemberTokenInfo, createTime) == 336,
              "GroupMemberTokenInfo layout");

// Resolves a host name for the whiteboard kit: 0 with the record filled,
// else a failure code and the record as it was.
int MeetingApi_DnsQuery(const char* domainUtf8, DNSInfo* out, void* callback);
// A token for a member of an instant-messaging group: 0 with the answer
// filled, else a failure code with the answer's error code and text.
int MeetingApi_GetGroupMemberToken(const GroupMemberTokenReqParams* req, GroupMemberTokenInfo* out, void* callback);
