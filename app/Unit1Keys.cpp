// The main window's keys: the mode tabs from anywhere in the window, ADD from the file list and
// Delete from the list. Each key does what the click it stands for does.

#include "app/Unit1.h"

// Ctrl+Tab and Ctrl+Page Down go to the next mode, Ctrl+Shift+Tab and Ctrl+Page Up to the
// previous one, as a click on that tab does.
void TForm1::FormKeyDown(TObject*, TKey& Key, TShiftState Shift)
{
    const bool nextTab = Shift == ssCtrl && (Key == VK_TAB || Key == VK_NEXT);
    const bool previousTab = (Shift == (ssCtrl | ssShift) && Key == VK_TAB) || (Shift == ssCtrl && Key == VK_PRIOR);
    if (!nextTab && !previousTab)
        return;
    TabSet1->SelectNext(nextTab);
    Key = 0;
}

void TForm1::FileListBox1KeyDown(TObject*, TKey& Key, TShiftState Shift)
{
    if (Key != VK_RETURN || Shift != ssNone)
        return;
    BitBtn1->Click();
    Key = 0;
}

void TForm1::ListBox1KeyDown(TObject*, TKey& Key, TShiftState Shift)
{
    if (Key != VK_DELETE || Shift != ssNone)
        return;
    BitBtn3->Click();
    Key = 0;
}
