/*
 * Tells the client which remote members have camera, microphone or share streams.
 * postAllAvailability() opens the sequence: it sets mediaEntered and posts a snapshot of the
 * remote members. From then on availabilityAfter() picks out the member whose reports should
 * follow a broadcast; before that it returns nothing. Each message carries its own newly allocated
 * user id text.
 */
#include "RoomMedia.h"

#include "Payloads.h"
#include "SimCore.h"
#include "ZelMeetingMsg.h"
#include "ZelSim.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ZelSimInternal {

namespace {

// The user id of 2183 / 2184 / 2185: an array the receiver frees with delete[].
const PayloadKind<char[]> kUserIdText{"userIdText", Owner::Receiver};

// The broadcasts after which availabilityAfter() returns a member; other ids yield nothing.
enum : int { kJoined = 2060, kCamera = 2071, kMic = 2072, kForceMic = 2108, kForceCamera = 2109 };

// Copies the terminating zero too, since the receiver gets a bare pointer without a length.
std::unique_ptr<char[]> newText(const std::string& s)
{
    auto p = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

} // namespace

std::string memberUserId(const CCustomerInfo& who)
{
    // The device id wins when there is one; otherwise customer_id 42 becomes the text "42".
    return who.device_id.empty() ? std::to_string(who.customer_id) : who.device_id;
}

void postUserAvailability(bool video, const std::string& userId, bool available)
{
    // The text is made anew for each message because its receiver deletes it; two messages sharing
    // one buffer would free it twice.
    service().postOwned(video ? WM_USER_VIDEO_AVAILABLE : WM_USER_AUDIO_AVAILABLE, kUserIdText, newText(userId),
                        available ? 1 : 0);
}

void postAvailability(const FullCustomerInfo& member)
{
    const std::string userId = memberUserId(member);
    postUserAvailability(true, userId, member.camera_open != 0);
    postUserAvailability(false, userId, member.mic_open != 0);
}

void postAllAvailability(SimState& s)
{
    if (!s.meeting.active())
        return;
    // Set in the same job that takes the snapshot, so changes after it are picked up by
    // availabilityAfter(). Outside a meeting the flag is not touched.
    s.meeting.mediaEntered = true;
    struct Streams {
        std::string userId;
        bool camera;
        bool mic;
        bool share;   // a screen or window shared before the media room was entered
    };
    // Holds copies rather than pointers to members, because the list may have changed by the time
    // the posting runs.
    std::vector<Streams> remote;
    remote.reserve(s.meeting.members.size());
    for (const SimMember& m : s.meeting.members)
        if (!m.local)
            remote.push_back({memberUserId(m.customer), m.customer.camera_open != 0, m.customer.mic_open != 0,
                              m.share == 1 || m.share == 2});
    // Posted once the job has let go of the state: the messages of a meeting
    // of thousands would hold every reader of the state (the client's timers)
    // that long.
    service().callClient([remote = std::move(remote)] {
        for (const Streams& m : remote) {
            postUserAvailability(true, m.userId, m.camera);
            postUserAvailability(false, m.userId, m.mic);
            // Posted only for a running screen or window share; members without one get no report
            // of 0, unlike camera and microphone.
            if (m.share)
                service().postOwned(WM_USER_SHARE_AVAILABLE, kUserIdText, newText(m.userId), 1);
        }
    });
}

std::optional<FullCustomerInfo> availabilityAfter(SimState& s, int id, const CCustomerInfo* who)
{
    if (!who || !s.meeting.active() || !s.meeting.mediaEntered)
        return std::nullopt;
    switch (id) {
    case kJoined:
    case kCamera:
    case kMic:
    case kForceMic:
    case kForceCamera:
        break;
    default:
        return std::nullopt;
    }
    // The local member and people not in the meeting get no reports. The result is a copy, so it
    // stays valid after the state is let go.
    const SimMember* m = s.meeting.find(*who);
    if (!m || m->local)
        return std::nullopt;
    return m->customer;
}

} // namespace ZelSimInternal

namespace ZelSim {

void postUserAvailability(bool video, const std::string& userId, bool available)
{
    // Hands the posting to the service as a job; capturing by value gives the job its own userId,
    // independent of the caller's string.
    ZelSimInternal::service().run(
        [=](ZelSimInternal::SimState&) { ZelSimInternal::postUserAvailability(video, userId, available); });
}

} // namespace ZelSim
