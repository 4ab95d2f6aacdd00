// Files handed to the window from outside: named on the program's command line, or dropped on
// the list or the file list. A file of the mode's kinds joins the list as ADD adds it, a folder
// brings its files of those kinds, a list file loads as Load List loads it, and one message
// names everything that was not taken and why.

#include "app/Counted.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "platform/rtl/FileExists.h"
#include "platform/rtl/FileMask.h"
#include "platform/rtl/FolderContents.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/InOutError.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FilterText.h"
#include "platform/vcl/LetterCase.h"

#include <algorithm>

namespace {

const char* const ModeFileFilters[] = {Mp3FileFilter, MultiMediaFileFilter, EncodeFileFilter};

// The list files Load List reads, each with the mode it is made for.
struct ListFileKind {
    const char* extension;
    int mode;
};
const ListFileKind ListFileKinds[] = {{".m3u", 0}, {".m3u8", 0}, {".pls", 0}, {".m3m", 1}, {".m3e", 2}};

// The kinds of file a mode takes: the patterns of its filter box but the last, which takes all.
std::string ModeKinds(int mode)
{
    std::vector<TFilterEntry> entries = ParseFilter(ModeFileFilters[mode]);
    entries.pop_back();
    std::string kinds;
    for (const TFilterEntry& entry : entries)
        kinds += (kinds.empty() ? "" : ";") + entry.pattern;
    return kinds;
}

const ListFileKind* ListFileKindOf(const std::string& path)
{
    const std::string extension = ExtensionOf(path);
    const auto kind = std::find_if(std::begin(ListFileKinds), std::end(ListFileKinds),
                                   [&](const ListFileKind& k) { return SameTextIgnoringCase(extension, k.extension); });
    return kind == std::end(ListFileKinds) ? nullptr : kind;
}

// The mode of the first path whose kind a mode takes, by its name: a list file's own, else the
// first mode that takes the file (so a WAVE file plays rather than encodes). MP3 play mode when
// no path names a kind.
int ModeOfFirstFile(const std::vector<std::string>& Paths)
{
    for (const std::string& path : Paths) {
        if (const ListFileKind* list = ListFileKindOf(path))
            return list->mode;
        for (int mode = 0; mode < 3; ++mode) {
            if (FileMask(ModeKinds(mode)).Matches(FileNameOf(path).c_str()))
                return mode;
        }
    }
    return 0;
}

// A failure's text on one line of the message.
std::string OnOneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

// The command line's files: the window enters the mode of the first, as a click on its tab
// does, and takes them all in that mode.
void TForm1::OpenFiles(const std::vector<std::string>& Paths)
{
    if (Paths.empty())
        return;
    const int Mode = ModeOfFirstFile(Paths);
    if (Mode != TabSet1->tabIndex()) {
        TabSet1->setTabIndex(Mode);
        TabSet1Click(TabSet1);
    }
    TakeFiles(Paths);
}

void TForm1::ListBox1DropFiles(TObject*, const std::vector<std::string>& Files) { TakeFiles(Files); }

void TForm1::TakeFiles(const std::vector<std::string>& Paths)
{
    const std::string Kinds = ModeKinds(TabSet1->tabIndex());
    std::vector<std::string> NotAdded;
    for (const std::string& Path : Paths) {
        const std::string Reason = TakeFile(Path, Kinds);
        if (!Reason.empty())
            NotAdded.push_back(Path + ": " + Reason);
    }
    if (!NotAdded.empty())
        Application->ShowMessage(TListedMessage{
            "Not added:", "Not added: " + Counted(NotAdded.size()) + " of " + Counted(Paths.size()) + " files.",
            NotAdded});
}

// Takes one path in the mode whose kinds are given; says why when it takes nothing.
std::string TForm1::TakeFile(const std::string& Path, const std::string& Kinds)
{
    // A dropped URL that names no file here comes as written.
    if (!Path.starts_with('/'))
        return "not a file on this computer";
    try {
        if (ListFileKindOf(Path) && FileExists(Path)) {
            LoadListFile(Path);
            return "";
        }
        if (DirectoryExists(Path))
            return AddFolderFiles(Path, Kinds) > 0 ? "" : "the folder holds no file of the kinds " + Kinds;
        if (!FileExists(Path))
            return "not found";
        if (!FileMask(Kinds).Matches(FileNameOf(Path).c_str()))
            return "not a file of the kinds " + Kinds;
        AddFile(Path);
        return "";
    } catch (const EInOutError& E) {
        return OnOneLine(E.Message());
    }
}

// The folder's files of the kinds, in the file list's order (by name, without regard to letter
// case); its subfolders are not entered. Gives how many were added.
int TForm1::AddFolderFiles(const std::string& Folder, const std::string& Kinds)
{
    std::vector<std::string> Files = ReadFolder(Folder).files;
    SortIgnoringCase(Files);
    const FileMask Mask(Kinds);
    int Added = 0;
    for (const std::string& File : Files) {
        if (!Mask.Matches(File.c_str()))
            continue;
        AddFile(JoinFolder(Folder, File));
        ++Added;
    }
    return Added;
}

// As ADD adds a file, with the same enabling of the buttons.
void TForm1::AddFile(const std::string& Path)
{
    ListBox1->items().Add(Path);
    play->setEnabled(true);
    encode->setEnabled(true);
    playmid->setEnabled(true);
    Player->setNotify(true);
}
