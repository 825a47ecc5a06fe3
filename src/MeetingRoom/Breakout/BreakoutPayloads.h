#pragma once
// Reading the JSON texts of the breakout messages. A text that does not
// parse or is no object gives nothing; a key is read only when it has the
// expected type, else it is skipped; array elements that are no objects
// are skipped. Names arrive encrypted and are decrypted here.

#include "MeetingRoom/Breakout/BreakoutRecords.h"

#include <QString>
#include <QVector>

#include <optional>
#include <string>
#include <utility>

namespace BreakoutPayloads {

// The name as MeetingApi_DecryptMessage (mode 3) gives it back, else the
// text as received.
QString decryptName(const QString& qstrEncrypted);

// Setting (2215, 2225): the numeric keys found are written into setting.
struct SettingRead {
    bool bStatus = false;   // discuss_status was there (setting.iDiscussStatus holds it)
    // grs_list was there: "default" (未分配) first, then its groups in order.
    std::optional<QVector<DiscussionGroupInfo>> groups;
};
std::optional<SettingRead> readSetting(const std::string& json, DiscussGroupSetting& setting);

// Group members (2216): the members replace those of one group.
struct GroupMembers {
    QString qstrGroupId;
    QVector<DiscussionGroupMemberInfo> members;
};
std::optional<GroupMembers> readGroupMembers(const std::string& json);

// Member status (2222): the group the member is now in and the member.
struct MemberPlace {
    QString qstrGroupId;
    DiscussionGroupMemberInfo member;
};
std::optional<MemberPlace> readMemberPlace(const std::string& json);

// Member removal (2221): group id and user id.
std::optional<std::pair<QString, QString>> readMemberRemoval(const std::string& json);

// Group added, deleted or renamed (2218, 2219, 2220).
std::optional<DiscussionGroupInfo> readGroup(const std::string& json);

// Help list (2217): one request per complete entry of apply_list (request
// id and asker both there), in order.
struct HelpRequest {
    QString qstrApplyId;
    QString qstrApplyUserId;
};
struct HelpList {
    QString qstrGroupId;
    QVector<HelpRequest> requests;
};
std::optional<HelpList> readHelpList(const std::string& json);

// Join data of a group or of the main meeting: gr_id, global_discuss_id and
// room_name as far as present (the group name stays empty).
std::optional<JoinedDiscussGroupInfo> readJoinData(const std::string& json);

// Countdown (2224): countdown and count_start_time, each when present.
struct Countdown {
    std::optional<int> iCountdown;
    std::optional<int> iCountStartTime;
};
std::optional<Countdown> readCountdown(const std::string& json);

} // namespace BreakoutPayloads
