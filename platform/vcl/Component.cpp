/*
 * Sends events through the application's RunHandler; an unset event does nothing.
 */
#include "platform/vcl/Component.h"

#include "platform/vcl/Application.h"

void Fire(TObject* Sender, const TNotifyEvent& event)
{
    if (event)
        Application->RunHandler([&] { event(Sender); });
}
