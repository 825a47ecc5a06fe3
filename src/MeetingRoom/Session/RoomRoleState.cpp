/*
 * Works out the word for the local user's rights and takes in breakout rights messages. A message
 * passes a size bound, the JSON parser and an object check before its fields are read. Each field
 * is then applied by itself, so a bad one leaves its old value and does not hold back the others.
 * The stored word, once not empty, outranks the join role in rightAuth().
 */
#include "MeetingRoom/Session/RoomRoleState.h"
#include "Common/JsonBounds.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// A whole number that fits an int; anything else is no value (logged).
std::optional<int> intOf(const QJsonObject& obj, const char* pszKey)
{
    const QJsonValue value = obj.value(QLatin1String(pszKey));
    // A missing key is not logged: a message may name only some of the fields.
    if (value.isUndefined())
        return std::nullopt;
    // The NaN default makes text, booleans and null fail the checks below instead of passing as 0.
    const double d = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!value.isDouble() || !std::isfinite(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max()) {
        qWarning() << "[APP]OnSetCustomerGroupRiht:" << pszKey << "is no number of the expected range, ignored";
        return std::nullopt;
    }
    // The range check has to come before this cast, because converting a double outside the range
    // of int is undefined in C++.
    return static_cast<int>(d);
}

} // namespace

QString RoomRoleState::rightAuth() const
{
    if (!m_qstrGroupAuth.isEmpty())
        return m_qstrGroupAuth;
    if (m_iJoinRole == kHost)
        return QStringLiteral("HOST");
    if (m_iJoinRole == kAdmin)
        return QStringLiteral("ADMIN");
    // Join roles other than 1 and 2 end here, also the 0 that stands before setJoinRole() was
    // called.
    return QStringLiteral("VIEWER");
}

RoomRoleState::GroupRightsChange RoomRoleState::applyGroupRights(const std::string& json)
{
    GroupRightsChange change;
    // A text refused for its size is never parsed, and the caller sees bParsed false as for broken
    // JSON.
    if (!JsonText::withinBound(JsonText::Kind::Signal, qint64(json.size())))
        return change;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "[APP]OnSetCustomerGroupRiht: the breakout rights do not parse:" << error.errorString();
        return change;
    }
    // Set before the object check: "[]" counts as parsed though it changes nothing.
    change.bParsed = true;
    if (!doc.isObject()) {
        qWarning() << "[APP]OnSetCustomerGroupRiht: the breakout rights are no object";
        return change;
    }
    const QJsonObject obj = doc.object();
    const QJsonValue auth = obj.value(QLatin1String("auth"));
    if (auth.isString())
        m_qstrGroupAuth = auth.toString();
    else if (!auth.isUndefined())
        qWarning() << "[APP]OnSetCustomerGroupRiht: auth is no text, ignored";
    // For example {"discuss_status":2} makes isDiscussRunning() true and leaves the word and the
    // group limit as they were.
    if (const std::optional<int> status = intOf(obj, "discuss_status"))
        m_iDiscussStatus = *status;
    if (const std::optional<int> maxGroups = intOf(obj, "max_grs")) {
        m_iMaxGroups = *maxGroups;
        // Tells that the message named a limit, not that the limit differs from the old one.
        change.bMaxGroups = true;
    }
    return change;
}
