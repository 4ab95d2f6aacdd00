/*
 * Looks at the window twice: an expired one queues nothing, and lock() keeps a live one through
 * its handler.
 */
#include "platform/mci/Notification.h"

#include "platform/vcl/Application.h"

void PostNotification(const TMciCallback& window, TMPNotifyValues kind)
{
    if (window.expired())
        return;
    Application->PostMessage([window, kind] {
        if (const auto receiver = window.lock())
            receiver->OnNotification(kind);
    });
}
