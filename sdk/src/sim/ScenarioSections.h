#pragma once
// Root keys of a scenario file. The feature that owns a key parses it and
// registers the parser; the check for unknown root keys is built from the
// registrations, so a new section needs no edit of a central key list.

#include "SimState.h"

#include <QString>

#include <json/json.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace ZelSimInternal {
namespace scenario {

// Thrown by parsers; the text names the field and where it is.
struct Error {
    QString text;
};

// Called only when the key is present; value is the key's JSON value.
using ParseFn = void (*)(const Json::Value& value, SimState& state);

struct Section {
    const char* key;
    ParseFn parse;
    int order = 0;   // lower first: a section that refers to accounts parses after them
};

void registerSection(const Section& section);
// Every registered section, by order (the registrations run on first use).
std::vector<Section> sections();

// Field readers for parsers; they throw Error for a wrong type or an unknown field.
void checkKeys(const Json::Value& obj, const std::string& where, std::initializer_list<const char*> allowed);
std::string str(const Json::Value& obj, const char* key, const std::string& where, const std::string& def = {});
int integer(const Json::Value& obj, const char* key, const std::string& where, int def);
qint64 integer64(const Json::Value& obj, const char* key, const std::string& where, qint64 def);
bool boolean(const Json::Value& obj, const char* key, const std::string& where, bool def);
const Json::Value& array(const Json::Value& obj, const char* key, const std::string& where);
// The value of a root key itself, as a string or an array.
std::string rootString(const Json::Value& v, const char* key);
const Json::Value& rootArray(const Json::Value& v, const char* key);
inline std::string at(const std::string& where, Json::ArrayIndex i) { return where + "[" + std::to_string(i) + "]"; }
// The rights fields of an account: "roomUrl", "capacity", "rightExpired"
// (any number), "singleDuration" (ZelSimMeetingRoomRights.cpp).
void parseAccountRights(const Json::Value& v, const std::string& where, SimAccount& account);

} // namespace scenario

// Registrations of the features, each in its feature's file. A new section's
// feature adds its function here and to the list in Scenario.cpp (explicit,
// because a static library drops object files nothing refers to).
void registerLoginSections();     // accounts, savedAccount, smsCode, qrScan, openRegistration (FlowsLogin.cpp)
void registerRoomSections();      // rooms (Flows.cpp)
void registerAnswerSections();    // answers (Answers.cpp)
void registerHistorySections();   // history, assistantUrl (FlowsHistory.cpp)
void registerContactSections();   // contacts (FlowsContacts.cpp)
void registerAppointmentSections();   // appointments, appointmentsAskAgain (FlowsAppointments.cpp)
void registerMediaSections();     // media (ZelSimMedia.cpp)
void registerAssistantSections(); // assistant (FlowsAssistant.cpp)
void registerMoreFeatureSections();   // moreFeatures (RoomMoreFeatures.cpp)
void registerReconnectSections();   // reconnects, reconnectTimeout (RoomReconnect.cpp)
void registerUpgradeSections();     // upgrade (FlowsUpgrade.cpp)
void registerDisplaySections();     // displays (ZelSimScreens.cpp)
void registerBreakoutSections();    // breakout (RoomBreakout.cpp)
void registerShareSourceSections(); // shareSources (SharePicker.cpp)
void registerChatSections();        // chatReplies (RoomChat.cpp)
void registerSysConfigSections();   // sysConfig (ZelSimSettingsPages.cpp)
// The scripted answers in force: those of the scenario just loaded (Answers.cpp).
void replaceAnswers(std::vector<SimAnswer> answers);

} // namespace ZelSimInternal
