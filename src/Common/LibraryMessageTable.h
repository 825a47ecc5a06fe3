/*
 * Keeps the release rule of each listed message as compile-time data. The list is a macro that
 * takes another macro, so each user expands only the columns it needs: the lookup behind payloadOf
 * uses id and payload, kIds uses the id alone. A LibraryMessage asks payloadOf when it is
 * constructed, and the answer decides which parameter it frees and how. Two compile-time checks
 * guard edits to the rows: the one here refuses a repeated id, the one in LibraryMessage.cpp an id
 * outside kFirstId to kLastId. A new payload kind also needs a case in LibraryMessage::release().
 */
#pragma once
// Every library message the program acts on, in one list: its id, what it
// carries (and so how that is released), who handles it and how the handler
// takes the message. The relay (LibraryMessages) reads the first two columns
// to own and release the payload; the application expands the rest into the
// routes of the meeting controller and the meeting room
// (Controller/LibraryMessageRoutes.cpp). Nothing else lists ids by payload
// or by handler.
//
// Columns: X(id, payload, owner, handler, args)
//   payload  what wParam/lParam carry, see LibraryPayload
//   owner    Controller, Room, Both (controller first, then the room) or
//            Elsewhere (log-in and main windows subscribe on their own; the
//            row only says how the payload is released)
//   handler  the member function of the owner (of both for Both)
//   args     how the handler is called, see LibraryMessageRoutes.cpp; those
//            reading the record are not called without one
//
// Ids of the library's range that no row names carry nothing the program
// releases; their subscribers (if any) read what they need.

#include "ZelMeetingMsg.h"

#include <cstdint>

// What a message carries, and how it is given back once every subscriber
// has seen it.
enum class LibraryPayload : uint8_t {
    // Fills the lookup table before the rows are applied, which is how an id without a row ends up
    // here. It is also what a LibraryMessage holds after it was moved from or released. No typed
    // view asks for this kind, so a handler that wants the numbers reads them through wParam() and
    // lParam().
    None,              // nothing, or plain numbers
    // Goes back through a function of the library instead of delete, and release() makes that call
    // only when wParam is not 0. Nothing is done with lParam for this kind, so a row whose lParam
    // carried memory of its own would need another kind.
    Record,            // stMsgContent* in wParam: ZelReleaseMsgContent
    // Shared by the three rows for a user's audio, video and share becoming available.
    // LibraryMessage::userId() returns a copy of the text, so that result may outlive the message,
    // while the array itself goes with it. What lParam holds is not released.
    UserIdText,        // char[] user id in wParam: delete[]
    // Used by WM_WEBRTC_ERROR. The owned pointer sits in lParam here, not in wParam as for most
    // kinds, so release() and errorText() both read lParam. A 0 there is fine: the view returns
    // null and delete[] does nothing.
    ErrorText,         // char[] text in lParam (code in wParam), or 0: delete[]
    // Sits in lParam like ErrorText but points to a single QString object, so it needs plain
    // delete, which also runs the destructor of the string. Giving WM_WEBRTC_WARNING the kind
    // ErrorText would free it with the wrong form of delete, which is undefined behaviour.
    WarningText,       // QString* in lParam (code in wParam), or 0: delete
    // Only WM_NEW_LOCAL_SENTENCE carries this; the similarly named WM_NEW_SENTENCE has a None row.
    // The array must be deleted as char32_t, the type it was allocated with, so it cannot share a
    // kind with the char texts.
    SentenceText,      // char32_t[] sentence in wParam (its id in lParam): delete[]
    // Used by WM_RTC_NET_STATS. Its neighbour WM_RTC_STATISTICS also passes a pointer but is
    // LibraryOwned, so the two rows must not be given the same kind: one would leak or the other
    // would be freed behind the library's back.
    NetStats,          // stNetStats* in wParam: delete
    // Since wParam may be 0, chatRecord() can return null even for a WM_CHAT_MESSAGE, so a null
    // view does not by itself mean that the message was of another kind.
    ChatRecord,        // MeetingChatRecord* in wParam, or 0: delete
    // Returned through the library function that belongs to this record, not through the one used
    // for Record. The two kinds stay apart for that reason, although both keep their pointer in
    // wParam.
    VolumeRecord,      // ZelUsersVolumeInfo* in wParam: ZelReleaseUsersVolume
    // The one kind that owns both parameters, so release() frees two arrays for it. LibraryMessage
    // has no typed view for it: whoever handles WM_OWNER_MEETING_EXIST takes the raw parameters
    // and must copy the texts to keep them.
    OwnerMeetingText,  // char[] number in wParam and char[] topic in lParam: delete[] both
    // Belongs to WM_QRCODE_SHORT_URL, a row with no handler that is listed so the string gets
    // freed. WM_SHORT_URL_READY is a different message and carries None. The pointer is to a
    // std::string object, hence plain delete.
    ShortUrl,          // std::string* in wParam, or 0: delete
    // For release() this equals None. It is a separate value so that a row says a pointer is
    // present and borrowed, where None says there is none. Changing such a row to an owning kind
    // would make the program free memory the library still holds.
    LibraryOwned,      // the library's, read while delivered; never released here
};

// Each row becomes one call of the macro passed as X, which must accept all five columns even if
// it uses one. With the macro of LibraryMessage.cpp the WM_SET_HOST row turns into an assignment
// of LibraryPayload::Record to entry WM_SET_HOST - kFirstId. Every line but the last must end in
// its backslash, and remarks between rows must be block comments, as a line comment would swallow
// all rows after it. The payload column needs the most care: Record on a message that carries a
// plain number would pass that number to ZelReleaseMsgContent as a pointer.
#define ZEL_LIBRARY_MESSAGES(X)                                                                                     \
    /* the meeting controller: joining, meeting-wide events, breakout and assistant */                             \
    X(WM_SIGNAL_NEED_PWD, Record, Controller, OnSignalNeedpwd, wl)                                                  \
    X(WM_JOINED_MEETING_BROADCAST, Record, Controller, OnJoinedMeetingBroadcastMsg, w)                              \
    X(WM_MODIFY_OTHER_NICKNAME, Record, Controller, OnModifyOtherNickname, wl)                                      \
    X(WM_SET_HOST, Record, Controller, OnSetHost, wl)                                                               \
    X(WM_ONLY_INTERNAL_MEMBER_ALLOWED, None, Controller, OnOnlyInternalMemberAllowed, none)                         \
    X(WM_ORGANIZATION_CHANGED, None, Controller, OnOrganizationChanged, none)                                       \
    X(WM_KICKOUT_OR_OVER, None, Both, OnKickoutOrOver, w)                                                           \
    X(WM_JOINED_MEETING, Record, Controller, OnJoinedMeetingMsg, w)                                                 \
    X(WM_RTC_EXIT_ROOM, None, Both, OnRtcExitRoomMsg, none)                                                         \
    X(WM_SIGNAL_NORIGHT_TO_SETALL, None, Controller, OnNoRightToSetAll, none)                                       \
    X(WM_OWNER_MEETING_EXIST, OwnerMeetingText, Controller, OnOwnerMeetingExistMsg, wl)                             \
    X(WM_MODIFY_MEETING_THEME, Record, Controller, OnModifyMeetingTheme, wl)                                        \
    X(WM_SPEECH_RECOGNITION_CLOSE, None, Controller, OnSpeechRecognitionClose, none)                                \
    X(WM_SPEECH_RECOGNITION_OPEN, None, Controller, OnSpeechRecognitionOpen, none)                                  \
    X(WM_SIGNAL_RIGHT_INSUFFICIENT, Record, Controller, OnMeetingFull, wl)                                          \
    X(WM_MEETING_NOT_START, None, Controller, OnAddMeetingHistory, none)                                            \
    X(WM_MEETING_HISTORY_RECORD1, None, Controller, OnAddMeetingHistory, none)                                      \
    X(WM_MEETING_HISTORY_RECORD2, None, Controller, OnAddMeetingHistory, none)                                      \
    X(WM_RECORD_SAVED, None, Controller, OnRecordSaved, none)                                                       \
    X(IM_CONNECT_SUCCESS, None, Controller, OnAssistantConnected, none)                                             \
    X(IM_CONNECT_FAIL, None, Controller, OnAssistantConnectFailed, none)                                            \
    X(WM_SIGNAL_TOKEN_INVALID, None, Controller, OnTokenInvalid, none)                                              \
    X(WM_SET_CUSTOMER_GROUP_RIGHT, Record, Controller, OnSetCustomerGroupRiht, wl)                                  \
    X(WM_SYNC_DISCUSS_GROUP_SETTING, Record, Controller, OnSyncDiscussGroupSetting, wl)                             \
    X(WM_SYNC_DISCUSS_GROUP_MEMBER, Record, Controller, OnSyncDiscussGroupMember, wl)                               \
    X(WM_SYNC_ASK_HELP_LIST, Record, Controller, OnSyncAskHelpList, wl)                                             \
    X(WM_START_DISCUSS, Record, Controller, OnStartDiscuss, wl)                                                     \
    X(WM_DISCUSS_ALL_CHAT, Record, Controller, OnDiscussAllChat, w)                                                 \
    X(WM_ASSIST_QUALITY_GROUP, Record, Controller, OnReceiveQualityGroup, wl)                                       \
    X(WM_ASSIST_TRANSLATION_GROUP, Record, Controller, OnReceiveTranslationGroup, wl)                               \
    X(WM_ASSIST_ROOM, Record, Controller, OnAssistantRoom, w)                                                       \
    X(WM_ASSIST_ROOM_DROPPED, None, Controller, OnAssistantRoomDropped, none)                                       \
    X(WM_SYNC_MEETING_TIME, Record, Controller, OnSyncMeetingTime, wl)                                              \
    X(WM_MEETING_AUTO_END, Record, Controller, OnMeetingAutoEnd, w)                                                 \
    /* the meeting room: media, roles and rights */                                                                 \
    X(WM_WEBRTC_ERROR, ErrorText, Room, OnWebRtcError, wl)                                                          \
    X(WM_WEBRTC_WARNING, WarningText, Room, OnWebrtcWarning, wl)                                                    \
    X(WM_LEFT_MEETING_BROADCAST, Record, Room, OnLeftMTGBroadcast, target)                                          \
    X(WM_PRIVILEGE_APPLY, Record, Room, OnPrivilegeApply, record)                                                   \
    X(WM_PRIVILEGE_BROADCAST, Record, Room, OnprivilegeBroadCast, wl)                                               \
    X(WM_SET_ALL_LOOK_BROADCAST, Record, Room, OnSetAllLookBroadcast, customer_target)                              \
    X(WM_CLOSE_ALL_LOOK_BROADCAST, Record, Room, OnCloseAllLookBroadcast, target)                                   \
    X(WM_SET_ADMIN, Record, Room, OnSetAdmin, customer_target)                                                      \
    X(WM_KICKOUT_BROADCAST, Record, Room, OnKickoutBroadcast, customer_target)                                      \
    X(WM_CLOSE_CAMERA_BROADCAST, Record, Room, OnOpenUserCameraBroadcast, customer_target_flag)                     \
    X(WM_OPEN_USER_MIC_BROADCAST, Record, Room, OnOpenUserMicBroadcast, customer_target_flag)                       \
    X(WM_OVER_MEETING_BROADCAST, Record, Room, OnOverMeetingBroadcast, customer)                                    \
    X(WM_DEVICE_CHANGE, LibraryOwned, Room, OnDeviceChange, wl)                                                     \
    X(WM_RTC_ENTER_ROOM, None, Room, OnRtcEnterRoom, none)                                                          \
    X(WM_SINGAL_MODIFY_MEETING_PWD, Record, Room, OnSingalModifyMeetingPwd, customer_password)                      \
    X(WM_SINGAL_CLOSE_MEETING_RANGE, Record, Room, OnMeetingRangeChanged, none)                                     \
    X(WM_SINGAL_OPEN_MEETING_RANGE, Record, Room, OnMeetingRangeChanged, none)                                      \
    X(WM_SINGAL_CLOSE_MEETING_MUTE, Record, Room, OnSingalCloseMeetingMute, customer)                               \
    X(WM_SINGAL_OPEN_MEETING_MUTE, Record, Room, OnSingalOpenMeetingMute, customer)                                 \
    X(WM_SINGAL_CLOSE_MEETING_AUDIO_MUTE, Record, Room, OnSingalCloseMeetingAudioMute, customer)                    \
    X(WM_SINGAL_OPEN_MEETING_AUDIO_MUTE, Record, Room, OnSingalOpenMeetingAudioMute, customer)                      \
    X(WM_SIGNAL_CLOSE_ALLOW_USER_CAMERA, Record, Room, OnSignalCloseAllowUserCamera, record)                        \
    X(WM_SIGNAL_OPEN_ALLOW_USER_CAMERA, Record, Room, OnSignalOpenAllowUserCamera, record)                          \
    X(WM_SINGAL_CLOSE_MEETING_TIPS, Record, Room, OnSingalCloseMeetingTips, customer)                               \
    X(WM_SINGAL_OPEN_MEETING_TIPS, Record, Room, OnSingalOpenMeetingTips, customer)                                 \
    X(WM_SINGAL_DELETE_MEETING_PWD, Record, Room, OnSingalDeleteMeetingPwd, customer)                               \
    X(WM_SIGNAL_OPEN_ALL_CAMERA, Record, Room, OnSignalOpenAllCamera, none)                                         \
    X(WM_SIGNAL_CLOSE_ALL_CAMERA, Record, Room, OnSignalCloseAllCamera, none)                                       \
    X(WM_SIGNAL_FORCE_OPEN_MIC, Record, Room, OnSignalForceOpenMic, record)                                         \
    X(WM_SIGNAL_FORCE_OPEN_CAMERA, Record, Room, OnSignalForceOpenCamera, record)                                   \
    X(WM_USERS_AUDIO_VOLUME, VolumeRecord, Room, OnGetUsersAudioVolum, wl)                                          \
    X(WM_SET_GUEST, Record, Room, OnSetGuest, target)                                                               \
    X(WM_REMOVE_GUEST, Record, Room, OnRemoveGuest, target)                                                         \
    X(WM_INVITE_SPEAK, Record, Room, OnInviteSpeak, customer_target_request)                                        \
    X(WM_INVITE_SPEAK_APPLY, Record, Room, OnInviteSpeakApply, customer_l)                                          \
    X(WM_SIGNAL_SET_PUBLISHER, Record, Room, OnSignalSetPublisher, record)                                          \
    X(WM_NEW_SENTENCE, None, Room, NewSentence, none)                                                               \
    X(WM_OPEN_ALL_USER_MIC, Record, Room, OnOpenAllUserMic, customer)                                               \
    X(WM_CLOSE_ALL_USER_MIC, Record, Room, OnCloseAllUserMic, customer)                                             \
    X(WM_PUT_DOWN_HANDS_SELF, None, Room, OnPutDownHandsSelf, none)                                                 \
    X(WM_PUT_UP_HANDS_SELF, None, Room, OnPutUpHandsSelf, none)                                                     \
    X(WM_PUT_DOWN_HANDS_BROADCAST, Record, Room, OnPutDownHandsBroadcast, target)                                   \
    X(WM_HANDS_DOWN_BROADCAST, Record, Room, OnHandsDownBroadcast, customer)                                        \
    X(WM_HANDS_UP_BROADCAST, Record, Room, OnHandsUpBroadcast, customer)                                            \
    X(WM_RECORD_IN_MEETING_ANSWER, Record, Room, OnRecordInMeet, wl)                                                \
    X(WM_SPEECH_IN_MEETING_ANSWER, Record, Room, OnSpeechInMeet, wl)                                                \
    X(WM_OPEN_MIC_APPLY, Record, Room, OnOpenMicApply, customer_l)                                                  \
    X(WM_OPEN_OTHER_CAMERA_APPLY, Record, Room, OnOpenOtherCameraApply, customer_l)                                 \
    X(WM_APPLY_OPEN_LOCAL_CAMERA, Record, Room, OnApplyOpenLocalCameraMsg, record)                                  \
    X(WM_APPLY_CLOSE_LOCAL_CAMERA, Record, Room, OnApplyCloseLocalCameraMsg, record)                                \
    X(WM_SINGAL_OWNER_FORCE_CLOSE, None, Room, OnSingalOwnerForceClose, w)                                          \
    X(WM_SINGAL_OVER6_PARTICIPANTS_MUTE, Record, Room, OnSingalOver6ParticipantsMeetingMute, customer)              \
    X(WM_RTC_STATISTICS, LibraryOwned, Room, OnRTCStatistics, w)                                                    \
    X(WM_RTC_NET_STATS, NetStats, Room, OnRTCNetStats, w)                                                           \
    X(WM_USER_AUDIO_AVAILABLE, UserIdText, Room, OnUserAudioAvailable, user_id)                                     \
    X(WM_USER_VIDEO_AVAILABLE, UserIdText, Room, OnUserVideoAvailable, user_id_local8)                              \
    X(WM_USER_SHARE_AVAILABLE, UserIdText, Room, OnUserShareAvaliable, user_id)                                     \
    X(WM_NEW_LOCAL_SENTENCE, SentenceText, Room, NewLocalSentence, wl)                                              \
    X(WM_CHAT_MESSAGE, ChatRecord, Room, OnChatMessage, w)                                                          \
    X(WM_RTC_CONNECTION_LOST, None, Room, OnRtcConnectionLost, wl)                                                  \
    X(WM_SHORT_URL_READY, None, Room, OnShortUrlReady, none)                                                        \
    X(WM_SET_WB_ENABLE, Record, Room, OnWhiteboardRight, record_l)                                                  \
    X(WM_OPEN_SHARE_WATERMARK, Record, Room, OnOpenShareWatermark, record_l)                                        \
    X(WM_OPEN_FORBID_SCREENSHOT, Record, Room, OnOpenForbidScreenShot, record_l)                                    \
    /* the meeting room: sharing */                                                                                 \
    X(WM_SINGAL_CLOSE_MEETING_SCREEN_SHARE, Record, Room, OnSingalCloseMeetingScnShare, wl)                         \
    X(WM_SINGAL_OPEN_MEETING_SCREEN_SHARE, Record, Room, OnOpenMeetingScreenShareBroadcast, wl)                     \
    X(WM_SHARE_WINDOW_APPLY, None, Room, OnShareWindowApply, none)                                                  \
    X(WM_SHARE_WINDOW_REFUSE, None, Room, OnShareWindowRefuse, none)                                                \
    X(WM_SHARE_SCREEN_APPLY, None, Room, OnShareScreenApply, none)                                                  \
    X(WM_SHARE_SCREEN_REFUSE, None, Room, OnShareScreenRefuse, none)                                                \
    X(WM_SHARE_BOARD_APPLY, None, Room, OnShareBoardApply, none)                                                    \
    X(WM_SHARE_BOARD_REFUSE, None, Room, OnShareBoardRefuse, none)                                                  \
    X(WM_OPEN_SHARE_BOARD_BROADCAST, Record, Room, share_OpenShareBoardBroadcast, wl)                               \
    X(WM_CLOSE_SHARE_BOARD_BROADCAST, Record, Room, OnCloseShareBoardBroadcast, record_l)                           \
    X(WM_CLOSE_SHARE_SCREEN_BROADCAST, Record, Room, OnCloseShareScreenBroadcast, wl)                               \
    X(WM_CLOSE_SHARE_WINDOW_BROADCAST, Record, Room, OnCloseShareWindowBroadcast, wl)                               \
    X(WM_OPEN_SHARE_SCREEN_BROADCAST, Record, Room, OnOpenShareScreenBroadcast, wl)                                 \
    X(WM_OPEN_SHARE_WINDOW_BROADCAST, Record, Room, share_OpenSharewindowBroadcast, wl)                             \
    X(WM_ADMIN_CLOSE_SHARESCREEN_BROADCAST, Record, Room, OnAdminCloseShareBroadcast, record)                       \
    X(WM_ADMIN_CLOSE_SHAREWINDOW_BROADCAST, Record, Room, OnAdminCloseShareBroadcast, record)                       \
    X(WM_ADMIN_CLOSE_MY_SHARESCREEN, Record, Room, OnAdminCloseMyScreenShare, wl)                                   \
    X(WM_ADMIN_CLOSE_MY_SHAREWINDOW, Record, Room, OnAdminCloseMyWindowShare, wl)                                   \
    X(WM_APPLY_SHARE_ANSWER, Record, Room, share_ApplyShareAgree, wl)                                               \
    /* the meeting room: breakout groups */                                                                         \
    X(WM_DISCUSS_GROUPS_SET_UP, None, Room, OnDiscussGroupsSetUp, none)                                             \
    X(WM_DISCUSS_ADD_GROUP, Record, Room, OnDiscussAddGroup, json)                                                  \
    X(WM_DISCUSS_DELETE_GROUP, Record, Room, OnDiscussDeleteGroup, json)                                            \
    X(WM_DISCUSS_RENAME_GROUP, Record, Room, OnDiscussRenameGroup, json)                                            \
    X(WM_DISCUSS_DELETE_MEMBER, Record, Room, OnDiscussDeleteMember, json)                                          \
    X(WM_DISCUSS_MEMBER_STATUS, Record, Room, OnDiscussMemberStatus, json)                                          \
    X(WM_DISCUSS_END, Record, Room, OnDiscussEnd, json)                                                             \
    X(WM_DISCUSS_COUNTDOWN, Record, Room, OnDiscussCountdown, json)                                                 \
    /* payloads of the log-in and main windows' messages */                                                         \
    X(WM_QRCODE_SHORT_URL, ShortUrl, Elsewhere, none, none)                                                         \
    X(WM_QRCODE_LONG_URL, LibraryOwned, Elsewhere, none, none)                                                      \
    X(WM_MEETING_HISTORY_PAGE, LibraryOwned, Elsewhere, none, none)                                                 \
    X(WM_APPOINTMENT_PAGE, LibraryOwned, Elsewhere, none, none)

namespace LibraryMessageTable {

// The library's range of ids.
inline constexpr int kFirstId = 2024;
// Both ends belong to the range, so its size is 2233 - 2024 + 1 = 210, and the lookup table in
// LibraryMessage.cpp takes its length from these two constants. If the library gains ids past this
// one, raise it before adding their rows; until then payloadOf answers None for them and a row
// would not compile.
inline constexpr int kLastId = 2233;

// What the message of that id carries; None for ids no row names.
LibraryPayload payloadOf(int id);

// Keeps the id and drops the other four columns. The comma is part of the expansion, so the rows
// join into an initialiser list; the one left after the last row is allowed there.
#define ZEL_LIBRARY_MESSAGE_ID(id, payload, owner, handler, args) id,
// Takes its length from the number of rows and keeps them in list order, not sorted by id, so a
// search through it has to be linear. Each id must be a compile-time constant that fits an int, or
// this line does not compile.
inline constexpr int kIds[] = {ZEL_LIBRARY_MESSAGES(ZEL_LIBRARY_MESSAGE_ID)};
#undef ZEL_LIBRARY_MESSAGE_ID

// Compares the values of the ids, not their names, so two differently named messages that share a
// number are caught as well. The work grows with the square of the row count but is done by the
// compiler for the check below, not when the program runs.
constexpr bool idsAreUnique()
{
    // Counts the rows by dividing the size of the whole array by that of one element, so it
    // follows the list without a number to maintain.
    const int n = int(sizeof(kIds) / sizeof(kIds[0]));
    // The inner index starts one past the outer, so no id meets itself and each pair is compared
    // once. Three rows give the pairs 0-1, 0-2 and 1-2; for the last row the inner loop does not
    // run.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (kIds[i] == kIds[j])
                return false;
    // Reached only when no pair matched, which includes a list with a single row.
    return true;
}
// The lookup table is filled by plain assignment in row order, so of two rows with one id the
// later would silently win. With Record first and None second, the record would never be released.
// This is also why a message for both the controller and the room, such as WM_RTC_EXIT_ROOM, is a
// single row with the owner Both and not a row for each.
static_assert(idsAreUnique(), "an id has two rows");

} // namespace LibraryMessageTable
