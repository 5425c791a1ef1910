// Argument checks of the numerical kernels, active in Debug and sanitizer builds
// (OSK_BOUNDS_CHECK): an array shorter than the count says, or a result that
// shares storage with an operand it must not share, stops the test at once.
// Release builds check nothing; the caller owns the storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace osk::kern {

[[noreturn]] void extentFailure(const char* routine, const char* arg, std::size_t have, long need);
[[noreturn]] void aliasFailure(const char* routine, const char* a, const char* b);

template <class T>
inline void needExtent(const char* routine, const char* arg, std::span<T> s, long need) {
    if (need > 0 && s.size() < static_cast<std::size_t>(need)) extentFailure(routine, arg, s.size(), need);
}

// True when the first n1 elements of a and the first n2 of b share any storage.
template <class T, class U>
inline bool overlaps(std::span<T> a, long n1, std::span<U> b, long n2) {
    if (n1 <= 0 || n2 <= 0) return false;
    auto a0 = reinterpret_cast<std::uintptr_t>(a.data());
    auto b0 = reinterpret_cast<std::uintptr_t>(b.data());
    auto a1 = a0 + static_cast<std::uintptr_t>(n1) * sizeof(T);
    auto b1 = b0 + static_cast<std::uintptr_t>(n2) * sizeof(U);
    return a0 < b1 && b0 < a1;
}

template <class T, class U>
inline void needDisjoint(const char* routine, const char* an, std::span<T> a, long n1, const char* bn,
                         std::span<U> b, long n2) {
    if (overlaps(a, n1, b, n2)) aliasFailure(routine, an, bn);
}

}  // namespace osk::kern

#ifdef OSK_BOUNDS_CHECK
// The first `need` elements of span S must exist.
#define OSK_KNEED(routine, S, need) ::osk::kern::needExtent(routine, #S, std::span(S), static_cast<long>(need))
// The first n1 elements of A and the first n2 of B must not share storage.
#define OSK_KDISJOINT(routine, A, n1, B, n2) \
    ::osk::kern::needDisjoint(routine, #A, std::span(A), static_cast<long>(n1), #B, std::span(B), static_cast<long>(n2))
#else
#define OSK_KNEED(routine, S, need) ((void)0)
#define OSK_KDISJOINT(routine, A, n1, B, n2) ((void)0)
#endif
