#pragma once
// The modifier keys held with a click or a key press, as a set.

enum TShiftState : unsigned { ssNone = 0, ssShift = 1, ssCtrl = 2, ssAlt = 4 };

constexpr TShiftState operator|(TShiftState a, TShiftState b) { return TShiftState(unsigned(a) | unsigned(b)); }
