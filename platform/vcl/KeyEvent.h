#pragma once
// Key presses as the windows' handlers see them: the key's code and the modifiers held with it.
// A handler that has dealt with the key sets it to 0, and the key goes no further.

#include "platform/rtl/Classes.h"
#include "platform/vcl/ShiftState.h"

using TKey = unsigned short;

// The keys a handler is told of; the others pass it by. Enter on the keypad is VK_RETURN.
enum : TKey {
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_PRIOR = 0x21, // Page Up
    VK_NEXT = 0x22,  // Page Down
    VK_DELETE = 0x2E,
};

using TKeyEvent = std::function<void(TObject* Sender, TKey& Key, TShiftState Shift)>;
