#pragma once
// The cells of one report column, one 64-bit integer each, in one block grown with
// realloc: a large block is moved by remapping its pages, so a column of half a million
// rows grows without copying what it holds or touching fresh memory for every doubling,
// as a std::vector would.
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

class CellColumn {
public:
    CellColumn() = default;
    CellColumn(const CellColumn& other) { *this = other; }
    CellColumn(CellColumn&& other) noexcept { swap(other); }
    CellColumn& operator=(const CellColumn& other)
    {
        if (this != &other) {
            resizeBlock(other.size_);
            if (other.size_ > 0)
                std::memcpy(cells_, other.cells_, sizeof(qint64) * other.size_);
            size_ = other.size_;
        }
        return *this;
    }
    CellColumn& operator=(CellColumn&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~CellColumn() { std::free(cells_); }

    void swap(CellColumn& other) noexcept
    {
        std::swap(cells_, other.cells_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    qsizetype size() const { return size_; }
    qint64& operator[](qsizetype row) { return cells_[row]; }
    qint64 operator[](qsizetype row) const { return cells_[row]; }
    const qint64* begin() const { return cells_; }
    const qint64* end() const { return cells_ + size_; }

    void reserve(qsizetype cells)
    {
        if (cells > capacity_)
            resizeBlock(cells);
    }
    void push_back(qint64 cell)
    {
        if (size_ == capacity_)
            resizeBlock(capacity_ < 16 ? 16 : capacity_ * 2);
        cells_[size_++] = cell;
    }

private:
    void resizeBlock(qsizetype cells)
    {
        if (cells == capacity_)
            return;
        void* moved = std::realloc(cells_, sizeof(qint64) * (cells > 0 ? cells : 1));
        if (!moved)
            throw std::bad_alloc();
        cells_ = static_cast<qint64*>(moved);
        capacity_ = cells;
    }

    qint64* cells_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};
