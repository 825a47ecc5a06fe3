// The saved accounts of the account store as the log-in page reads them: the
// first line is the clock (seconds), the rest the store's JSON text.
#include "FuzzSupport.h"

#include "Common/JsonText.h"
#include "Login/SavedAccountHistory.h"

#include <json/json.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Slot {
    QString account;
    QString password;
    quint64 time = 0;
    bool timeless = false;
    bool used = false;
};

QString member(const Json::Value& root, const std::string& key)
{
    const Json::Value& v = root[key];
    return v.isString() ? QString::fromStdString(v.asString()) : QString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const qint64 now = QString::fromLatin1(in.until('\n')).toLongLong();
    const QString text = QString::fromUtf8(in.rest());
    QString why;
    const QList<QPair<QString, QString>> got = SavedAccountHistory::fromStoreJson(text, now, &why);
    FUZZ_CHECK(got.size() <= SavedAccountHistory::kSlots);

    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Store, text, root, nullptr)) {
        FUZZ_CHECK(got.isEmpty());
        return 0;
    }
    // Every entry is a complete slot offered now, newest first, one per time.
    std::vector<Slot> candidates;
    for (int i = 0; i < SavedAccountHistory::kSlots; ++i) {
        const std::string n = std::to_string(i);
        if (!root.isMember("account" + n) || !root.isMember("password" + n) || !root.isMember("logintime" + n))
            continue;
        Slot s;
        s.account = member(root, "account" + n);
        s.password = member(root, "password" + n);
        const QString time = member(root, "logintime" + n);
        s.timeless = time.isEmpty();
        s.time = time.toULongLong();
        // In true integers: within the window, or in the future.
        const bool offered = s.timeless || __int128(now) - __int128(s.time) <= SavedAccountHistory::kOfferedForSecs;
        if (offered)
            candidates.push_back(s);
    }
    quint64 before = std::numeric_limits<quint64>::max();
    bool first = true;
    for (const QPair<QString, QString>& entry : got) {
        Slot* best = nullptr;
        for (Slot& s : candidates) {
            if (!s.used && s.account == entry.first && s.password == entry.second
                && (first || s.time < before) && (!best || s.time > best->time))
                best = &s;
        }
        FUZZ_CHECK(best != nullptr);
        best->used = true;
        before = best->time;
        first = false;
    }
    // Nothing offered is left out but a slot sharing its time with another.
    int times = 0;
    std::vector<quint64> seen;
    for (const Slot& s : candidates) {
        if (std::find(seen.begin(), seen.end(), s.time) == seen.end()) {
            seen.push_back(s.time);
            ++times;
        }
    }
    FUZZ_CHECK(got.size() == times);
    return 0;
}
