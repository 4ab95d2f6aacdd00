// Saving the list to a list file and loading one, with the extension of the current mode.

#include "app/Unit1.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/ListFile.h"
#include "platform/rtl/TextFile.h"

namespace {

const char* const ListExtensions[] = {".m3u", ".m3m", ".m3e"};

// Save extension: only the file's own name counts; a dot in a folder name makes no extension.
bool NameHasNoDot(const std::string& path) { return ExtensionOf(path).empty(); }

} // namespace

// The dialog opens where the user is: in the folder of the last list saved or loaded, else in
// the folder the window browses; the current folder is where the Options browsers left it.
void TForm1::OpenInListFolder(TFileDialog* Dialog)
{
    Dialog->setInitialDir(LastListFolder.empty() ? DirectoryListBox1->directory() : LastListFolder);
    Dialog->setFileName(FileNameOf(Dialog->fileName()));
}

void TForm1::SaveList1Click(TObject*)
{
    OpenInListFolder(SaveDialog1);
    if (!SaveDialog1->Execute())
        return;
    std::string FileName = SaveDialog1->fileName();
    if (NameHasNoDot(FileName))
        FileName += ListExtensions[TabSet1->tabIndex()];
    TextFileWriter F(FileName);
    for (int i = 0; i < ListBox1->items().count(); ++i)
        F.WriteLine(ListBox1->items()[i]);
    F.Close();
    LastListFolder = FolderOf(FileName);
}

void TForm1::LoadList1Click(TObject*)
{
    OpenInListFolder(OpenDialog1);
    if (!OpenDialog1->Execute())
        return;
    ListFileReader F(OpenDialog1->fileName());
    while (!F.Eof())
        ListBox1->items().Add(F.ReadItem());
    F.Close();
    LastListFolder = FolderOf(OpenDialog1->fileName());
    if (ListBox1->items().count() > 0) {
        TBitBtn* const ActionButtons[] = {play, playmid, encode};
        ActionButtons[TabSet1->tabIndex()]->setEnabled(true);
    }
}
