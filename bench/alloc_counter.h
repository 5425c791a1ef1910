// Counts the heap allocations of a benchmark program: include it in exactly one
// source file of the program; allocationCount() is the number of operator new
// calls so far.
#pragma once

#include <cstdlib>
#include <new>

namespace benchalloc {
inline long gAllocations = 0;
inline long allocationCount() { return gAllocations; }
}  // namespace benchalloc

void* operator new(std::size_t n) {
    ++benchalloc::gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
