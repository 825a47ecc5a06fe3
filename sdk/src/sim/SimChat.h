#pragma once
// The in-meeting chat of the simulated service: members' answers to what
// they receive, and what they received.

#include <QString>

#include <map>
#include <string>
#include <vector>

namespace ZelSimInternal {

struct SimChatReply {
    QString text;
    int afterMs = 0;
};

struct SimChatDelivery {
    std::string meeting;   // the meeting number it was sent in
    std::string to;
    bool toAll = false;
    QString json;
    QString message;
    int type = 0;
};

struct SimChat {
    std::map<std::string, SimChatReply> replies;   // by the answering member's user id
    std::vector<SimChatDelivery> delivered;
};

} // namespace ZelSimInternal
