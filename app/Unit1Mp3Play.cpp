// MP3 play mode's PLAY: the whole list goes to the outside player in the hand-off list file.

#include "app/PathArgument.h"
#include "app/Unit1.h"
#include "dialogs/Unit3.h"
#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/Application.h"

namespace {

// Where the hand-off list is written, and the player's parameter that names it.
struct THandOff {
    std::string file;
    std::string parameter;
};

// In the player's folder, joined as typed without adding a "/" (the stored tool folder brings
// its own), and named to the player with a doubled "/". Where the user may not write there, as
// under a system-wide install, the list goes into a folder of the user's alone, so that no
// other user can read it or slip another list in.
THandOff HandOffList(const std::string& ToolFolder)
{
    const std::string InToolFolder = ToolFolder + "list.m3u";
    const std::string Folder = FolderOf(InToolFolder);
    if (!DirectoryExists(Folder) || DirectoryWritable(Folder)) // a missing folder is reported as it is
        return {InToolFolder, ToolFolder + "/list.m3u"};
    const std::string Own = JoinFolder(OwnRuntimeFolder(), "list.m3u");
    return {Own, Own};
}

} // namespace

void TForm1::playClick(TObject*)
{
    AppExec1->setWait(false);
    AppExec1->setChangeDir(false);
    AppExec1->setExePath(Edit1->text());
    if (!ToolLocated) {
        Form3->Show();
    } else if (!HandListToPlayer()) {
        return;
    }
    // An empty tool folder text is never a located tool: the next press shows Options again.
    ToolLocated = !Edit1->text().empty();
    play->setEnabled(false);
    BitBtn3->setEnabled(false);
}

// Every item goes to the player, whatever it reads. The batch leaves the list only once the
// player has started, so a failed start keeps the list and its buttons; the hand-off file is
// written whole or not at all, by the writer of Save List, and it is ours: a link standing in its
// place is replaced, never written through.
bool TForm1::HandListToPlayer()
{
    BatchCount = ListBox1->items().count();
    const THandOff List = HandOffList(Edit1->text());
    TextFileWriter F(List.file, AtomicFile::Link::Replace);
    for (int i = 0; i < BatchCount; ++i)
        F.WriteLine(ListBox1->items()[i]);
    F.Close();
    AppExec1->setExeName(Edit1->text() + "winplay3.exe");
    if (AppExec1->ExeParams().count() > 0)
        AppExec1->ExeParams().Delete(0);
    AppExec1->ExeParams().Add(PathArgument(List.parameter));
    try {
        AppExec1->Execute();
    } catch (const EAppExec& E) {
        Application->ShowMessage(E.Message());
        return false;
    }
    ListBox1->items().Clear(); // the batch is the whole list
    return true;
}
