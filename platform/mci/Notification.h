#pragma once
// Notifications: posted through the program's event loop (platform/rtl/MessageLoop.h) to the
// window that a command names. One posted to a window that is gone by the time it is handled is
// dropped.

#include <functional>
#include <memory>

enum class TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

struct TMciWindow {
    std::function<void(TMPNotifyValues)> OnNotification;
};

// The window a command names for its notification; empty for a command that asks for none.
using TMciCallback = std::weak_ptr<TMciWindow>;

void PostNotification(const TMciCallback& window, TMPNotifyValues kind);
