#pragma once
// The class library's root (platform/rtl/Classes.h) and how the controls fire their events.

#include "platform/rtl/Classes.h"

// Runs an event handler as the message loop would: what it lets escape goes to the error box.
void Fire(TObject* Sender, const TNotifyEvent& event);
