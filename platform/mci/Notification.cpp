/*
 * Hands notifications to the event loop with the window held weakly, so a waiting one never keeps
 * it alive.
 */
#include "platform/mci/Notification.h"

#include "platform/rtl/MessageLoop.h"

void PostNotification(const TMciCallback& window, TMPNotifyValues kind)
{
    if (window.expired())
        return;
    PostToMessageLoop([window, kind] {
        if (const auto receiver = window.lock())
            receiver->OnNotification(kind);
    });
}
