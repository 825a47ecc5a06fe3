#pragma once
// State of the simulated meeting service.

#include <optional>
#include <string>
#include <vector>

namespace ZelSimInternal {

struct SimAttendee {
    std::string userId;
    std::string nickname;
    int role = 0;        // 1 host, 2 administrator, others attendees
    int identity = 1;    // 1 guest (may speak), 0 audience
    bool mic = false;
    bool camera = false;
    bool joinLater = false;   // arrives as 2060 after the local user has joined
};

struct SimRoom {
    std::string number;
    std::string topic;
    std::string password;
    std::string owner;    // user id of the owner
    bool started = true;
    bool full = false;
    bool isPrivate = false;   // belongs to a private (enterprise) cloud
    std::string shareCode;    // code of a share-screen session, empty when none
    std::vector<SimAttendee> attendees;
};

struct SimAccount {
    std::string account;
    std::string password;
    std::string userId;
    std::string nickname;
    std::string phone;
    std::string customerId;
    bool isPrivate = false;   // a private-cloud account
};

struct SimState {
    std::vector<SimAccount> accounts;
    std::vector<SimRoom> rooms;
    std::string savedAccount;     // account the library logs in with automatically
    std::optional<SimAccount> loggedIn;
    bool anonymous = false;       // logged in anonymously
    int anonymousCloud = 0;       // cloud of the anonymous session: 1 public, 2 private
    std::string currentRoom;      // number of the joined room, empty when none
    bool upgradeCheckAsked = false;   // 2177 goes out once a run

    SimAccount* findAccount(const std::string& account);
    SimRoom* findRoom(const std::string& number);
    SimRoom* findRoomByShareCode(const std::string& code);
};

} // namespace ZelSimInternal
