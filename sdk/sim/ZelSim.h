#pragma once
// Control surface of the simulated meeting service. Tests and tools use it;
// the client never includes it, so a real library can take the stand-in's place.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZelMeetingTypes.h"
#include "ZelRTCStatistics.h"

struct stMsgContent;
struct FullCustomerInfo;
class QRect;
class QScreen;
class QThread;
class QWidget;
class SDKSignal;

namespace ZelSim {

// ---- journal ---------------------------------------------------------------
struct Call {
    QString name;        // "Class::Method"
    QVariantList args;   // arguments as passed, in order
    qint64 atMs = 0;     // milliseconds since the stand-in started
};

QList<Call> journal();
QList<Call> calls(const QString& name);
int callCount(const QString& name);   // also counts count-only and dropped calls
Call lastCall(const QString& name);   // empty Call when there was none
void clearJournal();

// Off: nothing is kept (the program's default; ZELMEETING_SIM_JOURNAL=1 turns
// it on). On: calls are kept with their arguments. CountOnly (per call): only
// counted, for calls that come many times a second. The mode and the cap
// outlive a reset; per-call modes set here do not.
enum class JournalMode { Off, On, CountOnly };
void setJournalMode(JournalMode mode);   // the whole journal: Off or On
JournalMode journalMode();
void setJournalMode(const QString& name, JournalMode mode);
// The journal keeps the newest entries only (10,000 by default); older ones
// are dropped and counted.
void setJournalCap(int entries);
int journalCap();
int journalDropped();

// ---- switches --------------------------------------------------------------
// A scripted 0 leaves the normal answer. A non-zero result either refuses
// (returned, no answer follows) or fails (the call's failure answer follows),
// fixed per call: the README's "Scripted results" table. A delay postpones
// the answer; silence drops it.
void setResult(const QString& name, int code);
void setDelay(const QString& name, int ms);
void setSilent(const QString& name, bool silent = true);
void clearSwitches();

// ---- injection -------------------------------------------------------------
// Everything is posted from the service thread, exactly as the library does.
void post(int msg, uintptr_t wParam = 0, uintptr_t lParam = 0);
void postRecord(int msg, stMsgContent* record, uintptr_t lParam = 0); // takes ownership
void postText(int msg, const std::string& text);                       // record with strContent
void postCustomer(int msg, const FullCustomerInfo& info, const std::string& meetingId = {});
void toast(const QString& text, int type = 0, int duration = 3000);
// Runs fn on the service thread with the service locked (for scripted sequences).
void onService(std::function<void()> fn);
// Emits signals of the library's signal object from the service thread, as the
// library does (fn gets the object, made when missing); settle() waits for them.
// It runs with no lock of the stand-in held, so a receiver connected
// blocking-queued may call back into the library.
void emitSignal(std::function<void(SDKSignal*)> fn);
// The host changes the joined meeting's password: GetMeetingPwd answers it
// and sigChangeMeetingPwd follows; false outside a meeting.
bool changeMeetingPassword(const std::string& pwd);
// The edition for television sets (CGlobal::IsTVVersion), kept in the store.
void setTvEdition(bool on);
// The company that holds the meeting (GetMeetingCompanyName) until the next scenario.
void setMeetingCompanyName(const std::string& name);
// The library leaves the media room to join a breakout group: emits
// sigExitRTCBeforeJoinGroup with a group meeting record (a "record" payload
// the receiver releases) holding the id, the topic and the live attendees.
void exitRtcBeforeJoinGroup(const std::string& groupMeetingId, const std::string& topic);

stMsgContent* makeRecord(const std::string& content = {});   // for postRecord

// Live records handed out and not yet freed (for ownership tests).
int liveRecords();
// Payloads of a kind the library still holds: "record", "longQrUrl",
// "deviceChange" (library-owned, not freed yet), "ownerMeetingText",
// "shortUrl" (receiver-owned, not delivered yet); see the README's table.
int livePayloads(const QString& kind);
// Payloads posted and not yet delivered to every receiver (settle() waits for none).
int pendingPayloads();

// ---- live meeting and broadcasts ---------------------------------------------
// One message as a broadcast of the room: without record fields it is posted
// as (id, w, l); with any of text, from, to or flag, wParam is a record the
// receiver releases: first customer `from`, second `to` (user ids of meeting
// members), the flag and the text (nickname for 2065, password for 2089,
// topic for 2155, content otherwise). Ids that mean a state change update the
// live meeting. A message whose word is its record takes no number as w (not
// posted, with a warning; a scenario holding one is refused).
struct Message {
    int id = 0;
    uintptr_t w = 0;
    uintptr_t l = 0;
    std::optional<std::string> text;
    std::string from;
    std::string to;
    std::optional<bool> flag;
};
void broadcast(const Message& message);   // posts from the service thread

struct Member {
    FullCustomerInfo customer;   // role, identity, mic_open, camera_open, nick_name
    bool hand = false;
    int share = 0;               // 0 none, 1 screen, 2 window, 3 whiteboard
    std::string group;
    bool local = false;
    bool invitedToSpeak = false;      // InviteSpeak reached this member
    bool askedToOpenCamera = false;   // CloseCustomerCamera(member, false) reached it
    bool cameraRequested = false;     // the member asked the host to open its camera
    bool terminal = false;            // a large-screen terminal (device type 6)
    std::string showsShareOf;         // a terminal: user id of the screen or window share it shows
};
struct Meeting {
    std::string number;          // empty when no meeting is joined
    std::string meetingId;
    std::vector<Member> members; // the local member first
    bool locked = false;
    bool muteAll = false;
    bool allowSelfUnmute = true;
    bool allowSelfCamera = true;
    int annotationLimit = 0;     // most members a sharer may let annotate; 0 or less: no limit
    std::string focusUserId;     // the attendee everybody looks at, empty for none
    std::string password;        // the room's; the journal shows only whether a call carried one
};
Meeting meeting();   // a copy of the service's live meeting
// Puts the local member into a breakout group ("" takes it out); false when
// no meeting is joined.
bool setLocalGroup(const std::string& group);

// ---- toolbar: meeting lock and self-service rights ----------------------------
// The host locks (true) or unlocks the joined meeting: the live meeting keeps
// it and SDKSignal::sigMeetingLock follows from the service thread; false
// outside a meeting.
bool setMeetingLock(bool locked);
// Whether attendees may open their camera without asking (the room's
// "selfCamera"); false outside a meeting.
bool setAllowSelfCamera(bool allowed);
// The most members a sharer may let annotate (the room's "annotationLimit",
// read by CZelSignalHelper::GetAnnotationMemberLimit); any value is kept, 0 or
// less (no limit) with a log line; false outside a meeting.
bool setAnnotationMemberLimit(int limit);

// ---- attendees coming and going, media reports (room leave area) -----------
// An attendee joins the live meeting (2060 with its record; role 1 host, 2
// administrator, 3 attendee; identity 1 may speak, 0 audience) or leaves it
// (2061). Nothing outside a meeting. screenshotAbility: its client can
// capture the screen despite the meeting's ban (the record's
// screenshot_ability).
void joinAttendee(const std::string& userId, const std::string& nickname, int role = 3, int identity = 1,
                  bool mic = false, bool camera = false, bool screenshotAbility = false);
void leaveAttendee(const std::string& userId);
// The library puts the local user out of the meeting: the live meeting is
// cleared and 2078 posted with the reason (100006 the host ended it, 100044
// removed by the host, others: network or other).
void endMeetingForLocal(int reason);
// 2049: the media error code, with a new[] text the receiver frees (kind
// "errorText"), or none.
void postMediaError(int code, const std::optional<std::string>& text);
// 2131: a volume record (kind "volumes", the receiver frees it with
// ZelReleaseUsersVolume) with one entry per user id, in order, and the main
// speaker the library names (may be empty). Ids longer than 255 bytes are cut.
struct Volume {
    std::string userId;
    int volume = 0;
};
void postVolumes(const QList<Volume>& volumes, const QString& speaker);
// 2180: a statistics record the library keeps (kind "statistics", freed once
// delivered) with at most one local and one remote entry.
struct Statistics {
    bool withLocal = true;
    int localStreamType = 0;
    bool withRemote = true;
    std::string remoteUserId;
    int remoteStreamType = 0;
    int width = 640;
    int height = 360;
    int frameRate = 15;
    int videoBitrate = 600;
};
void postStatistics(const Statistics& statistics);
// 2181: network figures the receiver frees (kind "netStats").
void postNetStats(const stNetStats& figures);
// 2189: a recognised sentence of the local speaker, a new[] NUL-terminated
// UCS-4 text the receiver frees (kind "sentence"); lParam the sentence id.
void postLocalSentence(const QString& text, int sentenceId);
// The speaking simulation: every intervalMs (at least 50) a 2131 naming the
// speaker with every member's volume (the speaker 40 or more, the others
// below 5), every two seconds a 2180 and a 2181, and a 2189 when the speaker
// is the local member. Runs until stopSpeaking, a new start or the meeting's
// end; settle() waits for the round due when it was called, not for later ones.
void startSpeaking(const std::string& speakerUserId, int intervalMs = 300);
void stopSpeaking();
// The network figures the live meeting reports: once its media room is
// entered, a 2181 every intervalMs until the media room is left or the
// meeting ends. 0 stops the reports. Default: $ZELMEETING_SIM_NET_REPORT_MS,
// else 2000 (tests start at 0). Each round is work of its own.
void setNetworkReportInterval(int intervalMs);
int networkReportInterval();

// ---- scripted answers ------------------------------------------------------
// Every later call of `call` (journalled by the library) posts the messages,
// afterMs after the call and after its own answers, from the service thread.
// A scripted result or silence of the call drops them; setDelay adds to afterMs.
// The scenario's "answers" section scripts the same; loading a scenario
// replaces the table.
void scriptAnswer(const QString& call, const QList<Message>& posts, int afterMs = 0);
void clearAnswers();

// ---- planned meetings ------------------------------------------------------
// The next n calls of MeetingApi_GetAttendList (and GetAppointment pages)
// answer 20001 ("ask again") before the service answers normally.
void setAttendListAskAgain(int n);
// Another client cancels the planned meeting with that id: it leaves the
// lists and the service posts 2187. A later start of it (SponsorMeetingReg
// with its id) or join by its number (EnterMeetingReg, refused as any
// unknown number) makes the library emit SDKSignal::sigAppointNotExist.
void cancelAppointmentElsewhere(int id);
// How many planned (and past) meetings one page holds (default 20).
void setListPageSize(int planned, int past);
// Occurrences per page of a recurring series (default 10).
void setSeriesPageSize(int occurrences);

// ---- upgrade -------------------------------------------------------------
// What CZelAccountHelper::GetUpdateInfomation answers after a check (flag 0
// none, 1 optional, 2 forced) and the package's SHA-256 published with it
// (GetUpdateFileSha256): unset, that of the package the download writes; ""
// none published; any other text is published as it is.
void setUpgradeOffer(const std::string& version, const std::string& desc, int flag,
                     std::optional<std::string> sha256 = std::nullopt);
// How a package download ends: the package name the service gives ("" none)
// and whether the package fails the library's check. A download that cannot
// write its file reports error 1 (cannot start) or 6 (no storage space);
// setResult("CZelAccountHelper::DownloadUpgradeFileV2", code) makes it report
// that error code instead.
void setUpgradePackage(const std::string& fileName, bool verifyFails = false);
// The written package differs from the one whose digest was published (the
// library's own check still passes).
void corruptUpgradePackage(bool corrupt = true);
// How the transfer is reported: steps reports stepMs apart (default 4, 150
// ms), the last one with the package written; partBytes, what earlier
// transfers of a resumed download fetched (CZelAccountHelper::m_nDownloadPart);
// transferSize, the size reported for this transfer (0: the package's).
void setUpgradeProgress(int steps, int stepMs, unsigned partBytes = 0, unsigned transferSize = 0);
// CZelSignalHelper::GetMacUpgradeType: "2" an installation from the store.
void setUpgradeType(const std::string& type);

// ---- devices and permissions -----------------------------------------------
// Kinds: 0 microphone, 1 speaker, 2 camera.
struct Device {
    std::string name;
    std::string id;
};
void setDevices(int kind, const QList<Device>& devices);
// Posts 2082 with a device-change record of the kind.
void postDeviceChange(int kind, const std::string& deviceId = {}, int state = 0);
// The network level (0 to 5) the media connection of the live meeting
// reports; a new meeting starts at 5.
void setNetLevel(int level);
// The system's answer to camera (1) or microphone (2) access requests.
void setAccessGranted(int kind, bool granted);
// Whether camera (1) or microphone (2) access is granted already, so that no
// question is needed (CGlobal / PlatformOperateMac::CanOpenCamera, CanOpenMic);
// true by default, and an answer of yes to an access request grants it.
void setAccessAuthorised(int kind, bool authorised);
// The settings object reports a denied permission, as the library does when
// a device cannot be opened: 0 screen recording, 1 camera, 2 microphone.
void reportPermissionDenied(int kind);
// The library asks for camera (1) or microphone (2) access.
void requestAccess(int kind);

// ---- in-meeting device settings (pickers, audio and video settings) --------
// Id of the device in use of a kind (0 microphone, 1 speaker, 2 camera) as the
// last switch (RTCReStartMicIfNeeded, ReStartSpeakerIfNeeded,
// ReStartCameraIfNeeded) left it; "" before any switch.
std::string currentDevice(int kind);
// Whether the microphone (0) or the speaker (1) test runs.
bool deviceTestRunning(int kind);
// The level script of the microphone (0, message 2087) or speaker (1, 2088)
// test: while the test runs the service posts the levels in order,
// intervalMs apart (at least 10), from the first again when repeat is set.
// Any int is posted as it is. Default: a repeating script of a few levels.
void setTestLevels(int kind, const QList<int>& levels, int intervalMs = 200, bool repeat = false);
// Whether the service offers AI noise suppression (CGlobal::IsShowAINS).
void setShowAINS(bool offered);
// The engine's local mirror as the client last set it.
bool localMirror();

// ---- media frames ----------------------------------------------------------
// The library's render thread hands synthetic I420 frames to every render
// callback whose source produces them: a remote user's camera
// (SetRemoteVideoRenderCallback) while the user's camera is open in the live
// meeting and the stream is not muted (MuteRemoteVideoStream), a share
// sub-stream (StartRemoteSubStreamViewEx) while the user shares a screen or
// window, the local camera (StartLocalPreviewEx, SetLocalPreviewCallback,
// OpenCameraPreviewTest; empty user id) while a camera exists. Captured
// audio comes from the capture thread (see "live subtitles" below).
//
// Frames per second of the render thread: 0 stops it, a negative rate runs it
// flat out. Default: $ZELMEETING_SIM_FRAME_RATE, else 15 (tests start at 0).
void setFrameRate(int fps);
int frameRate();
// Size of the render thread's frames (even, 2 to 1920 x 2 to 1080; others are
// refused with false).
bool setFrameSize(int width, int height);
// Whether the user's camera ("" the local one) produces frames, in place of
// the live meeting's camera state; clearCameraFrames() returns to it.
void setCameraFrames(const std::string& userId, bool producing);
void setShareFrames(const std::string& userId, bool producing);
void clearCameraFrames();
// Frames (and audio frames) handed to the user's camera callback ("" the
// local preview) so far, by the render thread and by deliverVideoFrame.
int deliveredFrames(const std::string& userId, int streamType = 0);
int deliveredAudioFrames();

// One frame on the calling thread, as the render thread does, to the user's
// callback (stream type 1: the share callback when one is registered; empty
// user id: the local preview); returns once the callback has returned; false
// when none is registered. The two-argument form hands a 2 x 2 frame.
bool deliverVideoFrame(const std::string& userId, int streamType = 0);
// A frame of the given size (0, odd or huge sizes as given; withData false:
// no pixels), for tests of how receivers treat bad frames.
bool deliverVideoFrame(const std::string& userId, int streamType, int width, int height, bool withData = true);
// One captured frame (as the capture thread makes it) to the captured-audio
// callback on the calling thread.
bool deliverAudioFrame();

// ---- platform figures ------------------------------------------------------
// Where PlatformOperateMac reads its figures ("meminfo", "stat", "uptime",
// "self/stat", "self/status", "cpuinfo"); empty restores /proc.
void setProcRoot(const QString& dir);
// Runs hook(keepAwake) first in every PlatformOperateMac::PreventOSXSleep call,
// on the caller's thread (crash tests make it crash there); null removes it.
void setPreventSleepHook(void (*hook)(bool keepAwake));
// Where the platform helper looks for the desktop's programs (privacy
// settings, systemd-inhibit) instead of PATH; while set, the desktop is used
// even when ZELMEETING_NO_DESKTOP is. Empty restores both.
void setProgramDirs(const QStringList& dirs);

// ---- log-in ------------------------------------------------------------------
// Moves the service's clock forward (sent SMS codes expire after 5 minutes).
void advanceClock(qint64 ms);
// A phone scans the QR code: while StartPollQrCodeV2 polls, the account (name
// or phone) is logged in and 2024 posted. False when no polling runs or the
// account is unknown.
bool scanQrCode(const std::string& account);
// Posts 2196 with a library-owned std::string holding text; it is freed once
// every receiver has seen the message. liveLongQrUrls() counts those not freed.
void postLongQrUrl(const std::string& text);
int liveLongQrUrls();   // livePayloads("longQrUrl")

// ---- scenario --------------------------------------------------------------
// Loads a scenario (JSON text). Returns false and fills error when it does not
// parse or names unknown fields; the service is then left empty.
bool loadScenario(const QByteArray& json, QString* error = nullptr);
QString scenarioError();   // error of the scenario loaded at start, if any
QByteArray demoScenario();

// ---- meeting assistant ---------------------------------------------------
// The assistant delivers its messages to the callback registered with
// CZelAccountHelper::setCallback, from its own thread (neither the main nor
// the service thread). Each call returns once the callback has returned.
void pushAssistantMessage(const std::string& type, const std::string& group, const std::string& sender,
                          const std::string& content, const std::string& command = {});
void pushSpeechLine(const std::string& group, const std::string& json);
void pushSummaryPiece(const std::string& group, const std::string& json);
void pushQualityQuery(const std::string& group, const std::string& sender);
// The thread the last assistant message was delivered on.
QThread* assistantThread();
// The library's service thread while one runs, else null (starts none).
QThread* serviceThread();

// ---- tiles: stream availability ---------------------------------------------
// Posts 2184 (video) or 2183 (audio) for the user, lParam 1 when the stream can
// be received, else 0; wParam is the user id as a new[] text the receiver
// frees (payload kind "userIdText"). The service posts the same reports by
// itself once the media room is entered (every remote member), for a member
// who joins afterwards and when a member's camera or microphone changes.
void postUserAvailability(bool video, const std::string& userId, bool available);

// ---- recorder area: local recording, store directory, preview frames ------
// The local recorder runs from CZelSignalHelper::UpdateRecordStatus(true)
// until CZelRTCHelper::StopRecord or UpdateRecordStatus(false), whichever
// comes first; PauseRecord / ResumeRecord pause and resume it.
struct Recorder {
    bool running = false;
    bool paused = false;
    int starts = 0;   // recordings started
    int stops = 0;    // running recordings ended
    int failed = 0;   // starts undone by a 2108 warning
    QString folder;   // the store directory followed by "/video/" at the last start
};
Recorder recorder();
// The free space in MiB a recording needs (CGlobal::GetMinFreeSpaceMB,
// default 500) and the store directory (CGlobal::GetStoreDirectory; empty:
// "<user data>/store"); both kept in the settings store.
void setMinFreeSpace(int mib);
void setStoreDirectory(const QString& dir);
// 2050: a media warning, code in wParam, the text as a heap QString* in
// lParam (receiver-owned, kind "warningText"). 2108 (starting the recording
// failed) undoes the recorder's start; 2109 (the recording stopped) ends it.
void postMediaWarning(int code, const QString& text = {});
// Size of the local preview's synthetic frames (the local camera's sinks),
// any size from 1 x 1 to 4096 x 4096, odd ones too; 0 x 0 follows
// setFrameSize. Other sizes are refused with false.
bool setLocalFrameSize(int width, int height);
// ---- shares ----------------------------------------------------------------
// Whether attendees of the joined meeting may share without asking
// (IsShareScreenDirectly; true at every join); false outside a meeting.
bool setShareDirectly(bool allowed);
// The simulated host's answer to RequestpermissionShare (agree by default).
bool setShareApplicationAnswer(bool agree);
// The screens and windows a share may show (GetDisplaySourceCollection,
// GetWindowSourceCollection); clearShareDisplays returns to the machine's
// screens. An empty list is allowed.
// A source: a display's name or a window's id, title and owning program;
// a thumbnail of the size given (0 x 0: no buffer); absent: the collection
// hands out null at its place.
struct ShareSource {
    ShareSource() = default;
    ShareSource(int id_, unsigned long long window_, std::string name_, std::string owner_ = {})
        : id(id_), window(window_), name(std::move(name_)), owner(std::move(owner_))
    {
    }
    int id = 0;
    unsigned long long window = 0;
    std::string name;
    std::string owner;
    int thumbWidth = 160;
    int thumbHeight = 90;
    bool absent = false;
};
// Share picker: entries of the source collections taken and not released yet.
int liveShareSourceEntries();
// Share reactions: posts a share broadcast as the meeting does, 2118 to 2124
// with acting and target member ("" none, an unknown id a customer the
// meeting does not know) and lParam, or 2199 / 2200 (lParam 1 on, 0 off) by
// the acting member. False for any other id.
bool postShareBroadcast(int id, const std::string& acting, const std::string& target, int lParam);
void setShareDisplays(const QList<ShareSource>& displays);
void clearShareDisplays();
void setShareWindows(const QList<ShareSource>& windows);
// An attendee starts a share (kind 1 screen, 2 window, 3 whiteboard): 2121,
// 2122 or 2117 from it and, for screen and window, 2185 (its share stream
// can be received; frames follow) and the share holder
// (CZelSignalHelper::GetScreenShareInfo / GetWindowShareInfo). endAttendeeShare
// ends it (2119, 2120 or 2118, then 2185 with 0). False outside a meeting,
// for a user who is no member or a kind outside 1 to 3.
bool startAttendeeShare(const std::string& userId, int kind);
bool endAttendeeShare(const std::string& userId);
// The member forbids (2100) or allows again (2101) sharing the desktop.
bool setDesktopShareForbidden(const std::string& byUserId, bool forbidden);
// The member ends the local user's share: 2125 while it shares a screen,
// 2126 while it shares a window; false when the local user shares neither.
bool adminCloseLocalShare(const std::string& byUserId);
// ---- others' shares, whiteboards and annotation (share manager area) -------
// Which report of another attendee's screen or window share comes first: the
// signalling's broadcast (2121 / 2122 to start, 2119 / 2120 to end) or the
// media side's 2185 about the share stream.
enum class ShareReports { BroadcastFirst, StreamFirst };
// As startAttendeeShare / endAttendeeShare (those send the broadcast first to
// start and the stream report first to end), in the order asked for; a
// whiteboard (kind 3) has no stream report. A board's start makes the
// meeting's board room code when it has none.
bool startAttendeeShare(const std::string& userId, int kind, ShareReports order);
bool endAttendeeShare(const std::string& userId, ShareReports order);
// The sharing member leaves first (2061), then its share ends (2185 with 0
// and 2119, 2120 or 2118 from it); false when the member does not share.
bool leaveWhileSharing(const std::string& userId);
// The room codes of the meeting's whiteboard and annotation layer
// (GetBoardRoomCode, GetCommentRoomCode); false outside a meeting.
bool setRoomCodes(const std::string& board, const std::string& comment);
// The meeting's whiteboard kit: the maker's own (IsBoardSDKLumo), its second
// generation (IsLumoIM); set at every join from the room's "boardKit". False
// outside a meeting.
bool setBoardKit(bool own, bool secondGeneration);
// The shown share pauses or resumes: CZelSignalHelper::m_iSharePauseState
// (1 paused) on the calling thread, then SDKSignal::sigShareWndPause or
// sigShareWndResume.
void pauseShare(bool paused);
// Whether GetCGWndIDByQWidgetPtr last took the window out of screen capture:
// with its third argument true for good (the screenshot ban), with false for
// a while (a whiteboard saving a picture); either keeps it out. A window
// never named, or deleted since, is capturable.
bool isExcludedFromCapture(const QWidget* window);

// ---- share toolbar ----------------------------------------------------------
// The local share pauses (the shared window is hidden, say) or goes on, as
// pauseShare. False while the local user shares neither a screen nor a window.
bool setLocalSharePaused(bool paused);
// ---- roles: a simulated host and attendees ------------------------------------
// A simulated host (the first remote member of role 1, else of role 2) acts
// on the local user: posts the id with the host as first and the local user
// as second customer, the flag, and for 2136 a request id. False (nothing
// posted) outside a meeting or without such a member.
bool hostActsOnLocal(int id, bool flag = false);
// The member applies for a right (application code, e.g. "040400" to speak):
// 2063 with the member as first customer, the code and a request id, posted
// only while the local user is host or administrator (the service tells
// only them). False when nothing was posted.
bool applyFor(const std::string& userId, const std::string& code);
// The member raises (2146) or lowers (2145) the hand.
bool raiseHand(const std::string& userId, bool up);
// The member answers the local host's invitation or request: 2137 (speak),
// 2165 (microphone) or 2166 (camera), result in lParam (0 agreed, 1 refused).
bool answerHostRequest(const std::string& userId, int id, int result);
// The simulated host answers the local user's camera application: 2167
// (agreed) or 2168 (refused).
bool answerCameraApplication(bool agreed);
// The live meeting's quiet-mode index (SetQuietModeIndex).
int quietModeIndex();

// ---- more menu features ------------------------------------------------------
// The meeting's rights the more menu reads (IsMeetingTranslationRight,
// IsMeetingSummaryRight, CGlobalSubtitleData::IsSportV2Subtitle,
// GetDiscussCapacity, IsCreaterSameAccount; unset creator flag: the signed-in
// account owns the joined room). The scenario's "moreFeatures" sets them too.
struct MoreFeatureRights {
    bool translation = true;
    bool summary = true;
    bool v2Subtitle = true;
    int discussCapacity = 50;
    std::optional<bool> creatorSameAccount;
};
void setMoreFeatureRights(const MoreFeatureRights& rights);
MoreFeatureRights moreFeatureRights();

// ---- attendee panel: chat contacts called into the meeting --------------------
// Contacts called by CZelSignalHelper::ZelchatInviteJoin that have not joined,
// in calling order, with their call state (10 calling, 11 timed out, 12
// cancelled, 13 refused).
struct Invitee {
    std::string openId;
    std::string name;
    int status = 10;
};
std::vector<Invitee> invitees();
// A called contact's call changes as the chat application reports it: 11
// timed out, 12 cancelled, 13 refused (SDKSignal::sigZelChatCallTimeout,
// sigZelChatCallCancel, sigZelChatCallReject) or 1 joined (sigZelChatJoined,
// the contact leaves the list); each with {"zel_open_id": ...}. False for
// an open id not called or another status.
bool setInviteeCallState(const std::string& openId, int status);
// ---- check-in (applications and check-in area) --------------------------------
// The check-in running in the joined meeting, kept with the live meeting (a
// new meeting has none). None: running false.
struct CheckInEntry {
    std::string userId;
    std::string nick;
    std::string contact;    // shown under the name; may be empty
    int deviceType = 5;     // the member's device (5 a computer)
    long long timeMs = 0;   // when it checked in, ms since the epoch
    int type = 0;           // 1: announced as a screen terminal's event
};
struct CheckIn {
    bool running = false;
    std::string creator;   // user id
    std::string code;
    std::vector<std::string> checkedIn;   // user ids, in check-in order
    std::vector<CheckInEntry> entries;    // the same, whole
};
CheckIn checkIn();
// The member launches a check-in (sigLanuchSignInBroadcast, status 0, then
// sigSignInListBroadcast listing the launcher) or ends the running one
// (sigFinishSignInBroadcast with a record naming it, the receiver releases
// it). False outside a meeting, for a user who is no member, while one runs
// (start) or none runs (finish).
bool startCheckInBy(const std::string& userId);
bool finishCheckInBy(const std::string& userId);
// The member checks in from a device: sigSignInUpdateBroadcast with its
// attendee object (device type, contact), or with asEvent
// sigSignInUpdateEventBroadcast (type 1). False outside a meeting, for the
// local user or a user who is no member, while none runs, or when the member
// has checked in already.
bool checkInMember(const std::string& userId, int deviceType, const std::string& contact = {}, bool asEvent = false);
// The service sends the whole running check-in again (sigSignInListBroadcast).
// False while none runs.
bool broadcastCheckInList();
// What the last successful UpdateSetTranslateStatus / UpdateGetAISummary switched on.
bool subtitlesOn();
bool summaryOn();
// ---- reconnect: the media connection and signalling reconnects ---------------
// The media connection drops (2191, wParam 0) or comes back (2191, wParam 1).
// False outside a meeting.
bool dropMediaConnection();
bool restoreMediaConnection();
struct ReconnectMember {
    std::string userId;     // the device id the client keys its tiles by
    std::string nickname;   // changed members: empty keeps the name
    int role = 3;
    int identity = 1;
    bool mic = false;
    bool camera = false;
};
// What the meeting looks like when signalling is back.
struct ReconnectChange {
    std::vector<std::string> gone;           // members who left meanwhile
    std::vector<ReconnectMember> arrived;    // members who came meanwhile
    std::vector<ReconnectMember> changed;    // members whose record changed
    // Who shares the screen / a window / the whiteboard afterwards (user id,
    // the local user's too; "" nobody); unset: as before.
    std::optional<std::string> screenHolder;
    std::optional<std::string> windowHolder;
    std::optional<std::string> boardHolder;
    std::optional<std::string> group;        // the local member's breakout group
};
// A signalling reconnect: 2191 lost, 2191 back, then a fresh 2079 of the
// live meeting with the change applied. The signalling helper's share
// holders (m_stShareScreenCustomer, m_stShareWindowCustomer,
// m_stShareBoardCustomer) follow the meeting before the 2079 is delivered;
// arrived members' availability follows it once the media room was entered.
// False outside a meeting or for a change naming no member.
bool signallingReconnect(const ReconnectChange& change = {});
// The reconnect time-out setting (CGlobal::GetSignalSysCfgReconnectTimeout,
// seconds), any value; main thread.
void setReconnectTimeout(int seconds);
// ---- meeting state: chat, password, meeting end, breakout data, answers ----
// A chat line of the joined meeting: 2190 with a MeetingChatRecord the
// handling receiver deletes (payload kind "chatRecord"); no line posts 2190
// without a record. False outside a meeting.
struct ChatLine {
    QString message;
    QString sender;     // user id
    QString receiver;   // user id, or the "all" kind
    int kind = 0;
};
bool postChatMessage(const std::optional<ChatLine>& line);
// An operator sets or changes (2089, the new password in the record) or
// removes (2102) the joined meeting's password; GetMeetingPwd and
// IsMeetingHasPwd follow. The operator is the member with that user id, ""
// the simulated host (first remote host, else administrator), any other id
// a record the room cannot place. False outside a meeting, or for "" without
// a host.
bool changePasswordBy(const std::string& userId, const std::string& pwd);
bool removePasswordBy(const std::string& userId);
// The operator (same rule) ended the meeting: 2073 from it. The live meeting
// ends when the room leaves it.
bool endMeetingBy(const std::string& userId);
// The meeting's initiator ended it: 2172 (wParam the reason). False outside
// a meeting.
bool ownerForceClose(int reason = 0);
// A breakout message with the JSON text in the record's content: 2214
// rights, 2215 settings, 2216 members, 2217 help list, 2218 to 2224 (group
// added, deleted, renamed, member removed, member placed, end, countdown),
// 2225 start; 2213 (show the breakout panel) carries no record. False for
// other ids.
bool postBreakout(int id, const std::string& json);
// How the simulated host answers the local user's application to speak
// (2163) or to record (2161): agree (default) or refuse, and who answers
// (nullopt: the first remote host, else administrator; a user id as for
// changePasswordBy). Kept until the next join; false outside a meeting.
enum class Application { Speech, Record };
bool setApplicationAnswer(Application which, bool agree, const std::optional<std::string>& replier = std::nullopt);

// ---- breakout groups -----------------------------------------------------------
// The rules of every meeting (as the scenario's "breakout" section): the
// local user's breakout role (unset: "HOST" for a host, "ADMIN" for an
// administrator, else "VIEWER"), the most groups, and the user ids whose
// clients lack breakout groups (their status is 2). Once set, every join is
// followed by the rights message 2214.
struct BreakoutRules {
    std::optional<std::string> role;
    int maxGroups = 5;
    std::vector<std::string> lacking;
    // How long one second of the end countdown lasts in the stand-in, in
    // ms, so that tests need not wait for it (1 to 1000).
    int countdownSecondMs = 1000;
};
void setBreakoutRules(const BreakoutRules& rules);
// The groups of the joined meeting: "default" (未分配) first, then the
// groups in order, each with the user ids of its members in meeting order
// (hosts lead the groups and are in none).
struct BreakoutGroup {
    std::string id;
    std::string name;
    std::vector<std::string> members;
};
struct Breakout {
    int status = 0;          // 0 none, 1 created, 2 running
    int allocateType = 0;
    std::vector<BreakoutGroup> groups;
    // Running groups: the members inside their group's meeting (user ids),
    // the groups with an open help request, whether the end countdown runs.
    std::vector<std::string> inside;
    std::vector<std::string> helpGroups;
    bool countingDown = false;
};
Breakout breakout();

// ---- running breakout groups (the simulated host and members) --------------
// The simulated host (first remote host) creates groups, puts members into
// them ({user id, group index from 1; 0 unassigned}) and starts the
// discussion with the options: the local user gets 2214 (its rights, status
// 2), 2215 (the setting before the start) and 2225 (the start, allocate_grs
// its group). False outside a meeting, without a remote host or with a group
// index out of range.
struct BreakoutRun {
    int groups = 2;
    std::vector<std::pair<std::string, int>> assign;
    int allowChoose = 0, autoJoin = 0, freeReturn = 0, seconds = 0, remind = 0, countdown = 0;
};
bool runBreakoutByHost(const BreakoutRun& run);
// The simulated host ends the running discussion as EndDiscussion does.
bool endBreakoutByHost();
// A simulated member enters its assigned group's meeting, or returns to the
// main meeting: 2222 with its status (1 inside, 0 not) to the local host or
// administrator. False for a user who is no member, lacks groups or is not
// assigned (entering), or while no discussion runs.
bool breakoutMemberEnters(const std::string& userId);
bool breakoutMemberReturns(const std::string& userId);
// A simulated member inside its group asks for help: the help broadcast
// (2064, code "050101", json {gr_id, apply_id}, json_extra its user id) and
// 2217 (the group's help list) reach the local user. False as for entering.
bool breakoutMemberAsksHelp(const std::string& userId);

// ---- screens ---------------------------------------------------------------
// The machine's displays as the application sees them (QGuiApplication's
// screens, their geometry and screenAdded/screenRemoved), for tests of one
// or two screens. setPrimaryScreen gives the primary screen another geometry
// and available area; addScreen attaches a further screen (not primary) and
// returns its QScreen, removeScreen takes it away again (false for a screen
// that addScreen did not make). Both signal the application as a real
// display change does. The next reset() removes the screens added and gives
// the primary screen its first geometry back. Main thread, with a
// QGuiApplication.
QScreen* setPrimaryScreen(const QRect& geometry, const QRect& available);
QScreen* addScreen(const QRect& geometry, const QRect& available, const QString& name = QString());
// A screen as addScreen makes it, with its device-pixel ratio (a HiDPI
// display reports 2: its geometry stays in the desktop's unit) and, with
// primary, put first as the application's primary screen until it is
// removed (removeScreen, reset()).
QScreen* addScaledScreen(const QRect& geometry, const QRect& available, qreal devicePixelRatio, bool primary);
bool removeScreen(QScreen* screen);
void removeAddedScreens();
// The display mode the platform reports (PlatformOperateMac::GetScreenCurMode):
// by default 0 with one screen, 2 (extend) with more, 1 while mirrored
// (SetScreenMode(false), or setDisplayMode(1)). setDisplayMode fixes the
// answer, any value (-1 follows the screens again); the scenario's
// "displays": { "mode": n } does the same. displayMode() is the answer now.
void setDisplayMode(int mode);
int displayMode();
// Whether the menu bar and Dock are hidden (PlatformOperateMac::HideMacMenuAndDock).
bool menuAndDockHidden();
// Frames the extended screens took (ZELScreenExt_PlayFrame) since the last reset.
quint64 extendedScreenFrames();
// The text of the screen module's share notice over the tiles of the view h
// ("您正在共享…" for the local share, "正在共享白板" for another member's
// whiteboard), empty while it shows none.
QString screenShareNotice(void* h);
// The rectangle PlatformOperateMac::GetMacWindowRect reports for a native
// window (the windows of setShareWindows, say); an invalid one forgets it.
void setWindowRect(unsigned long long window, const QRect& rect);

// ---- quality monitor and network check (ZelSimQuality.cpp) ------------------
// One stream's figures as a statistics entry carries them.
struct StreamFigures {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameRate = 0;
    uint32_t videoBitrate = 0;   // kbps
    uint32_t audioBitrate = 0;   // kbps
    uint32_t audioLevel = 0;     // dB
};
// 2180 with one remote entry: the user's figures of its camera stream
// (streamType 0) or share (1); kind "qualityStatistics", freed by the library
// once delivered.
void postUserStatistics(const std::string& userId, const StreamFigures& figures, int streamType = 0);
// 2180 with one local entry: the local camera stream (0) or own share (1).
void postLocalStatistics(const StreamFigures& figures, int streamType = 0);
// How a host answers CZelRTCHelper::TestNetworkReachable: reachable or not
// after ms (an answer later than the probe's time-out comes at the time-out,
// unreachable), or never (silent). Hosts not named are reachable after 20 ms.
enum class HostAnswer { Reachable, Unreachable, Silent };
void setHostAnswer(const std::string& host, HostAnswer answer, int ms = 20);
// Calls of SetEnvForNetworkCheck since the last reset.
int networkCheckEnvCount();

// ---- profile: the accounts' own data (ZelSimProfile.cpp) --------------------
// An account as the service holds it now (edits and deletions included).
struct AccountData {
    std::string account;
    std::string password;
    std::string nickname;
    std::string phone;
    std::string mail;
    std::string company;
    bool phoneVerified = false;
    bool deletable = true;
};
// The account by name; unset when there is none (never was, or deleted).
std::optional<AccountData> account(const std::string& name);
// The deletion confirmation code handed out last, empty when none is open.
std::string deleteConfirmCode();
// Replaces the account's data (found by data.account) as the service would
// after edits elsewhere, the logged-in session's copy too; false when there
// is no such account.
bool setAccountData(const AccountData& data);

// ---- in-meeting settings ------------------------------------------------------
// The joined meeting's settings as the service keeps them.
struct MeetingSettings {
    int scope = 0;              // join range: 0 everyone, 1 organisation
    int muteMode = 0;           // quiet mode: 1 on entry, 2 above six, else none
    int remindReceiver = 0;     // 0 host and administrators, 1 host, 2 administrators
    bool notRemind = false;     // nobody is told about joins and leaves
    bool shareDirectly = true;
    bool selfUnmute = true;
    bool selfCamera = true;
    bool minutes = false;       // minutes switched on by Open/CloseMeetingMinutes
};
MeetingSettings meetingSettings();
// Another host changes a setting: the live meeting takes the value and its
// broadcast follows, as for the local host's request. The operator follows
// changePasswordBy ("" the simulated host; an id of no member, a record the
// room cannot place). Values: JoinRange 1 organisation (2090), else as given
// (2091); MuteMode 1 (2093), 2 (2173), else (2092); Notices 0-2 the receiver
// (2099), 3 nobody (2098); Share, SelfUnmute, Camera, Watermark and
// ScreenshotBan 0 off, else on. Out-of-range values are kept as given.
// False outside a meeting or for "" without a host.
enum class HostSetting { JoinRange, MuteMode, Notices, Share, SelfUnmute, Camera, Watermark, ScreenshotBan };
bool changeSettingBy(const std::string& userId, HostSetting which, int value);
// Whether the meeting lets its mute mode change now (CanChangeMuteMode;
// a room's "hostSettings" sets it at a join); false outside a meeting.
bool setCanChangeMuteMode(bool can);

// ---- live subtitles and the AI summary: the assistant's side ----------------
// Captured audio: the media library's capture thread hands the callback of
// SetAudioFrameCallback 20 ms frames of 16-bit samples at the registered rate
// (16 kHz mono: 640 bytes), each sample big-endian (high byte first), while
// local audio runs and a microphone exists. Each frame peaks at the next
// level of the script (0 to 32767; -32768 for a full negative peak), from the
// first again with repeat. Default script: a few loud frames, then quiet.
void setCaptureLevels(const QList<int>& peaks, bool repeat = true);
// Frames per second of the capture thread: 0 stops it. Default:
// $ZELMEETING_SIM_CAPTURE_RATE, else 50 (tests start at 0). Returns once a
// frame the thread was handing over meanwhile has reached the client: after
// setCaptureRate(0) no further captured frame comes.
void setCaptureRate(int framesPerSecond);
int captureRate();
// Rounds of the capture thread so far (each reads the settings and hands a
// frame over), and whether it sleeps now because nobody listens: the local
// audio not started, or no observer registered.
int captureRounds();
bool captureAsleep();
// The assistant's audio link (CZelAssistantHelper::m_bAudioConnected) and
// whether speech was heard while it was down (m_bHadVoice).
void setAudioLink(bool up);
bool voiceHeard();
// Chunks the client handed to SendAudioData: accepted ones (count, bytes and
// the peak of each of the last 1000, in order) and refused ones (a scripted
// result refuses: the code is returned and the chunk dropped).
struct SentAudio {
    int chunks = 0;
    qint64 bytes = 0;
    int refused = 0;
    QList<int> peaks;
};
SentAudio sentAudio();

// Speech lines and summaries, delivered through the assistant callback on
// the assistant's thread (as pushAssistantMessage). A line goes to the
// Chinese group with its Chinese text and to the English group with its
// English text (an empty text is not sent); msgTime 0 takes the clock.
struct SpeechLine {
    std::string wordId;
    std::string userId;
    std::string name;
    std::string zh;
    std::string en;
    qint64 msgTime = 0;
};
void speak(const SpeechLine& line);
// A whole summary (not streamed), with the assistant's result code.
void summaryWhole(const std::string& text, int result = 0);
// A piece of the current round's stream; the end closes it with a result
// code (1: failure). A new round starts with the next UpdateGetAISummary or
// startSummaryRound() (its id becomes CGlobalSubtitleData::nAISummaryRoundId).
void summaryPiece(const std::string& text);
void summaryEnd(int result = 0);
qint64 startSummaryRound();
// The message time the next piece carries (pieces are keyed by it).
qint64 summaryClock();

// ---- settings pages: system configuration and program edition ----------------
// The service's system configuration texts (CGlobal::GetSysConfigAINS and
// GetSysConfigAudioEnhance; the scenario's "sysConfig" sets them at load):
// both replaced, then CGlobal::sigUpdateSysAudioConfig from the service thread.
void setSysConfig(const std::string& ains, const std::string& audioEnhance);
// The program's version code (CGlobal::GetZelMeetingVerCode, default
// "10000"), kept in the store.
void setVersionCode(const QString& code);
// Whether output enhancement is on in the engine, as the client last set it.
bool sysAudioEnhance();

// ---- settings window: meeting-room rights and feedback reports --------------
// The logged-in account's validity end (CZelSignalHelper::GetRightExpired),
// any double (negative, NaN); false when nobody is logged in.
bool setRightExpired(double utcSeconds);
// The feedback-issues JSON the service configures (the scenario's
// "sysConfig" "feedbackIssues"): replaced, then handed to the client as the
// library does after a system configuration (CGlobal::notifySetFeedBackConfig
// with "feedback_issues", then notifyGetFeedBackConfig).
void setFeedbackIssues(const std::string& json);
// The archive name an accepted CZelLogReportHelper::ReportBad hands back
// (any text; empty: "feedback_" and the time, ".zip"). A scripted result
// on "CZelLogReportHelper::ReportBad" refuses the report.
void setReportArchiveName(const std::string& name);

// ---- lifetime --------------------------------------------------------------
// Destroys every singleton of the stand-in and the service thread; the next
// accessor call creates them anew (and reloads the scenario).
void reset();
// Deleters registered for the next reset (one per singleton alive).
int resetHookCount();
// Waits until the work started before the call has run to its end: the
// answers submitted, the messages, toasts and signals posted (delivered on
// the calling, main, thread) and whatever they caused in turn, in the
// stand-in or in a receiver that called back into it. Work that began
// meanwhile on its own (a client's timer) is followed for three rounds at
// most, so work that keeps coming does not hold it; a periodic simulation's
// round due at the call is waited for, the rounds it schedules are not.
// Returns as soon as that is so; false only after
// timeoutMs, a limit only a hang reaches.
bool settle(int timeoutMs = 60000);

} // namespace ZelSim
