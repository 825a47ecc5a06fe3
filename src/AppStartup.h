#pragma once
// The program entry and its steps: how the program was started, the
// refusals, logging, consent and the single-instance check.

#include <QString>
#include <QStringList>

namespace AppStartup {

enum StartType { NormalStart = 0, ChatStart = 1, ChatJoin = 2 };

// 1 for exactly "-ZelChat Start" plus one argument, 2 for "-ZelChat Join"
// plus one, else 0 (exact, case-sensitive).
int decideStartType(int argc, char** argv);
// An "AutoStart" start (exactly that one argument) while the setting is off.
bool isRefusedAutoStart(int argc, char** argv, bool autoStartupOn);
// Argument i as the log may show it: the second argument of a chat start
// (the start or join data, log-in included, in Base64) only as "***", the
// others with their secrets masked.
QString argumentForLog(int argc, char** argv, int i, const QString& text, const QStringList& knownSecrets);
// Base64 text decoded and read as UTF-8 up to the first NUL byte.
QString decodeChatData(const QByteArray& base64);
// Why the decoded start or join data cannot be used (not JSON, not an
// object, no meeting to join); empty when it can.
QString chatDataProblem(int startType, const QString& info);
// Hands the chat application's start or join data to the library; what is
// wrong with it is said on standard error and in the log.
void applyChatData(int startType, int argc, char** argv);
// Asks for the privacy consent when it is not recorded; false when the user
// refused (the exit operation has then been called). For a normal start the
// environment variable below set to "1" accepts instead of the dialog, and
// says so on standard error and in the log.
bool ensurePrivacyConsent(int startType);
constexpr char kAcceptPrivacyVariable[] = "ZELMEETING_ACCEPT_PRIVACY";
// Tells the user (standard error, log, a message box that does not block)
// when the user-data folder or its log and settings folders cannot be
// written; false then. Start-up goes on either way. A writable folder is made
// the user's alone (UserDataFolder::keepPrivate); one that is shared is said
// on standard error and in the log.
bool checkUserDataFolder(const QString& root);
// Files and folders the client makes while it runs (settings written anew,
// the frame folder, uploads) are the user's alone: 0600 and 0700.
void keepNewFilesPrivate();
// A user-data folder that belongs to another user is not written into: this
// run switches to a private scratch folder (removed at exit) and saves
// nothing. Call before anything is logged; returns the refused folder, empty
// when the folder is the user's own.
QString leaveForeignUserData();
// Says so on standard error, in the log and in a message box that does not
// block.
void tellForeignUserData(const QString& root);
// Says on standard error and in the log which of the program's settings files
// ("*.ini" in the "user_data" folder) cannot be read whole, and why. Qt reads
// what it can of a damaged file: that much is used, and the file as it was is
// kept beside it as "<name>.damaged" before anything writes it anew. An empty
// folder in place of a file is removed, another one only reported. The files
// reported.
QStringList checkSettingsFiles(const QString& root);
// A stop by SIGINT, SIGTERM or SIGHUP: the program ends as its own exit does, after
// leaving the meeting when one is open.
void stopBySignal(int signalNumber);

} // namespace AppStartup

// True when another instance runs and has been told about this start; this
// one then says on standard error whether the running one took the request
// (and comes to the front) or did not answer.
bool IsZelMeetingProcessExist(const QString& roomId, const QString& roomPwd);

// The program entry. Whichever way it ends, what was logged is in the log
// file when it returns.
int zelMain(int argc, char* argv[]);
