#pragma once
// Makes the files the client saves whole land on a full volume: while one
// of these lives, their bytes go to /dev/full, whose writes fail with
// ENOSPC as a full disk's do. Runs unprivileged, unlike a mounted tmpfs.

#include "Common/OwnFile.h"

#include <fcntl.h>
#include <unistd.h>

class FullVolume {
public:
    FullVolume()
    {
        s_full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        m_before = OwnFile::replaceWriteCall(&writeToFull);
    }
    ~FullVolume()
    {
        OwnFile::replaceWriteCall(m_before);
        if (s_full >= 0)
            ::close(s_full);
        s_full = -1;
    }
    FullVolume(const FullVolume&) = delete;
    FullVolume& operator=(const FullVolume&) = delete;

    bool isReady() const { return s_full >= 0; }

private:
    static ssize_t writeToFull(int, const void* data, size_t size) { return ::write(s_full, data, size); }

    static inline int s_full = -1;
    OwnFile::WriteCall m_before = nullptr;
};
