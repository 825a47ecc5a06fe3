// Control surface for upgrades, devices and permissions of the simulation.
#include "ZelSim.h"

#include "../Singleton.h"
#include "CGlobal.h"
#include "ZelMeetingMsg.h"
#include "ZelMeetingTypes.h"

#include <memory>

using namespace ZelSimInternal;

namespace {

// Device-change records stay alive a while after their message, as the
// library's do; the oldest go once enough newer ones have been delivered.
const PayloadKind<ZelDeviceChangeInfo> kDeviceChange{"deviceChange", Owner::LibraryKeepsRecent, 64};

// Emits a signal of the settings object from the service thread, as the
// library does; settle() waits until it has been delivered.
void emitFromService(void (CGlobal::*signal)())
{
    CGlobal* target = &CGlobal::Instance();
    service().run([target, signal](SimState&) { emitCounted(target, [&] { emit(target->*signal)(); }); });
}

} // namespace

namespace ZelSim {

void setUpgradeOffer(const std::string& version, const std::string& desc, int flag, std::optional<std::string> sha256)
{
    service().withState([&](SimState& s) {
        s.upgrade.version = version;
        s.upgrade.desc = desc;
        s.upgrade.flag = flag;
        s.upgrade.sha256 = std::move(sha256);
    });
}

void setUpgradePackage(const std::string& fileName, bool verifyFails)
{
    service().withState([&](SimState& s) {
        s.upgrade.fileName = fileName;
        s.upgrade.verifyFails = verifyFails;
    });
}

void corruptUpgradePackage(bool corrupt)
{
    service().withState([corrupt](SimState& s) { s.upgrade.corrupt = corrupt; });
}

void setUpgradeProgress(int steps, int stepMs, unsigned partBytes, unsigned transferSize)
{
    service().withState([=](SimState& s) {
        s.upgrade.steps = std::max(1, steps);
        s.upgrade.stepMs = std::max(0, stepMs);
        s.upgrade.part = partBytes;
        s.upgrade.transferSize = transferSize;
    });
}

void setUpgradeType(const std::string& type)
{
    service().withState([&](SimState& s) { s.upgrade.upgradeType = type; });
}

void setDevices(int kind, const QList<Device>& devices)
{
    std::vector<SimDevice> list;
    for (const Device& d : devices)
        list.push_back({d.name, d.id});
    service().withState([&](SimState& s) {
        (kind == 0 ? s.mics : kind == 1 ? s.speakers : s.cameras) = list;
    });
}

void setNetLevel(int level)
{
    service().withState([level](SimState& s) { s.meeting.netLevel = level; });
}

void postDeviceChange(int kind, const std::string& deviceId, int state)
{
    auto rec = std::make_unique<ZelDeviceChangeInfo>();
    rec->device_id = deviceId;
    rec->device_type = kind;
    rec->state = state;
    // Adopted at once, so a reset before the post still frees it.
    const uintptr_t w = core().payloads.adopt(kDeviceChange, std::move(rec));
    service().run([w](SimState&) { service().postAdopted(WM_DEVICE_CHANGE, w, 0); });
}

void setAccessGranted(int kind, bool granted)
{
    service().withState([&](SimState& s) { (kind == 1 ? s.cameraAccess : s.micAccess) = granted; });
}

void reportPermissionDenied(int kind)
{
    emitFromService(kind == 0   ? &CGlobal::sigSecurityCannotScreenCapture
                    : kind == 1 ? &CGlobal::sigSecurityCannotOpenCamera
                                : &CGlobal::sigSecurityCannotOpenMic);
}

void requestAccess(int kind)
{
    emitFromService(kind == 1 ? &CGlobal::sigRequestCameraAccess : &CGlobal::sigRequestMicphoneAccess);
}

} // namespace ZelSim
