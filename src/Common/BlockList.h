#pragma once
// A list by position kept in blocks of at most BlockMax items: an insert or a
// removal shifts the items of one block and moves the first positions of
// the blocks after it, so its cost hardly grows with the list; reaching an
// item by position is a binary search over the blocks. For long lists that
// change one item at a time in the middle (a meeting's attendees).

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

template <typename T, int BlockMax = 128>
class BlockList {
    static_assert(BlockMax >= 4, "a block holds a few items");

public:
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Blocks in use; for tests of the split and merge.
    int blockCount() const { return int(m_blocks.size()); }

    const T& at(int i) const
    {
        const Spot s = spot(i);
        return m_blocks[size_t(s.block)][size_t(s.offset)];
    }
    T& operator[](int i)
    {
        const Spot s = spot(i);
        return m_blocks[size_t(s.block)][size_t(s.offset)];
    }

    // Before position i; i == size() appends.
    void insert(int i, T value)
    {
        Q_ASSERT(i >= 0 && i <= m_size);
        if (m_blocks.empty()) {
            m_blocks.emplace_back();
            m_starts.push_back(0);
        }
        const Spot s = i == m_size ? Spot{blockCount() - 1, i - m_starts.back()} : spot(i);
        std::vector<T>& block = m_blocks[size_t(s.block)];
        block.insert(block.begin() + s.offset, std::move(value));
        ++m_size;
        shiftStarts(s.block + 1, 1);
        if (int(block.size()) > BlockMax)
            split(s.block);
    }

    void remove(int i)
    {
        const Spot s = spot(i);
        std::vector<T>& block = m_blocks[size_t(s.block)];
        block.erase(block.begin() + s.offset);
        --m_size;
        shiftStarts(s.block + 1, -1);
        if (block.empty())
            dropBlock(s.block);
        else if (int(block.size()) < BlockMax / 4)
            mergeSmall(s.block);
    }

    void clear()
    {
        m_blocks.clear();
        m_starts.clear();
        m_size = 0;
    }

private:
    struct Spot {
        int block;
        int offset;
    };

    Spot spot(int i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), i);
        const int block = int(after - m_starts.cbegin()) - 1;
        return {block, i - m_starts[size_t(block)]};
    }

    void shiftStarts(int fromBlock, int by)
    {
        for (size_t b = size_t(fromBlock); b < m_starts.size(); ++b)
            m_starts[b] += by;
    }

    void split(int b)
    {
        std::vector<T>& full = m_blocks[size_t(b)];
        const int keep = int(full.size()) / 2;
        std::vector<T> tail(std::make_move_iterator(full.begin() + keep), std::make_move_iterator(full.end()));
        full.erase(full.begin() + keep, full.end());
        m_blocks.insert(m_blocks.begin() + b + 1, std::move(tail));
        m_starts.insert(m_starts.begin() + b + 1, m_starts[size_t(b)] + keep);
    }

    void dropBlock(int b)
    {
        m_blocks.erase(m_blocks.begin() + b);
        m_starts.erase(m_starts.begin() + b);
    }

    // A block left small joins a neighbour it fits in, so that removals do
    // not leave many small blocks to search.
    void mergeSmall(int b)
    {
        const int small = int(m_blocks[size_t(b)].size());
        const auto fits = [&](int other) { return int(m_blocks[size_t(other)].size()) + small <= BlockMax; };
        if (b + 1 < blockCount() && fits(b + 1))
            joinNext(b);
        else if (b > 0 && fits(b - 1))
            joinNext(b - 1);
    }

    void joinNext(int b)
    {
        std::vector<T>& into = m_blocks[size_t(b)];
        std::vector<T>& next = m_blocks[size_t(b) + 1];
        into.insert(into.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
        dropBlock(b + 1);
    }

    std::vector<std::vector<T>> m_blocks;
    std::vector<int> m_starts;   // the position of each block's first item
    int m_size = 0;
};
