// MP3 play mode's PLAY: the whole list goes to the outside player in the hand-off list file.

#include "app/PathArgument.h"
#include "app/Unit1.h"
#include "dialogs/Unit3.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/Application.h"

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

// Whole batches: every item goes, whatever it reads. Nothing dropped on failure: the batch
// leaves the list only once the player has started, so a failed start keeps the list and its
// buttons; the hand-off file is written whole or not at all, by the writer of Save List, and
// it is ours: a link standing in its place is replaced, never written through.
bool TForm1::HandListToPlayer()
{
    BatchCount = ListBox1->items().count();
    // Joined as typed, without adding a "/": the stored tool folder brings its own.
    TextFileWriter F(Edit1->text() + "list.m3u", AtomicFile::Link::Replace);
    for (int i = 0; i < BatchCount; ++i)
        F.WriteLine(ListBox1->items()[i]);
    F.Close();
    AppExec1->setExeName(Edit1->text() + "winplay3.exe");
    if (AppExec1->ExeParams().count() > 0)
        AppExec1->ExeParams().Delete(0);
    // Not JoinFolder: the player's parameter keeps the doubled "/" after the stored folder's own.
    AppExec1->ExeParams().Add(PathArgument(Edit1->text() + "/list.m3u"));
    try {
        AppExec1->Execute();
    } catch (const EAppExec& E) {
        Application->ShowMessage(E.Message());
        return false;
    }
    ListBox1->items().Clear(); // the batch is the whole list
    return true;
}
