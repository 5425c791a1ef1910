// 1-based, column-major arrays and views.  Indices are checked when
// OSK_BOUNDS_CHECK is defined (Debug and sanitizer builds); an index that comes
// from input must be checked by the caller against its capacity in every build.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <type_traits>

namespace osk {

[[noreturn]] inline void indexFailure(long index, long extent) {
    std::fprintf(stderr, "index %ld outside 1..%ld\n", index, extent);
    std::abort();
}

}  // namespace osk

#ifdef OSK_BOUNDS_CHECK
#define OSK_CHECK_INDEX(i, n)                                                              \
    do {                                                                                   \
        if (static_cast<long>(i) < 1 || static_cast<long>(i) > static_cast<long>(n))       \
            ::osk::indexFailure(static_cast<long>(i), static_cast<long>(n));               \
    } while (0)
#else
#define OSK_CHECK_INDEX(i, n) ((void)0)
#endif

namespace osk {

// A 1-based view of n consecutive elements (a column, a row slice, a whole array).
template <class T>
class FView {
public:
    FView() = default;
    FView(T* data, std::size_t n) : data_(data), n_(n) {}
    FView(std::span<T> s) : data_(s.data()), n_(s.size()) {}  // NOLINT

    T& operator()(std::size_t i) const { OSK_CHECK_INDEX(i, n_); return data_[i - 1]; }
    std::size_t size() const { return n_; }
    T* data() const { return data_; }
    std::span<T> span() const { return {data_, n_}; }
    operator std::span<T>() const { return span(); }  // NOLINT
    // A writable view also passes where a read-only span is expected.
    template <class U>
        requires(std::is_same_v<U, T> && !std::is_const_v<T>)
    operator std::span<const U>() const { return {data_, n_}; }  // NOLINT
    // Elements first..first+count-1 (1-based).
    FView sub(std::size_t first, std::size_t count) const {
        if (count > 0) { OSK_CHECK_INDEX(first, n_); OSK_CHECK_INDEX(first + count - 1, n_); }
        return FView(data_ + first - 1, count);
    }
    T* begin() const { return data_; }
    T* end() const { return data_ + n_; }

private:
    T* data_ = nullptr;
    std::size_t n_ = 0;
};

// A 1-based column-major view of rows x cols elements with a leading dimension.
template <class T>
class FMatView {
public:
    FMatView() = default;
    FMatView(T* data, std::size_t rows, std::size_t cols, std::size_t ld)
        : data_(data), rows_(rows), cols_(cols), ld_(ld) {}
    FMatView(T* data, std::size_t rows, std::size_t cols) : FMatView(data, rows, cols, rows) {}

    T& operator()(std::size_t i, std::size_t j) const {
        OSK_CHECK_INDEX(i, rows_);
        OSK_CHECK_INDEX(j, cols_);
        return data_[(j - 1) * ld_ + (i - 1)];
    }
    FView<T> col(std::size_t j) const { OSK_CHECK_INDEX(j, cols_); return FView<T>(data_ + (j - 1) * ld_, rows_); }
    // The block of nr x nc elements whose first element is (i, j).
    FMatView block(std::size_t i, std::size_t j, std::size_t nr, std::size_t nc) const {
        if (nr > 0 && nc > 0) {
            OSK_CHECK_INDEX(i + nr - 1, rows_);
            OSK_CHECK_INDEX(j + nc - 1, cols_);
        }
        return FMatView(data_ + (j - 1) * ld_ + (i - 1), nr, nc, ld_);
    }
    std::size_t rows() const { return rows_; }
    std::size_t cols() const { return cols_; }
    std::size_t ld() const { return ld_; }
    T* data() const { return data_; }

private:
    T* data_ = nullptr;
    std::size_t rows_ = 0, cols_ = 0, ld_ = 0;
};

// A 1-based array of N elements, value-initialised.
template <class T, std::size_t N>
class FArray {
public:
    T& operator()(std::size_t i) { OSK_CHECK_INDEX(i, N); return data_[i - 1]; }
    const T& operator()(std::size_t i) const { OSK_CHECK_INDEX(i, N); return data_[i - 1]; }
    static constexpr std::size_t size() { return N; }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    std::span<T, N> span() { return std::span<T, N>(data_); }
    std::span<const T, N> span() const { return std::span<const T, N>(data_); }
    FView<T> view() { return FView<T>(data_.data(), N); }
    FView<const T> view() const { return FView<const T>(data_.data(), N); }
    FView<T> sub(std::size_t first, std::size_t count) { return view().sub(first, count); }
    void fill(const T& v) { data_.fill(v); }
    T* begin() { return data_.data(); }
    T* end() { return data_.data() + N; }
    const T* begin() const { return data_.data(); }
    const T* end() const { return data_.data() + N; }

private:
    std::array<T, N> data_{};
};

// A 1-based, column-major R x C matrix, value-initialised.
template <class T, std::size_t R, std::size_t C>
class FMatrix {
public:
    T& operator()(std::size_t i, std::size_t j) {
        OSK_CHECK_INDEX(i, R);
        OSK_CHECK_INDEX(j, C);
        return data_[(j - 1) * R + (i - 1)];
    }
    const T& operator()(std::size_t i, std::size_t j) const {
        OSK_CHECK_INDEX(i, R);
        OSK_CHECK_INDEX(j, C);
        return data_[(j - 1) * R + (i - 1)];
    }
    static constexpr std::size_t rows() { return R; }
    static constexpr std::size_t cols() { return C; }
    FView<T> col(std::size_t j) { OSK_CHECK_INDEX(j, C); return FView<T>(data_.data() + (j - 1) * R, R); }
    FView<const T> col(std::size_t j) const { OSK_CHECK_INDEX(j, C); return FView<const T>(data_.data() + (j - 1) * R, R); }
    FMatView<T> view() { return FMatView<T>(data_.data(), R, C, R); }
    FMatView<const T> view() const { return FMatView<const T>(data_.data(), R, C, R); }
    FMatView<T> block(std::size_t i, std::size_t j, std::size_t nr, std::size_t nc) { return view().block(i, j, nr, nc); }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    std::span<T, R * C> span() { return std::span<T, R * C>(data_); }
    std::span<const T, R * C> span() const { return std::span<const T, R * C>(data_); }
    void fill(const T& v) { data_.fill(v); }

private:
    std::array<T, R * C> data_{};
};

}  // namespace osk
