#pragma once
// Window-management ids and meeting end codes: the one table of these numbers.
// Plain header, no Qt, so every layer can include it.
//
// Window-management ids travel with a word-size parameter through the log-in
// host's manage slot (on_dialogManage), the hub's sigAppUIMsg, the host's
// appStartupClose/appStartupTo and the main window's mainUiSignal. Two
// receivers handle them: the log-in host (the pages) and the application
// manager (the top-level windows). Most ids concern one of them only; where
// both act on an id and read it differently, the entry says so and an alias
// below names the second reading.

enum AppWindowMsg : int {
    // Quit the application (host forwards it to the manager, which exits).
    APP_MSG_APP_CLOSE = 65537,
    // Back button of the account and SMS pages: the host treats it as 65539.
    APP_MSG_BACK_TO_STARTUP = 65538,
    // Manager: log out to the log-in window (main window's log-out, end of a
    // meeting without log-in). Host: show the startup page, or quit after
    // 1200 ms when another application started us (join page's back, password
    // reset done) -- see APP_MSG_HOST_SHOW_STARTUP.
    APP_MSG_LOGOUT = 65539,
    // The account and password page; a text parameter pre-fills the account.
    APP_MSG_LOGIN_ACCOUNT = 65540,
    // The SMS-code page; a text parameter pre-fills the phone number.
    APP_MSG_LOGIN_SMS = 65541,
    // Back from the SMS-code page (the account page's back sends it too): the
    // startup page.
    APP_MSG_SMS_BACK_TO_STARTUP = 65542,
    // The registration page.
    APP_MSG_REGISTER = 65543,
    // Back from the registration page: the startup page.
    APP_MSG_REGISTER_BACK_TO_STARTUP = 65544,
    // The join-meeting page.
    APP_MSG_JOIN_MEETING = 65545,
    // Relayed by the main window from its screen-share page; no effect (the
    // in-meeting flag stays as it is).
    APP_MSG_SCREEN_SHARE_JOIN = 65546,
    // The password reset page, phone number taken from the SMS page.
    APP_MSG_FETCH_PWD_FROM_SMS = 65547,
    // The password reset page, phone number taken from the account page.
    APP_MSG_FETCH_PWD_FROM_ACCOUNT = 65548,
    // Minimise the log-in host; the current page stays.
    APP_MSG_MINIMIZE = 65549,
    // Log-in done: the manager hides the host and shows the main window.
    APP_MSG_LOGIN_DONE = 65550,
    // Posted through the message listener while the main window is dragged.
    APP_MSG_MAIN_WINDOW_MOVING = 65551,
    // Not sent.
    APP_MSG_RESERVED = 65552,
    // The enterprise log-in page.
    APP_MSG_ENTERPRISE = 65553,
    // The enterprise log-in page opened from the SMS page (back returns there).
    APP_MSG_ENTERPRISE_FROM_SMS = 65554,
    // Back from the enterprise page: the startup page.
    APP_MSG_ENTERPRISE_BACK_TO_STARTUP = 65555,
    // Back from the enterprise page opened from the SMS page: the SMS page.
    APP_MSG_ENTERPRISE_BACK_TO_SMS = 65556,
    // The enterprise page; a parameter marks the private-account entry.
    APP_MSG_LOGIN_PRI_ACCOUNT = 65557,
    // The enterprise page; a parameter marks the second account-kind entry.
    APP_MSG_LOGIN_SECOND_KIND_ACCOUNT = 65558,
    // The account page; a parameter makes the log-in one for a meeting.
    APP_MSG_LOGIN_INTER_ACCOUNT = 65559,
    // Back from the account page: the startup page.
    APP_MSG_ACCOUNT_BACK_TO_STARTUP = 65560,
};

// The range of window-management ids; the receivers ignore anything outside.
inline constexpr int APP_MSG_FIRST = APP_MSG_APP_CLOSE;
inline constexpr int APP_MSG_LAST = APP_MSG_ACCOUNT_BACK_TO_STARTUP;

// 65539 as the log-in host reads it: the startup page (or quit when started
// by another application). The manager reads the same number as a log-out.
inline constexpr AppWindowMsg APP_MSG_HOST_SHOW_STARTUP = APP_MSG_LOGOUT;

constexpr bool isAppWindowMsg(int id)
{
    return id >= APP_MSG_FIRST && id <= APP_MSG_LAST;
}

// Meeting end codes carried by the room's end signals; they follow the
// window-management ids.
enum MeetingEndCode : int {
    MEETING_END_LEAVE = 65561,
    MEETING_END_HOST_ENDED = 65562,
    MEETING_END_REMOVED = 65563,
    MEETING_END_NETWORK = 65564,
    MEETING_END_INITIATOR_CLOSED = 65565,
    MEETING_END_SHARE_CODE = 65566,
    MEETING_END_ALREADY_ENDED = 65567,
};
