#pragma once
// The library's reader of JSON it receives (scenario files, the chat
// application's start and join data, chat messages of other attendees):
// bounded in size and depth, so that a hostile text is refused instead of
// making jsoncpp throw past its own depth limit.

#include <json/reader.h>

#include <exception>
#include <memory>
#include <string>

namespace ZelSimInternal {

constexpr int kJsonMaxDepth = 64;
// What each text can be at most: a scenario file is written by hand, chat
// start and join data and a contact list name some hundred people, a chat
// message is at most 2,000 characters.
constexpr size_t kJsonMaxScenarioBytes = 4 * 1024 * 1024;
constexpr size_t kJsonMaxChatDataBytes = 256 * 1024;
constexpr size_t kJsonMaxChatBytes = 16 * 1024;

// False, with the reason in *errors, for text that is not one JSON value or
// lies outside the limits.
inline bool readJson(const char* begin, const char* end, Json::Value* out, std::string* errors, size_t maxBytes)
{
    if (size_t(end - begin) > maxBytes) {
        *errors = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kJsonMaxDepth + 1; // jsoncpp counts the value inside the last level too
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(begin, end, out, errors);
    } catch (const std::exception&) {
        *errors = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        return false;
    }
}

} // namespace ZelSimInternal
