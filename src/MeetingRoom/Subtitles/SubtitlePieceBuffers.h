#pragma once
// Pixel memory for the subtitle history's pieces, kept for the next
// rendering: the whole history is painted again for every new line, and
// fresh memory of that size costs more to map than to paint. A piece's
// memory comes back when its last image goes, from whichever thread.

#include <QImage>
#include <QMutex>

#include <memory>
#include <vector>

class SubtitlePieceBuffers : public std::enable_shared_from_this<SubtitlePieceBuffers> {
public:
    static std::shared_ptr<SubtitlePieceBuffers> create();
    ~SubtitlePieceBuffers();

    // An ARGB32 (premultiplied) image of that size on kept memory when some
    // of the right width is free, else on new memory.
    QImage image(int iWidth, int iHeight, int iMaxHeight);
    int keptBuffers() const;

private:
    SubtitlePieceBuffers() = default;
    struct Buffer {
        uchar* data = nullptr;
        int iBytesPerLine = 0;
        int iRows = 0;
    };
    struct Loan;
    static void giveBack(void* loan);

    static constexpr size_t kMaxKept = 20;   // about one long history's pieces
    mutable QMutex m_mutex;
    std::vector<Buffer> m_free;
};
