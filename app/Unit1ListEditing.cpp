// Building the list from the file list: ADD, Delete and the enabling of the buttons.

#include "app/Unit1.h"
#include "platform/rtl/FolderPath.h"

void TForm1::BitBtn1Click(TObject*)
{
    const TStrings& files = FileListBox1->items();
    for (int i = 0; i < files.count(); ++i) {
        if (!FileListBox1->selected(i))
            continue;
        ListBox1->items().Add(JoinFolder(FileListBox1->directory(), files[i]));
        play->setEnabled(true);
        encode->setEnabled(true);
        playmid->setEnabled(true);
        Player->setNotify(true);
    }
}

void TForm1::BitBtn3Click(TObject*)
{
    // Every selected item goes, in one change to the list however long it is.
    if (ListBox1->DeleteSelected() > 0)
        BitBtn3->setEnabled(false);
    if (ListBox1->items().count() == 0) {
        play->setEnabled(false);
        encode->setEnabled(false);
        playmid->setEnabled(false);
    }
}

void TForm1::FileListBox1Click(TObject*) { BitBtn1->setEnabled(true); }

void TForm1::ListBox1Click(TObject*) { BitBtn3->setEnabled(ListBox1->itemIndex() != -1); }

// A double-click opens another folder, whose re-read file list has no selection.
void TForm1::DirectoryListBox1DblClick(TObject*) { BitBtn1->setEnabled(false); }
