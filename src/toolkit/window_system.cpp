/*
 * Hands out handles from a counter that rises by four, maps each to its control until released,
 * and looks them up.
 */
#include "toolkit/window_system.h"

namespace kvc {

HWND THandleTable::Allocate(TWinControl* control) {
    HWND handle = next_;
    next_ += 4;
    controls_[handle] = control;
    return handle;
}

void THandleTable::Release(HWND handle) {
    controls_.erase(handle);
}

TWinControl* THandleTable::Find(HWND handle) const {
    auto it = controls_.find(handle);
    return it == controls_.end() ? nullptr : it->second;
}

} // namespace kvc
