// Shared conventions: single-precision constants, the process stop, and the
// registry of named global blocks that resetRunState() returns to their start.
#pragma once

#include <memory>

namespace osk {

// A numeric constant of the program: a single-precision literal held as a double
// (sp(0.7) is 0.699999988079071).
constexpr double sp(float value) { return static_cast<double>(value); }

// The only exception of the program: ends the process at once with this exit code.
// Caught at the entry alone, which closes every unit and exits.
struct ProgramStop {
    int exitCode;
};

// Registers a reset action run by resetRunState(), in order of registration.
bool registerReset(void (*action)(void*), void* object);

// Returns every registered block to its initial values (its default member initialisers).
void resetRunState();

template <class T>
bool registerBlock(T& block) {
    return registerReset(
        [](void* p) {
            T* b = static_cast<T*>(p);
            std::destroy_at(b);
            std::construct_at(b);
        },
        &block);
}

// A run-time object (such as a lookup index) created at first use and emptied
// through its clear() member by resetRunState().
template <class T>
T& clearedOnReset() {
    static T* instance = [] {
        static T object;
        registerReset([](void* p) { static_cast<T*>(p)->clear(); }, &object);
        return &object;
    }();
    return *instance;
}

}  // namespace osk

// Declares a named global block NAME of struct TYPE and registers its reset.
#define OSK_BLOCK(TYPE, NAME) \
    inline TYPE NAME;         \
    inline const bool NAME##_registered_ = ::osk::registerBlock(NAME)
