#pragma once
// What the second screen may show: one attendee record per slot, the first
// filled slot by priority being the stream shown, and the hand-over of that
// stream's frames from the render thread.
//
// The slots are written on the main thread (the video facade, the room, the
// extended-screen manager) and read on the render thread for every frame.
// One lock covers both: a frame is tested and played under it, so once a
// record has left the slots, or the extended screen's handle is gone, none
// of its frames is played any more.
//
// The records are the hub's; a slot never owns one.

#include "ZelRTCTypes.h"

#include <QMutex>

#include <atomic>
#include <functional>
#include <string>

class CVideoCtrl;

class ExtendScreenSources {
public:
    // In priority order: the first filled one is shown.
    enum Slot { Share, AllLook, LookAt, Voice, Host, Local, SlotCount };

    // Where the shown stream goes; installed by the extended-screen manager.
    class Target {
    public:
        virtual ~Target() = default;
        // Main thread, lock not held: the current stream may have changed.
        virtual void OnSourceChanged() = 0;
        // Render thread, lock held: a frame of the current stream, for the
        // visible extended screen whose handle is set.
        virtual void OnCurrentFrame(const std::string& strUserID, TagZelCloudRTCVideoStreamType type,
                                    ZelCloudRTCVideoFrame* pFrame) = 0;
    };

    static ExtendScreenSources& Instance();

    void SetTarget(Target* pTarget);

    // ---- main thread ----
    // Fills the slot and lets the target know; with bEvenIfSame false the
    // same record again changes nothing.
    void Set(Slot slot, CVideoCtrl* pRecord, bool bEvenIfSame = true);
    // Clears every slot but the local one that holds the record, then lets
    // the target know. After it returns no frame of the record is played.
    void Delete(const CVideoCtrl* pRecord);
    // A new meeting or group: every slot but the local one is cleared.
    void ClearAllButLocal();
    CVideoCtrl* Get(Slot slot) const;
    // The first filled slot, null when all are empty.
    CVideoCtrl* Current() const;
    bool IsCurrent(const CVideoCtrl* pRecord) const;
    bool HasAny() const;

    // Whether frames go to the second screen at all: the user's dual mode
    // with the displays extended, and the extended screen visible.
    void SetDualLayout(bool bOn) { m_bDualLayout.store(bOn); }
    bool IsDualLayout() const { return m_bDualLayout.load(); }
    void SetShown(bool bShown);
    // The extended screen's module handle, as the render thread uses it.
    // Cleared before the module is released: no frame reaches it afterwards.
    void SetHandle(void* x);
    // Render thread, lock held (inside OnCurrentFrame) or main thread.
    void* Handle() const { return m_hExt; }

    // ---- render thread ----
    // Hands one frame of pRecord to the target when the dual layout holds,
    // the extended screen is shown with a handle and pRecord is the current
    // stream; one lock from the test to the play. True when handed over.
    bool Deliver(const CVideoCtrl* pRecord, const std::string& strUserID, TagZelCloudRTCVideoStreamType type,
                 ZelCloudRTCVideoFrame* pFrame);

private:
    ExtendScreenSources() = default;
    CVideoCtrl* currentLocked() const;
    void changed();

    mutable QMutex m_mutex;
    CVideoCtrl* m_slots[SlotCount] = {};
    void* m_hExt = nullptr;
    bool m_bShown = false;
    std::atomic<bool> m_bDualLayout{false};
    Target* m_pTarget = nullptr;   // main thread writes it once, before the first frame
};
