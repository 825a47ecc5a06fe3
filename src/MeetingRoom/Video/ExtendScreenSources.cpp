/*
 * Holds one record pointer per slot and decides which of them feeds the second screen. Set and
 * Delete change the table under the mutex and then call the target through changed(), after the
 * mutex is released. Deliver goes the other way: it tests and hands over a frame while still
 * holding the mutex, so a slot cannot change between the two.
 */
#include "MeetingRoom/Video/ExtendScreenSources.h"

#include <QMutexLocker>

ExtendScreenSources& ExtendScreenSources::Instance()
{
    static ExtendScreenSources s_instance;
    return s_instance;
}

void ExtendScreenSources::SetTarget(Target* pTarget)
{
    QMutexLocker lock(&m_mutex);
    m_pTarget = pTarget;
}

void ExtendScreenSources::changed()
{
    // The pointer is copied out and called after unlocking because m_mutex is not recursive: a
    // target that asks Current() or Get() from OnSourceChanged would otherwise deadlock.
    Target* pTarget = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        pTarget = m_pTarget;
    }
    if (pTarget)
        pTarget->OnSourceChanged();
}

void ExtendScreenSources::Set(Slot slot, CVideoCtrl* pRecord, bool bEvenIfSame)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (!bEvenIfSame && m_slots[slot] == pRecord)
            return;
        m_slots[slot] = pRecord;
    }
    changed();
}

void ExtendScreenSources::Delete(const CVideoCtrl* pRecord)
{
    {
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < SlotCount; ++i)
            if (i != Local && m_slots[i] == pRecord)
                m_slots[i] = nullptr;
    }
    changed();
}

void ExtendScreenSources::ClearAllButLocal()
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < SlotCount; ++i)
        if (i != Local)
            m_slots[i] = nullptr;
}

CVideoCtrl* ExtendScreenSources::Get(Slot slot) const
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    QMutexLocker lock(&m_mutex);
    return m_slots[slot];
}

CVideoCtrl* ExtendScreenSources::currentLocked() const
{
    // The array follows the enum order, so with LookAt and Host filled and Share and AllLook
    // empty, LookAt wins. The caller must hold m_mutex.
    for (CVideoCtrl* p : m_slots)
        if (p)
            return p;
    return nullptr;
}

CVideoCtrl* ExtendScreenSources::Current() const
{
    QMutexLocker lock(&m_mutex);
    return currentLocked();
}

bool ExtendScreenSources::IsCurrent(const CVideoCtrl* pRecord) const
{
    QMutexLocker lock(&m_mutex);
    return pRecord && pRecord == currentLocked();
}

bool ExtendScreenSources::HasAny() const { return Current() != nullptr; }

void ExtendScreenSources::SetShown(bool bShown)
{
    QMutexLocker lock(&m_mutex);
    m_bShown = bShown;
}

void ExtendScreenSources::SetHandle(void* x)
{
    // Waits for a frame being played with the old handle.
    QMutexLocker lock(&m_mutex);
    m_hExt = x;
}

bool ExtendScreenSources::Deliver(const CVideoCtrl* pRecord, const std::string& strUserID,
                                  TagZelCloudRTCVideoStreamType type, ZelCloudRTCVideoFrame* pFrame)
{
    // Tested before locking, so frames cost no lock while the dual layout is off.
    if (!pRecord || !m_bDualLayout.load(std::memory_order_relaxed))
        return false;
    QMutexLocker lock(&m_mutex);
    if (!m_bShown || !m_hExt || !m_pTarget || pRecord != currentLocked())
        return false;
    // Still under m_mutex, so OnCurrentFrame may read Handle(), which takes no lock, but must not
    // call Get, Current or Set.
    m_pTarget->OnCurrentFrame(strUserID, type, pFrame);
    return true;
}
