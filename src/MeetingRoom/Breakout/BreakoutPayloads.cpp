/*
 * Turns the JSON texts of the breakout messages into records. Each reader parses its text into a
 * root value and then picks keys through small typed helpers that leave their target untouched
 * when a key is absent or mistyped. An empty result therefore means the text as a whole was
 * unusable, while a missing key still gives a record with that field at its default, so callers
 * must expect empty ids. readSetting differs in that it merges into the caller's setting instead
 * of building a new record. Nothing is remembered between calls.
 */
#include "MeetingRoom/Breakout/BreakoutPayloads.h"

#include "Common/JsonText.h"
#include "Common/OutsideText.h"
#include "ZelMeetingApi.h"

#include <json/value.h>

#include <QDebug>

#include <cmath>
#include <limits>
#include <vector>

namespace BreakoutPayloads {

namespace {

bool objectOf(const char* what, const std::string& json, Json::Value& root)
{
    QString why;
    if (JsonText::parseObject(JsonText::Kind::Roster, json, root, &why))
        return true;
    qWarning() << "[APP]breakout" << what << "payload is no JSON object, ignored:" << why;
    return false;
}

// Numbers are taken as int; one outside the int range is skipped as mistyped.
bool readInt(const Json::Value& obj, const char* key, int& out)
{
    // Tested first so that an absent key stays silent and only a mistyped one is logged. obj must
    // be a JSON object, as jsoncpp does not allow isMember on arrays or plain values; this is why
    // the list loops skip elements that are no objects.
    if (!obj.isMember(key))
        return false;
    const Json::Value& v = obj[key];
    if (v.isInt()) {
        out = v.asInt();
        return true;
    }
    if (v.isDouble()) {
        const double d = v.asDouble();
        // Converting a double outside the int range is undefined in C++, so the range is checked
        // before the cast. The upper bound is exclusive at 2147483648.0: 2147483647.5 still passes
        // and is cut to 2147483647, while 3000000000 is refused. A fraction is dropped, so 30.7
        // gives 30.
        if (std::isfinite(d) && d >= double(std::numeric_limits<int>::min())
            && d < double(std::numeric_limits<int>::max()) + 1.0) {
            out = int(d);
            return true;
        }
    }
    qWarning() << "[APP]breakout payload key" << key << "is no whole number in range, skipped";
    return false;
}

// False covers both an absent key and a mistyped one, and out then keeps what it held.
bool readText(const Json::Value& obj, const char* key, QString& out)
{
    if (!obj.isMember(key))
        return false;
    const Json::Value& v = obj[key];
    if (!v.isString()) {
        qWarning() << "[APP]breakout payload key" << key << "is no text, skipped";
        return false;
    }
    out = QString::fromStdString(v.asString());
    return true;
}

// A name a peer gave, held to what the service allows.
bool readName(const Json::Value& obj, const char* key, QString& out, const char* road)
{
    if (!readText(obj, key, out))
        return false;
    // Reached only for text just read, so an earlier value in out is never bounded a second time.
    out = OutsideText::boundName(out, road);
    return true;
}

// The pointer leads into obj and is valid only as long as the caller's root value. Null means no
// usable list was sent; an empty list gives a pointer to an empty array, a difference readSetting
// relies on.
const Json::Value* arrayOf(const Json::Value& obj, const char* key)
{
    if (!obj.isMember(key))
        return nullptr;
    const Json::Value& v = obj[key];
    if (!v.isArray()) {
        qWarning() << "[APP]breakout payload key" << key << "is no list, skipped";
        return nullptr;
    }
    return &v;
}

DiscussionGroupMemberInfo memberOf(const Json::Value& obj)
{
    DiscussionGroupMemberInfo m;
    readText(obj, "uuid", m.qstrUserId);
    QString qstrName;
    // Decrypted first and bounded after, because the limit is meant for the readable name;
    // shortening the encrypted text could make it undecryptable. Without u_n the name stays empty.
    if (readText(obj, "u_n", qstrName))
        m.qstrName = OutsideText::boundName(decryptName(qstrName), "breakout member");
    readInt(obj, "u_s", m.iStatus);
    return m;
}

} // namespace

QString decryptName(const QString& qstrEncrypted)
{
    // The plain text is never longer than what came in: size the buffer from
    // the input, so long names are not cut in the middle of a character.
    const QByteArray encrypted = qstrEncrypted.toUtf8();
    // One byte more than the input leaves room for the terminator: 10 bytes in give a buffer of
    // 11, and empty input still gives a buffer of 1.
    std::vector<char> plain(size_t(encrypted.size()) + 1, '\0');
    if (MeetingApi_DecryptMessage(encrypted.constData(), plain.data(), int(plain.size()), 3) != 0)
        return qstrEncrypted;
    // Guarantees a terminator inside the buffer even if the call filled it to the end, since
    // fromUtf8 reads up to the first zero byte.
    plain.back() = '\0';
    return QString::fromUtf8(plain.data());
}

// When nothing is returned, setting has not been touched, because parsing comes before the first
// write.
std::optional<SettingRead> readSetting(const std::string& json, DiscussGroupSetting& setting)
{
    Json::Value root;
    if (!objectOf("setting", json, root))
        return std::nullopt;
    SettingRead read;
    readInt(root, "allow_choose", setting.iAllowChoose);
    readInt(root, "auto_join_discuss", setting.iAutoJoinDiscuss);
    readInt(root, "free_return", setting.iFreeReturn);
    readInt(root, "timed_end_discuss", setting.iTimedEndDiscuss);
    readInt(root, "timed_end_remind", setting.iTimedEndRemind);
    readInt(root, "countdown", setting.iCountdown);
    // The result is kept because the field alone cannot tell a status sent now from one left by an
    // earlier payload.
    read.bStatus = readInt(root, "discuss_status", setting.iDiscussStatus);
    readInt(root, "max_grs", setting.iMaxGroups);
    readInt(root, "create_grs", setting.iCreateGroups);
    readInt(root, "allocate_type", setting.iAllocateType);
    readInt(root, "discuss_start_time", setting.iDiscussStartTime);
    readInt(root, "count_start_time", setting.iCountStartTime);
    readInt(root, "cur_time", setting.iCurTime);
    readText(root, "allocate_grs", setting.qstrAllocateGroup);
    if (const Json::Value* list = arrayOf(root, "grs_list")) {
        // The pseudo-group comes first, so a list of two groups gives three entries and an empty
        // list gives one. Without the key, read.groups stays unset, and the caller can tell "no
        // groups" from "nothing said about groups".
        QVector<DiscussionGroupInfo> groups{{unassignedGroupId(), QStringLiteral("未分配")}};
        for (const Json::Value& item : *list) {
            if (!item.isObject())
                continue;
            DiscussionGroupInfo g;
            readText(item, "gr_id", g.qstrGroupId);
            readName(item, "gr_n", g.qstrGroupName, "breakout group");
            groups.append(g);
        }
        read.groups = groups;
    }
    return read;
}

// A missing or mistyped u_list gives no members, just as an empty one does; the result does not
// tell these cases apart.
std::optional<GroupMembers> readGroupMembers(const std::string& json)
{
    Json::Value root;
    if (!objectOf("members", json, root))
        return std::nullopt;
    GroupMembers out;
    readText(root, "gr_id", out.qstrGroupId);
    if (const Json::Value* list = arrayOf(root, "u_list"))
        for (const Json::Value& item : *list)
            if (item.isObject())
                out.members.append(memberOf(item));
    return out;
}

std::optional<MemberPlace> readMemberPlace(const std::string& json)
{
    Json::Value root;
    if (!objectOf("member status", json, root))
        return std::nullopt;
    MemberPlace out;
    readText(root, "gr_id", out.qstrGroupId);
    // The member's keys lie beside gr_id in the same object, so the root itself is read as the
    // member.
    out.member = memberOf(root);
    return out;
}

std::optional<std::pair<QString, QString>> readMemberRemoval(const std::string& json)
{
    Json::Value root;
    if (!objectOf("member removal", json, root))
        return std::nullopt;
    std::pair<QString, QString> out;
    readText(root, "gr_id", out.first);
    readText(root, "uuid", out.second);
    return out;
}

std::optional<DiscussionGroupInfo> readGroup(const std::string& json)
{
    Json::Value root;
    if (!objectOf("group", json, root))
        return std::nullopt;
    DiscussionGroupInfo out;
    readText(root, "gr_id", out.qstrGroupId);
    readName(root, "gr_n", out.qstrGroupName, "breakout group");
    return out;
}

std::optional<HelpList> readHelpList(const std::string& json)
{
    Json::Value root;
    if (!objectOf("help list", json, root))
        return std::nullopt;
    HelpList out;
    readText(root, "gr_id", out.qstrGroupId);
    if (const Json::Value* list = arrayOf(root, "apply_list")) {
        for (const Json::Value& item : *list) {
            if (!item.isObject())
                continue;
            // Made anew for each entry, so an id missing here cannot be filled by the one before
            // it and the completeness check sees the gap. An entry with only an apply_id is
            // dropped.
            HelpRequest r;
            readText(item, "apply_id", r.qstrApplyId);
            readText(item, "apply_uuid", r.qstrApplyUserId);
            // Every complete entry is a request of its own.
            if (!r.qstrApplyId.isEmpty() && !r.qstrApplyUserId.isEmpty())
                out.requests.append(r);
        }
    }
    return out;
}

std::optional<JoinedDiscussGroupInfo> readJoinData(const std::string& json)
{
    Json::Value root;
    if (!objectOf("join data", json, root))
        return std::nullopt;
    JoinedDiscussGroupInfo out;
    // The three results are stored first so that each key is read whatever the others gave;
    // joining the calls with && would stop at the first missing one. A gap is only logged, and the
    // record goes back with that field empty.
    const bool bGroup = readText(root, "gr_id", out.qstrGroupId);
    const bool bGlobal = readText(root, "global_discuss_id", out.qstrGlobalDiscussId);
    const bool bRoom = readName(root, "room_name", out.qstrRoomName, "breakout room");
    if (!bGroup || !bGlobal || !bRoom)
        qWarning() << "[APP]breakout join data lacks a key: group" << bGroup << ", global id" << bGlobal << ", room"
                   << bRoom;
    return out;
}

// No result means the text did not parse, whereas a record with both fields unset means it parsed
// but held nothing usable, as "[]" does. A text with only countdown 30 sets iCountdown and leaves
// iCountStartTime unset.
std::optional<Countdown> readCountdown(const std::string& json)
{
    Json::Value root;
    QString why;
    // Any document that parses counts; only an object carries values.
    if (!JsonText::parse(JsonText::Kind::Signal, json, root, &why)) {
        qWarning() << "[APP]breakout countdown payload does not parse, ignored:" << why;
        return std::nullopt;
    }
    Countdown out;
    if (!root.isObject())
        return out;
    // Shared by both reads, which is harmless because it is copied only after a read that
    // succeeded.
    int iValue = 0;
    if (readInt(root, "countdown", iValue))
        out.iCountdown = iValue;
    if (readInt(root, "count_start_time", iValue))
        out.iCountStartTime = iValue;
    return out;
}

} // namespace BreakoutPayloads
