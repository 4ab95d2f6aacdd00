#pragma once
// The modifier keys held with a click, as a set.

enum TShiftState : unsigned { ssNone = 0, ssShift = 1, ssCtrl = 2 };

constexpr TShiftState operator|(TShiftState a, TShiftState b) { return TShiftState(unsigned(a) | unsigned(b)); }
