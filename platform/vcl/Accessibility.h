#pragma once
// What a screen reader finds in the windows. The main form is a frame and every other form a
// dialog. An input control is named by the caption of the label that labels it (TLabel's
// FocusControl) while that caption shows text, and otherwise by its plain name: what it holds,
// in a word or two. Drive and filter boxes keep that name; their entry is their value.

#include <string>

class TControl;

// Gives the forms their roles and the combo boxes their names; before the first form.
void InstallAccessibility();

// The control's plain name.
void SetAccessibleName(TControl* control, const std::string& name);

// The caption of the label that labels the control has changed.
void LabelCaptionChanged(TControl* control, const std::string& caption);
