#pragma once
// State of the simulated meeting service.

#include "SimAppointments.h"
#include "SimChat.h"
#include "SimHistory.h"
#include "SimLogin.h"
#include "SimMeeting.h"
#include "SimAssistant.h"
#include "SimMoreFeatures.h"
#include "SimNetworkCheck.h"
#include "SimProfile.h"
#include "SimReconnect.h"
#include "ZelRTCHelper.h"
#include "ZelSim.h"

#include <QRect>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZelSimInternal {

class CustomerIds;

struct SimAttendee {
    std::string userId;
    std::string nickname;
    int role = 0;        // 1 host, 2 administrator, others attendees
    int identity = 1;    // 1 guest (may speak), 0 audience
    bool mic = false;
    bool camera = false;
    bool joinLater = false;   // arrives as 2060 after the local user has joined
    bool terminal = false;    // the large-screen terminal of a share-code room
    int share = 0;            // shares from the start: 1 screen, 2 window, 3 whiteboard
    bool screenshotAbility = false;   // its client can capture the screen despite a ban
};

struct SimRoom {
    std::string number;
    std::string topic;
    std::string password;
    std::string owner;    // user id of the owner
    bool started = true;
    bool full = false;
    bool isPrivate = false;   // belongs to a private (enterprise) cloud
    std::string shareCode;    // code of a share-screen session, empty when none
    std::vector<SimAttendee> attendees;
    bool selfUnmute = true;   // attendees may unmute themselves
    bool selfCamera = true;   // attendees may open their camera without asking
    qint64 startedAtMs = 0;   // when its meeting began (ms since the epoch); 0: at its first entry
    bool plannedOnly = false; // made for a planned meeting's own number: nobody's personal room
    std::string focus;        // user id of the attendee everybody looks at when one joins; empty: none
    bool locked = false;      // its meeting is locked when one joins (the host let the joiner in)
    int annotationLimit = 0;  // most members a sharer may let annotate; 0 or less: no limit
    int annotationMode = 2;   // annotation rights at a join: 0 nobody else, 1 chosen members, 2 everybody
    int boardKit = 2;         // whiteboard kit at a join: 2 the maker's second generation, 1 its first, 0 another maker's
    SimRoomSettings hostSettings;   // in-meeting settings: "hostSettings"
};

// One person of the organisation's address book.
struct SimContact {
    int64_t customerId = 0;
    std::string name;
    int type = 0;
};

struct SimAccount {
    std::string account;
    std::string password;
    std::string userId;
    std::string nickname;
    std::string phone;
    std::string mail;
    std::string customerId;
    bool isPrivate = false;   // a private-cloud account
    qint64 companyId = 1;     // 0: a personal account
    // ---- profile: the account's own data (FlowsProfile.cpp) ----
    std::string company;          // the company line of the profile cards
    bool phoneVerified = false;   // the phone was verified (IsMobilePhoneChecked)
    bool deletable = true;        // CheckAllowDeleteAccount hands out a confirmation code
    // ---- rights of the personal meeting room (ZelSimMeetingRoomRights.cpp) ----
    std::string roomUrl;          // fixed link; empty: one made of the room number
    int capacity = 300;           // attendees a meeting takes
    double rightExpired = 0;      // validity end, UTC seconds
    int singleDuration = -1;      // minutes a meeting may last; -1 unlimited
};

struct SimDevice {
    std::string name;   // UTF-8
    std::string id;
};

// The upgrade the service offers and the state of its package download.
struct SimUpgrade {
    std::string version = "1.0.0";
    std::string desc;
    int flag = 0;                 // 0 none, 1 optional, 2 forced
    std::string upgradeType;      // GetMacUpgradeType: "2" the store's installation
    std::string fileName;         // package name the service gives, "" none
    // The package's SHA-256 published with the offer: unset, that of the
    // package the service writes; "" none published.
    std::optional<std::string> sha256;
    bool verifyFails = false;     // the downloaded package fails its check
    bool corrupt = false;         // the written package differs from the published one
    int steps = 4;                // progress reports of one transfer
    int stepMs = 150;             // between two of them
    unsigned part = 0;            // bytes of earlier transfers (resumed download)
    unsigned transferSize = 0;    // reported size of the transfer, 0: the package's
    int run = 0;                  // the current download; a cancel or new start ends older steps
    unsigned position = 0;
    unsigned fileSize = 0;
    int error = 0;                // 1 could not start, 6 no storage space
    bool verifyError = false;
    bool complete = false;
};

// The synthetic media the render thread produces (scenario "media", ZelSim
// media controls).
struct SimMedia {
    // Frames per second; unset: $ZELMEETING_SIM_FRAME_RATE, else 15. 0 stops
    // the render thread, a negative rate runs it flat out.
    std::optional<int> frameRate;
    int width = 320;    // px of the frames the render thread makes
    int height = 180;
    // Per user id ("" the local camera): produces frames or not, in place of
    // the live meeting's camera (and share) state.
    std::map<std::string, bool> cameras;
    std::map<std::string, bool> shares;
    // Recorder area: size of the local preview's frames; 0 follows width/height.
    int localWidth = 0;
    int localHeight = 0;
    // Milliseconds between the live meeting's network figures (2181); unset:
    // $ZELMEETING_SIM_NET_REPORT_MS, else 2000; 0 none.
    std::optional<int> netReportMs;
};

// The local recorder (ZelSim recorder controls): runs from the room's report
// of recording status true until StopRecord or the report false.
struct SimRecorder {
    bool running = false;
    bool paused = false;
    int starts = 0;      // reports of true that started it
    int stops = 0;       // ends of a running recording
    int failed = 0;      // starts undone by a 2108 warning
    QString folder;      // store directory + "/video/" of the last start
};

// Posts a call makes after a delay, scripted by a test or the scenario's "answers".
struct SimAnswer {
    std::string call;   // "Class::Method"
    std::vector<ZelSim::Message> posts;
    int afterMs = 0;
};

// The displays as the platform reports them (PlatformOperateMac).
struct SimDisplays {
    int fixedMode = -1;         // the mode reported whatever the screens; -1: follow them
    bool mirrored = false;      // the second display mirrors the first (clone)
    bool menuAndDockHidden = false;
    // What GetScreenCurMode answers with that many screens in the application.
    int modeFor(int screens) const
    {
        if (fixedMode >= 0)
            return fixedMode;
        if (mirrored)
            return 1;
        return screens > 1 ? 2 : 0;
    }
};

// In-meeting device settings: the devices in use, the device tests and the
// levels the service reports while a test runs (ZelSimDeviceSettings.cpp).
struct SimDeviceSettings {
    std::string mic;       // ids of the devices in use; "" before any switch
    std::string speaker;
    std::string camera;
    bool micTest = false;
    bool speakerTest = false;
    bool showAINS = true;  // the service offers AI noise suppression
    bool aiNs = false;     // as the client last switched it
    bool mirror = false;   // the engine's local mirror
    // Level scripts, microphone (2087) and speaker (2088): posted in order,
    // intervalMs apart, while the test runs; from the first again with repeat.
    std::vector<int> micLevels{0, 12, 35, 60, 85, 40, 20, 5};
    std::vector<int> speakerLevels{30, 55, 75, 45, 10};
    int intervalMs[2] = {200, 200};
    bool repeat[2] = {true, true};
};

// Settings pages: the service's system configuration texts (UTF-8 JSON, as
// the scenario's "sysConfig" or ZelSim::setSysConfig gave them) and the
// engine's output enhancement (ZelSimSettingsPages.cpp).
struct SimSysConfig {
    std::string ains;
    std::string audioEnhance;
    bool showEnhance = false;   // the client's judgement (CGlobal::SetIsShowAudioEnhance)
    bool enhanceOn = false;
    // Feedback: the issues JSON (the scenario's "feedbackIssues") and the
    // archive name an accepted report hands back (empty: a dated one).
    std::string feedbackIssues;
    std::string reportArchive;
};

struct SimState {
    std::vector<SimAccount> accounts;
    std::vector<SimRoom> rooms;
    // The accounts' and rooms' customer ids (customerIds() in Flows.h), made
    // at first use; whoever adds or removes an account or a room calls
    // rosterChanged().
    mutable std::shared_ptr<const CustomerIds> customerIdTable;
    void rosterChanged() { customerIdTable.reset(); }
    std::string savedAccount;     // account the library logs in with automatically
    std::optional<SimAccount> loggedIn;
    bool anonymous = false;       // logged in anonymously
    int anonymousCloud = 0;       // cloud of the anonymous session: 1 public, 2 private
    SimMeeting meeting;           // the joined meeting, empty when none
    std::string meetingCompany = "演示科技";   // GetMeetingCompanyName
    std::vector<SimAnswer> answers;   // parsed from the scenario, then moved to the answer table
    bool upgradeCheckAsked = false;   // 2177 goes out once a run
    SimLogin login;               // SMS codes and QR sign-in
    SimUpgrade upgrade;
    SimHistory history;           // past meetings, assistant address
    SimAppointments appointments; // planned meetings
    std::optional<std::vector<SimContact>> contacts;   // address book; unset: the accounts
    std::vector<SimDevice> mics{{"内置麦克风", "mic-0"}};
    std::vector<SimDevice> speakers{{"内置扬声器", "spk-0"}};
    std::vector<SimDevice> cameras{{"内置摄像头", "cam-0"}};
    SimMedia media;               // synthetic frames and audio
    SimRecorder recorder;         // recorder area: the local recording
    SimDeviceSettings deviceSettings;   // in-meeting device settings
    bool cameraAccess = true;     // what the system answers an access request
    bool micAccess = true;
    // Whether access was granted already (no question needed); an answer of
    // yes to a request grants it.
    bool cameraAuthorised = true;
    bool micAuthorised = true;

    // Shares: the screens (unset: the machine's) and the windows a share may show.
    std::optional<std::vector<ZelSim::ShareSource>> shareDisplays;
    SimDisplays displays;
    std::vector<ZelSim::ShareSource> shareWindows{{0, 0x5101, "项目计划.txt - 文本编辑器", "文本编辑器"},
                                                  {0, 0x5102, "浏览器", "浏览器"}};
    // The rectangles of native windows on the desktop (GetMacWindowRect).
    std::map<unsigned long long, QRect> windowRects;

    // More menu features: rights, the running check-in, subtitles and summary.
    SimMoreFeatures more;
    // Reconnect: the scenario's scripted reconnects and reconnect time-out setting.
    std::vector<SimReconnect> reconnects;
    std::optional<int> reconnectTimeout;
    // Network check: how probed hosts answer.
    SimNetworkCheck netCheck;
    // Profile: the deregistration in progress (FlowsProfile.cpp).
    SimProfile profile;
    // Breakout: the rules of every meeting (role, group limit, clients lacking groups).
    SimBreakoutRules breakoutRules;
    // Subtitles and AI summary: the assistant's scripts (FlowsAssistant.cpp).
    SimAssistant assistant;
    // Chat: members' answers and what they received from the local user.
    SimChat chat;
    // Settings pages: the system configuration and the output enhancement.
    SimSysConfig sysConfig;

    SimAccount* findAccount(const std::string& account);
    SimRoom* findRoom(const std::string& number);
    SimAppointment* findAppointment(int id);
    // The logged-in account's personal meeting room: the first scenario room
    // it owns, else "6" and its customer id's digits filled to eight (empty
    // when nobody is logged in). Instant meetings start in it.
    std::string personalRoomNumber() const;
    // A nine-digit number no room, planned meeting or personal room holds yet.
    std::string freshMeetingNumber() const;
    SimRoom* findRoomByShareCode(const std::string& code);
    SimRoom* currentRoom() { return meeting.active() ? findRoom(meeting.number) : nullptr; }
};

} // namespace ZelSimInternal
