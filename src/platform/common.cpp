/*
 * Keeps a list of reset actions, which blocks join as they are registered, and runs it in order to
 * restore the run state.
 */
#include "platform/common.h"

#include <utility>
#include <vector>

namespace osk {
namespace {
std::vector<std::pair<void (*)(void*), void*>>& resets() {
    // Built at the first call, because blocks register during static initialisation, when a plain
    // global list might not exist yet.
    static std::vector<std::pair<void (*)(void*), void*>> list;
    return list;
}
}  // namespace

bool registerReset(void (*action)(void*), void* object) {
    resets().emplace_back(action, object);
    return true;
}

void resetRunState() {
    for (auto& [action, object] : resets()) action(object);
}

}  // namespace osk
