// What a windowed control asks of the window system, as a Windows control asks
// CreateWindow and GetKeyState: a handle of its own, and the shift keys held.
// The application keeps both; windowed controls see only this.
#pragma once

#include "toolkit/core/event.h"
#include "toolkit/core/messages.h"

#include <map>

namespace kvc {

class TWinControl;

// The handles of windowed controls: non-zero, made on demand, never reused
// while the process lives, and found again by the message queue.
class THandleTable {
public:
    HWND Allocate(TWinControl* control);
    void Release(HWND handle);
    TWinControl* Find(HWND handle) const;

private:
    std::map<HWND, TWinControl*> controls_;
    HWND next_ = 0x10000;
};

// The application's handle table.
THandleTable& WindowHandles();
// The shift keys held by the input being delivered.
TShiftState KeyShiftState();

} // namespace kvc
