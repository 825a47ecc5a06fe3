/*
 * Lends malloc'ed pixel memory to QImages and takes it back through their cleanup function.
 * image() reuses a free buffer of the same row length or allocates one, and giveBack() returns it
 * to the free list when the last image sharing it goes. The mutex guards only that list.
 */
#include "MeetingRoom/Subtitles/SubtitlePieceBuffers.h"

#include <QMutexLocker>

#include <cstdlib>

// Travels with the image as its cleanup argument; the shared owner keeps the pool alive while any
// image still uses its memory.
struct SubtitlePieceBuffers::Loan {
    std::shared_ptr<SubtitlePieceBuffers> owner;
    Buffer buffer;
};

std::shared_ptr<SubtitlePieceBuffers> SubtitlePieceBuffers::create()
{
    // The constructor is private, so std::make_shared could not reach it; image() needs shared
    // ownership for shared_from_this().
    return std::shared_ptr<SubtitlePieceBuffers>(new SubtitlePieceBuffers);
}

SubtitlePieceBuffers::~SubtitlePieceBuffers()
{
    for (const Buffer& b : m_free)
        std::free(b.data);
}

int SubtitlePieceBuffers::keptBuffers() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_free.size());
}

QImage SubtitlePieceBuffers::image(int iWidth, int iHeight, int iMaxHeight)
{
    if (iWidth <= 0 || iHeight <= 0 || iHeight > iMaxHeight)
        return QImage();
    const int iBytesPerLine = iWidth * 4;
    Buffer buffer;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (it->iBytesPerLine == iBytesPerLine && it->iRows >= iHeight) {
                buffer = *it;
                m_free.erase(it);
                break;
            }
        }
    }
    if (!buffer.data) {
        // Every buffer is as tall as a piece may be: any piece can take it later.
        buffer.iBytesPerLine = iBytesPerLine;
        buffer.iRows = iMaxHeight;
        buffer.data = static_cast<uchar*>(std::malloc(size_t(iBytesPerLine) * size_t(iMaxHeight)));
        if (!buffer.data)
            return QImage();
    }
    auto* loan = new Loan{shared_from_this(), buffer};
    return QImage(buffer.data, iWidth, iHeight, iBytesPerLine, QImage::Format_ARGB32_Premultiplied,
                  &SubtitlePieceBuffers::giveBack, loan);
}

void SubtitlePieceBuffers::giveBack(void* info)
{
    // Declared before the lock, so it is destroyed after the unlock: dropping the last owner here
    // may destroy the pool and its mutex.
    std::unique_ptr<Loan> loan(static_cast<Loan*>(info));
    SubtitlePieceBuffers& owner = *loan->owner;
    QMutexLocker lock(&owner.m_mutex);
    // Memory of another width is of no use any more, nor more than a
    // history's worth.
    if (!owner.m_free.empty() && owner.m_free.front().iBytesPerLine != loan->buffer.iBytesPerLine) {
        // Looking at the front buffer is enough, because this check keeps the list to one row
        // length.
        for (const Buffer& b : owner.m_free)
            std::free(b.data);
        owner.m_free.clear();
    }
    if (owner.m_free.size() < kMaxKept)
        owner.m_free.push_back(loan->buffer);
    else
        std::free(loan->buffer.data);
}
