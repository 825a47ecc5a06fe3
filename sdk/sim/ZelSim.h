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
#include <string>

struct stMsgContent;
struct FullCustomerInfo;
class QThread;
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
int callCount(const QString& name);
Call lastCall(const QString& name);   // empty Call when there was none
void clearJournal();

// ---- switches --------------------------------------------------------------
// A scripted result replaces the call's return value; a non-zero one also
// suppresses the answer messages. A delay postpones the answer; silence drops it.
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
void emitSignal(std::function<void(SDKSignal*)> fn);

stMsgContent* makeRecord(const std::string& content = {});   // for postRecord

// Live records handed out and not yet freed (for ownership tests).
int liveRecords();

// ---- upgrade -------------------------------------------------------------
// What CZelAccountHelper::GetUpdateInfomation answers after a check (flag 0
// none, 1 optional, 2 forced) and how a package download ends: the package
// name the service gives ("" none) and whether the package fails its check.
// A download that cannot write its file reports error 1 (cannot start) or 6
// (no storage space); setResult("CZelAccountHelper::DownloadUpgradeFileV2",
// code) makes it report that error code instead.
void setUpgradeOffer(const std::string& version, const std::string& desc, int flag);
void setUpgradePackage(const std::string& fileName, bool verifyFails = false);

// ---- devices and permissions -----------------------------------------------
// Kinds: 0 microphone, 1 speaker, 2 camera.
struct Device {
    std::string name;
    std::string id;
};
void setDevices(int kind, const QList<Device>& devices);
// Posts 2082 with a device-change record of the kind.
void postDeviceChange(int kind, const std::string& deviceId = {}, int state = 0);
// The system's answer to camera (1) or microphone (2) access requests.
void setAccessGranted(int kind, bool granted);
// The settings object reports a denied permission, as the library does when
// a device cannot be opened: 0 screen recording, 1 camera, 2 microphone.
void reportPermissionDenied(int kind);
// The library asks for camera (1) or microphone (2) access.
void requestAccess(int kind);

// ---- media frames ----------------------------------------------------------
// The library's render thread: hands one small video frame (2 x 2, I420) to
// the render callback registered for the user with
// CZelRTCHelper::SetRemoteVideoRenderCallback, on the calling thread, and
// returns once the callback has returned; false when none is registered.
// Detaching (a null callback) waits for a frame being handed to that user.
bool deliverVideoFrame(const std::string& userId, int streamType = 0);

// ---- platform figures ------------------------------------------------------
// Where PlatformOperateMac reads its figures ("meminfo", "stat", "uptime",
// "self/stat", "self/status"); empty restores /proc.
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
int liveLongQrUrls();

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

// ---- lifetime --------------------------------------------------------------
// Destroys every singleton of the stand-in and the service thread; the next
// accessor call creates them anew (and reloads the scenario).
void reset();
// Waits until the service thread is idle and every posted message has been
// delivered on the calling (main) thread. False on time-out.
bool settle(int timeoutMs = 3000);

} // namespace ZelSim
