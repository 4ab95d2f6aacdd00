// Saving the list to a list file and loading one, with the extension of the current mode.

#include "app/Counted.h"
#include "app/Unit1.h"
#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/ListFile.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/Application.h"

namespace {

const char* const ListExtensions[] = {".m3u", ".m3m", ".m3e"};

// Whether Save must add an extension: only the file's own name counts, since a dot in a folder's
// name makes no extension.
bool NameHasNoDot(const std::string& path) { return ExtensionOf(path).empty(); }

const char* const OtherPlaylistsEntry = "Playlists (*.m3u8;*.pls)|*.m3u8;*.pls|";

// The playlists other programs write are offered beside the mode's own lists, before the last
// entry (all files), while the dialog is open: its filter stays the mode's.
bool ChooseListToLoad(TOpenDialog& dialog)
{
    const std::string modeFilter = dialog.filter();
    const size_t lastEntry = modeFilter.rfind('|', modeFilter.rfind('|') - 1) + 1;
    dialog.setFilter(modeFilter.substr(0, lastEntry) + OtherPlaylistsEntry + modeFilter.substr(lastEntry));
    const bool chosen = dialog.Execute();
    dialog.setFilter(modeFilter);
    return chosen;
}

// Which items name a file that exists here; an empty one, or a URL, names none. A list made on
// another machine names folders that are not here, each for entries that follow one another: a
// folder found missing answers for the entries after it without a look at each.
class ExistingFiles {
public:
    bool Named(const std::string& item)
    {
        if (!item.starts_with('/'))
            return false;
        const std::string_view folder(item.data(), item.rfind('/') + 1); // with its "/"
        if (folder == missingFolder_)
            return false;
        if (FileExists(item))
            return true;
        if (!DirectoryExists(std::string(folder)))
            missingFolder_ = folder;
        return false;
    }

private:
    std::string missingFolder_;
};

std::string NoFileText(size_t missing, size_t entries)
{
    return Counted(missing) + " of " + Counted(entries) + (entries == 1 ? " entry" : " entries") +
           (missing == 1 ? " names" : " name") + " no file that exists.";
}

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
    if (!SaveDialog1->ConfirmReplace(FileName))
        return;
    TextFileWriter F(FileName);
    for (int i = 0; i < ListBox1->items().count(); ++i)
        F.WriteLine(ListBox1->items()[i]);
    F.Close();
    LastListFolder = FolderOf(FileName);
}

void TForm1::LoadList1Click(TObject*)
{
    OpenInListFolder(OpenDialog1);
    if (!ChooseListToLoad(*OpenDialog1))
        return;
    LoadListFile(OpenDialog1->fileName());
    LastListFolder = FolderOf(OpenDialog1->fileName());
}

// Appends the list file's items, as Load List does with the file chosen, and also with a list
// file handed to the window from outside.
void TForm1::LoadListFile(const std::string& FileName)
{
    ListFileReader F(FileName);
    ExistingFiles Files;
    size_t Entries = 0, NoFile = 0;
    while (!F.Eof()) {
        const std::string Item = F.ReadItem();
        ++Entries;
        NoFile += !Files.Named(Item);
        ListBox1->items().Add(Item);
    }
    F.Close();
    if (ListBox1->items().count() > 0) {
        TBitBtn* const ActionButtons[] = {play, playmid, encode};
        ActionButtons[TabSet1->tabIndex()]->setEnabled(true);
    }
    // An entry that names no file is kept, as written, but the user hears of it.
    if (NoFile > 0)
        Application->ShowMessage(NoFileText(NoFile, Entries));
}
