// Column-major matrices and vectors with 1-based element access.
//
// Mat<T> and Vec<T> own their storage; MatRef<T> and VecRef<T> are cheap views
// (pointer, declared row capacity, size) that routines take by value. Element
// (i, j) of a matrix with leading dimension ld lies at (j - 1) * ld + (i - 1),
// as the routines expect. Every access checks its bounds with assert.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "core/alloc_status.h"
#include "core/allocation_faults.h"
#include "core/zeroed_storage.h"

namespace quor {

template <class T>
class VecRef {
public:
    VecRef() = default;
    VecRef(T* data, int size) : data_(data), size_(size) {}

    T& operator()(int i) const {
        assert(i >= 1 && i <= size_);
        return data_[i - 1];
    }
    int size() const { return size_; }
    T* data() const { return data_; }
    bool empty() const { return size_ == 0; }
    // Entries first .. first + count - 1 as a view of their own.
    VecRef sub(int first, int count) const {
        assert(first >= 1 && count >= 0 && first - 1 + count <= size_);
        return VecRef(data_ + (first - 1), count);
    }
    operator VecRef<const T>() const { return VecRef<const T>(data_, size_); }

private:
    T* data_ = nullptr;
    int size_ = 0;
};

template <class T>
class MatRef {
public:
    MatRef() = default;
    // ld: declared row capacity (leading dimension); ncd: declared column capacity.
    MatRef(T* data, int ld, int ncd) : data_(data), ld_(ld), ncd_(ncd) {}

    T& operator()(int i, int j) const {
        assert(i >= 1 && i <= ld_);
        assert(j >= 1 && j <= ncd_);
        return data_[static_cast<std::ptrdiff_t>(j - 1) * ld_ + (i - 1)];
    }
    int ld() const { return ld_; }
    int ncd() const { return ncd_; }
    T* data() const { return data_; }
    // Column j as a vector of ld entries.
    VecRef<T> col(int j) const {
        assert(j >= 1 && j <= ncd_);
        return VecRef<T>(data_ + static_cast<std::ptrdiff_t>(j - 1) * ld_, ld_);
    }
    // Columns first .. ncd as a matrix of their own (same leading dimension).
    MatRef cols_from(int first) const {
        assert(first >= 1 && first <= ncd_ + 1);
        return MatRef(data_ + static_cast<std::ptrdiff_t>(first - 1) * ld_, ld_, ncd_ - first + 1);
    }
    // The whole block as one vector of ld * ncd entries, column after column.
    VecRef<T> flat() const { return VecRef<T>(data_, ld_ * ncd_); }
    operator MatRef<const T>() const { return MatRef<const T>(data_, ld_, ncd_); }

private:
    T* data_ = nullptr;
    int ld_ = 0;
    int ncd_ = 0;
};

namespace detail {

// Elements that all-zero bytes make a valid value of (numbers and flags) are
// kept in storage that comes zeroed (core/zeroed_storage.h); others are
// constructed.
template <class T>
inline constexpr bool zero_bytes_fit = std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>;

// Releases a block the way allocate_block obtained it.
template <class T>
struct BlockRelease {
    std::size_t bytes = 0;
    const PageSource* pages = nullptr;  // the source of a mapped block
    void operator()(T* p) const {
        if constexpr (zero_bytes_fit<T>)
            free_zeroed_block(p, bytes, pages);
        else
            delete[] p;
    }
};

template <class T>
using Block = std::unique_ptr<T[], BlockRelease<T>>;

// Allocates n value-initialised elements; returns the allocation status.
template <class T>
int allocate_block(Block<T>& out, std::size_t n) {
    if (out) return ALLOC_ALREADY_ALLOCATED;
    if (n == 0) n = 1;
    if (n > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) return ALLOC_BAD_DIMENSIONS;
    if constexpr (zero_bytes_fit<T>) {
        const PageSource* pages = nullptr;
        void* p = zeroed_block(n * sizeof(T), pages);
        if (!p) return ALLOC_OUT_OF_MEMORY;
        out = Block<T>(static_cast<T*>(p), BlockRelease<T>{n * sizeof(T), pages});
    } else {
        T* p = new (std::nothrow) T[n]();
        if (!p) return ALLOC_OUT_OF_MEMORY;
        out = Block<T>(p, BlockRelease<T>{});
    }
    return ALLOC_OK;
}

// Every element of a block zero (false) again.
template <class T>
void zero_elements(const Block<T>& b, std::size_t n) {
    if (!b) return;
    if constexpr (zero_bytes_fit<T>)
        zero_block(b.get(), b.get_deleter().bytes, b.get_deleter().pages);
    else
        for (std::size_t k = 0; k < n; ++k) b[k] = T();
}
}  // namespace detail

// Owning column-major matrix. Storage is obtained with allocate() (which reports
// a status instead of throwing) or with the sizing constructor.
template <class T>
class Mat {
public:
    Mat() = default;
    // Work storage: a failed allocation throws std::bad_alloc, which the
    // command loop reports and which drops the line.
    Mat(int ld, int ncd) {
        if (allocate(ld, ncd) == ALLOC_OUT_OF_MEMORY) throw std::bad_alloc();
    }
    Mat(const Mat&) = delete;
    Mat& operator=(const Mat&) = delete;
    Mat(Mat&&) noexcept = default;
    Mat& operator=(Mat&&) noexcept = default;

    // Allocates ld x ncd elements, all zero, in storage that comes zeroed
    // (see core/zeroed_storage.h). Status: ALLOC_OK,
    // ALLOC_OUT_OF_MEMORY, or ALLOC_ALREADY_ALLOCATED when the matrix already
    // holds storage.
    int allocate(int ld, int ncd) {
        if (ld < 0 || ncd < 0) return ALLOC_BAD_DIMENSIONS;
        const std::size_t n = static_cast<std::size_t>(ld) * static_cast<std::size_t>(ncd);
        if (!data_ && detail::allocation_refused(this, n * sizeof(T))) return ALLOC_OUT_OF_MEMORY;
        int st = detail::allocate_block(data_, n);
        if (st == ALLOC_OK) {
            ld_ = ld;
            ncd_ = ncd;
        }
        return st;
    }
    // Releases the storage. Status ALLOC_NOT_ALLOCATED when there was none.
    int release() {
        if (!data_) return ALLOC_NOT_ALLOCATED;
        data_.reset();
        ld_ = ncd_ = 0;
        return ALLOC_OK;
    }
    bool allocated() const { return static_cast<bool>(data_); }

    T& operator()(int i, int j) const { return ref()(i, j); }
    int ld() const { return ld_; }
    int ncd() const { return ncd_; }
    T* data() const { return data_.get(); }
    MatRef<T> ref() const { return MatRef<T>(data_.get(), ld_, ncd_); }
    operator MatRef<T>() const { return ref(); }
    operator MatRef<const T>() const { return MatRef<const T>(data_.get(), ld_, ncd_); }
    VecRef<T> col(int j) const { return ref().col(j); }
    void fill(const T& v) {
        std::size_t n = static_cast<std::size_t>(ld_) * static_cast<std::size_t>(ncd_);
        for (std::size_t k = 0; k < n; ++k) data_[k] = v;
    }
    // Every element zero (false) again, as after allocate(); a large matrix
    // gives its pages back and takes no memory until written again.
    void zero() { detail::zero_elements(data_, static_cast<std::size_t>(ld_) * static_cast<std::size_t>(ncd_)); }

private:
    detail::Block<T> data_;
    int ld_ = 0;
    int ncd_ = 0;
};

// Owning vector with 1-based access (also for bool, unlike std::vector<bool>).
template <class T>
class Vec {
public:
    Vec() = default;
    // Work storage: a failed allocation throws std::bad_alloc (see Mat).
    explicit Vec(int n) {
        if (allocate(n) == ALLOC_OUT_OF_MEMORY) throw std::bad_alloc();
    }
    Vec(int n, const T& v) {
        const int st = allocate(n);
        if (st == ALLOC_OUT_OF_MEMORY) throw std::bad_alloc();
        if (st == ALLOC_OK) fill(v);
    }
    Vec(const Vec&) = delete;
    Vec& operator=(const Vec&) = delete;
    Vec(Vec&&) noexcept = default;
    Vec& operator=(Vec&&) noexcept = default;

    int allocate(int n) {
        if (n < 0) return ALLOC_BAD_DIMENSIONS;
        if (!data_ && detail::allocation_refused(this, static_cast<std::size_t>(n) * sizeof(T)))
            return ALLOC_OUT_OF_MEMORY;
        int st = detail::allocate_block(data_, static_cast<std::size_t>(n));
        if (st == ALLOC_OK) size_ = n;
        return st;
    }
    int release() {
        if (!data_) return ALLOC_NOT_ALLOCATED;
        data_.reset();
        size_ = 0;
        return ALLOC_OK;
    }
    bool allocated() const { return static_cast<bool>(data_); }

    T& operator()(int i) const { return ref()(i); }
    int size() const { return size_; }
    T* data() const { return data_.get(); }
    VecRef<T> ref() const { return VecRef<T>(data_.get(), size_); }
    operator VecRef<T>() const { return ref(); }
    operator VecRef<const T>() const { return VecRef<const T>(data_.get(), size_); }
    void fill(const T& v) {
        for (int k = 0; k < size_; ++k) data_[k] = v;
    }

private:
    detail::Block<T> data_;
    int size_ = 0;
};

// A view of a std::vector (not of std::vector<bool>).
template <class T>
VecRef<T> vec_ref(std::vector<T>& v) {
    return VecRef<T>(v.data(), static_cast<int>(v.size()));
}

}  // namespace quor
