// Control surface of the simulated media: the render thread's rate and frame
// size, which cameras produce frames, and frames handed over on demand.
#include "ZelSim.h"

#include "../MediaEngine.h"
#include "ScenarioSections.h"
#include "SimCore.h"

using namespace ZelSimInternal;

namespace {

// An empty userId means the local picture: the first of "local", "test" and "preview" that has a
// sink wins, and "local" is the answer when none has. For a user, stream type 1 gets the sub key
// only while a sink is registered under it; otherwise the frame goes to the user's camera key.
std::string keyFor(const std::string& userId, int streamType)
{
    MediaEngine& engine = mediaEngine();
    if (userId.empty()) {
        for (const char* key : {"local", "test", "preview"})
            if (engine.hasSink(key))
                return key;
        return "local";
    }
    if (streamType == 1 && engine.hasSink(MediaEngine::subKey(userId)))
        return MediaEngine::subKey(userId);
    return MediaEngine::cameraKey(userId);
}

} // namespace

namespace ZelSimInternal {

namespace {
using namespace scenario;

// "media": the render thread's rate and frame size.
void parseMedia(const Json::Value& v, SimState& state)
{
    checkKeys(v, "media", {"frameRate", "frameWidth", "frameHeight"});
    // Without the field the stored rate stays untouched, so frameRate() can still fall back to the
    // environment variable.
    if (v.isMember("frameRate")) {
        const int rate = integer(v, "frameRate", "media", 15);
        if (rate < -1 || rate > 120)
            throw Error{QStringLiteral("field \"frameRate\" in media must be -1 (flat out) to 120")};
        state.media.frameRate = rate;
    }
    // The present size is the fallback, so a section naming only one side keeps the other. Both
    // sides are checked before either is stored: a refused size leaves the old pair in place.
    const int width = integer(v, "frameWidth", "media", state.media.width);
    const int height = integer(v, "frameHeight", "media", state.media.height);
    if (width < 2 || width > 1920 || width % 2 || height < 2 || height > 1080 || height % 2)
        throw Error{QStringLiteral("the frame size in media must be even, 2 to 1920 x 2 to 1080")};
    state.media.width = width;
    state.media.height = height;
}
} // namespace

void registerMediaSections() { registerSection({"media", parseMedia, 0}); }

} // namespace ZelSimInternal

namespace ZelSim {

void setFrameRate(int fps)
{
    // Stored before the wake, so that whatever the wake rouses already finds the new rate.
    service().withState([fps](SimState& s) { s.media.frameRate = fps; });
    mediaEngine().wake();
}

// The rate set by a scenario or setFrameRate() comes first, then the environment variable, then
// 15. A variable that is missing or is no whole number, such as "abc", leaves ok false and so also
// gives 15.
int frameRate()
{
    const std::optional<int> rate = service().withState([](SimState& s) { return s.media.frameRate; });
    if (rate)
        return *rate;
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("ZELMEETING_SIM_FRAME_RATE", &ok);
    return ok ? env : 15;
}

// Same limits as in parseMedia(), but a bad size is answered with false instead of an exception,
// and nothing changes. 640 x 360 passes, 641 x 360 does not. Keep the two checks in step.
bool setFrameSize(int width, int height)
{
    if (width < 2 || height < 2 || width > 1920 || height > 1080 || width % 2 || height % 2)
        return false;
    service().withState([=](SimState& s) {
        s.media.width = width;
        s.media.height = height;
    });
    return true;
}

// Stores an explicit yes or no for the user. A stored false is not the same as having no entry,
// which is what clearCameraFrames() goes back to.
void setCameraFrames(const std::string& userId, bool producing)
{
    service().withState([&](SimState& s) { s.media.cameras[userId] = producing; });
    mediaEngine().wake();
}

void setShareFrames(const std::string& userId, bool producing)
{
    service().withState([&](SimState& s) { s.media.shares[userId] = producing; });
    mediaEngine().wake();
}

// Removes the entries for cameras and shares alike instead of setting them to false, so no
// explicit choice remains for anyone.
void clearCameraFrames()
{
    service().withState([](SimState& s) {
        s.media.cameras.clear();
        s.media.shares.clear();
    });
}

// An empty userId adds up all three local keys, whichever one keyFor() would pick now, and ignores
// the stream type. For a user, type 1 counts the sub key alone: frames that keyFor() diverted to
// the camera key for want of a sub sink show up under the camera.
int deliveredFrames(const std::string& userId, int streamType)
{
    MediaEngine& engine = mediaEngine();
    if (userId.empty())
        return engine.delivered("local") + engine.delivered("test") + engine.delivered("preview");
    return engine.delivered(streamType == 1 ? MediaEngine::subKey(userId) : MediaEngine::cameraKey(userId));
}

int deliveredAudioFrames() { return mediaEngine().delivered("audio"); }

int captureRounds() { return mediaEngine().captureRounds(); }

bool captureAsleep() { return mediaEngine().captureAsleep(); }

// 2 x 2 is the smallest size setFrameSize() would accept, enough where only the arrival of a frame
// matters.
bool deliverVideoFrame(const std::string& userId, int streamType) { return deliverVideoFrame(userId, streamType, 2, 2); }

bool deliverVideoFrame(const std::string& userId, int streamType, int width, int height, bool withData)
{
    return mediaEngine().deliverVideo(keyFor(userId, streamType), streamType, width, height, withData);
}

bool deliverAudioFrame() { return mediaEngine().deliverAudio(); }

} // namespace ZelSim
