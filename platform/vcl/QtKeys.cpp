/*
 * Translates a Qt key press into a key code and modifier set, runs the control's handler with
 * them, and reports whether the handler consumed the key.
 */
#include "platform/vcl/QtKeys.h"

#include "platform/vcl/Application.h"

#include <QKeyEvent>

namespace {

// Shift+Tab reaches Qt as a key of its own, and the keypad's Enter as another.
TKey KeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = ssNone;
    if (modifiers.testFlag(Qt::ShiftModifier))
        shift = shift | ssShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        shift = shift | ssCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        shift = shift | ssAlt;
    return shift;
}

} // namespace

bool FireKeyDown(TObject* Sender, const TKeyEvent& handler, const QKeyEvent& event)
{
    TKey key = KeyCode(event.key());
    // An unmapped key must leave here: after the call a code of 0 means handled, so letting 0
    // through would report a key nobody dealt with.
    if (!handler || key == 0)
        return false;
    Application->RunHandler([&] { handler(Sender, key, ShiftOf(event.modifiers())); });
    return key == 0;
}
