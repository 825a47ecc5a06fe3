#include "Login/SavedAccountHistory.h"

#include "Common/JsonText.h"

#include <map>
#include <string>

namespace SavedAccountHistory {

namespace {
QString stringMember(const Json::Value& obj, const std::string& key)
{
    const Json::Value& v = obj[key];
    return v.isString() ? QString::fromStdString(v.asString()) : QString();
}
} // namespace

QList<QPair<QString, QString>> fromStoreJson(const QString& qstrJson, qint64 nowSecs, QString* why)
{
    QList<QPair<QString, QString>> history;
    Json::Value root;
    if (!JsonText::parseObject(JsonText::Kind::Store, qstrJson, root, why))
        return history;
    std::map<quint64, QPair<QString, QString>> byTime;
    for (int i = 0; i < kSlots; ++i) {
        const std::string n = std::to_string(i);
        const std::string kAccount = "account" + n, kPassword = "password" + n, kTime = "logintime" + n;
        if (!root.isMember(kAccount) || !root.isMember(kPassword) || !root.isMember(kTime))
            continue;
        const QString qstrTime = stringMember(root, kTime);
        // A time that is no number reads as 0 and is long past; only an
        // empty one is never too old.
        const quint64 time = qstrTime.toULongLong();
        // now - time > window, kept in range: the text may hold any number.
        const bool tooOld = nowSecs > kOfferedForSecs && time < quint64(nowSecs - kOfferedForSecs);
        if (!qstrTime.isEmpty() && tooOld)
            continue;
        byTime[time] = qMakePair(stringMember(root, kAccount), stringMember(root, kPassword));
    }
    for (auto it = byTime.rbegin(); it != byTime.rend(); ++it)
        history.append(it->second);
    return history;
}

} // namespace SavedAccountHistory
