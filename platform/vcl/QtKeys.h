#pragma once
// Runs a control's OnKeyDown for a Qt key press; for the controls' own code only.

#include "platform/vcl/KeyEvent.h"

class QKeyEvent;

// Whether the handler dealt with the key (set it to 0). A key the handlers are not told of, and
// one pressed with no handler set, are left alone.
bool FireKeyDown(TObject* Sender, const TKeyEvent& handler, const QKeyEvent& event);
