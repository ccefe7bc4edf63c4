#pragma once
// LSmallArray: an array of plain values whose first few stand in the array object itself, for the
// short lists that every value change walks: the receivers of a value handler and of its registry
// node (one each). In room of their own they would cost a cache line more for each of a record's
// values, in every pass of a transaction over them.
//
// Elements are trivially copyable and are moved by copying. The array never moves (it points into
// itself); the room it takes from the heap is kept until it goes. Growing reports a failure
// instead of throwing, and leaves the elements as they were.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

template <class T, size_t LocalCount> class LSmallArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
    static_assert(LocalCount > 0 && LocalCount <= UINT32_MAX);

  public:
    LSmallArray() noexcept = default;
    LSmallArray(const LSmallArray&) = delete;
    LSmallArray& operator=(const LSmallArray&) = delete;
    ~LSmallArray()
    {
        if (data_ != local_)
            delete[] data_;
    }

    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    T& operator[](size_t index) noexcept { return data_[index]; }
    const T& operator[](size_t index) const noexcept { return data_[index]; }
    T& front() noexcept { return data_[0]; }
    const T& front() const noexcept { return data_[0]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }

    // Inserts the value before the element at the index (the end: appends). False, with nothing
    // changed, when the array cannot grow. The value may be one of the array's own elements.
    bool Insert(size_t index, const T& value) noexcept
    {
        // Copied first: shifting the elements, or growing, would change or free an element given.
        const T copy = value;
        if (size_ == capacity_ && !Grow())
            return false;
        std::copy_backward(data_ + index, data_ + size_, data_ + size_ + 1);
        data_[index] = copy;
        ++size_;
        return true;
    }
    bool PushBack(const T& value) noexcept { return Insert(size_, value); }
    void Erase(size_t index) noexcept
    {
        std::copy(data_ + index + 1, data_ + size_, data_ + index);
        --size_;
    }

  private:
    // Twice the room, on the heap.
    bool Grow() noexcept
    {
        if (capacity_ > UINT32_MAX / 2)
            return false;
        const uint32_t capacity = 2 * capacity_;
        T* larger = new (std::nothrow) T[capacity];
        if (!larger)
            return false;
        std::copy(data_, data_ + size_, larger);
        if (data_ != local_)
            delete[] data_;
        data_ = larger;
        capacity_ = capacity;
        return true;
    }

    T* data_ = local_;
    uint32_t size_ = 0;
    uint32_t capacity_ = LocalCount;
    T local_[LocalCount]{};
};
