// Switching between the three modes: MP3 play, multimedia play and encode.
//
// A mode switch always completes: a step that fails is reported and the switch goes on with its
// other steps, so the tab row, Edit2 and the controls always agree on the mode entered.

#include "app/SettingDefaults.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/FolderPath.h"
#include "platform/rtl/InOutError.h"
#include "platform/vcl/Application.h"

namespace {

std::string ReadOrReport(TRegistry& Reg, const char* name)
{
    std::string text;
    Application->RunHandler([&] { text = ReadSetting(Reg, name); });
    return text;
}

} // namespace

// What each mode shows: its action button, its tool folder line and its file kinds, and the
// values it keeps in the settings.
struct TModeView {
    const char* index; // Edit2's text in the mode
    bool timer;        // the multimedia sequence's tick
    const char* fileFilter;
    const char* listFilter; // both list-file dialogs'
    const char* caption;    // over Edit1
    // The values of the mode's tool folder (none in multimedia play) and of its last folder.
    const char* toolFolder;
    const char* lastFolder;
    TBitBtn* TForm1::*actionButton;
};

namespace {

const TModeView Modes[] = {
    {"0", false, Mp3FileFilter, Mp3ListFilter, "Winplay location:", "location", "last", &TForm1::play},
    {"1", true, MultiMediaFileFilter, MultiMediaListFilter, "", nullptr, "lastmid", &TForm1::playmid},
    {"2", false, EncodeFileFilter, EncodeListFilter, "L3enc location:", "locenc", "lastenc", &TForm1::encode},
};

} // namespace

void TForm1::TabSet1Click(TObject*)
{
    Application->RunHandler([this] {
        if (!Player->fileName().empty())
            Player->Stop();
    });
    playing->setCaption("");
    BitBtn3->setEnabled(false);
    LeaveVanishedFolder();
    const int index = TabSet1->tabIndex();
    if (index >= 0 && index < int(std::size(Modes)))
        EnterMode(Modes[index]);
}

void TForm1::EnterMode(const TModeView& Mode)
{
    Timer1->setEnabled(Mode.timer);
    ListBox1->items().Clear();
    SetFileFilter(Mode.fileFilter);
    OpenDialog1->setFilter(Mode.listFilter);
    SaveDialog1->setFilter(Mode.listFilter);
    playing->setCaption(Mode.caption);
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    Application->RunHandler([&] { WriteLastFolderOfMode(Reg, Edit2->text()); });
    if (Mode.toolFolder)
        ReadToolFolder(Reg, Mode.toolFolder);
    const std::string last = ReadOrReport(Reg, Mode.lastFolder);
    MoveBrowserToLastFolder(last);
    Reg.CloseKey();
    // Only the mode's own action button shows; every one waits for the list to be filled again.
    for (TBitBtn* TForm1::*button : {&TForm1::play, &TForm1::playmid, &TForm1::encode}) {
        if (button == Mode.actionButton)
            (this->*button)->Show();
        else
            (this->*button)->Hide();
        (this->*button)->setEnabled(false);
    }
    BitBtn1->setEnabled(false);
    Edit2->setText(Mode.index);
    if (Mode.toolFolder) {
        Edit1->Show();
        return;
    }
    // Multimedia play has no tool: its line shows what plays, and the player starts afresh.
    Edit1->Hide();
    Player->setFileName("");
    ToolLocated = false;
}

// The tool folder of the mode entered into Edit1; it counts as known only when there is one.
void TForm1::ReadToolFolder(TRegistry& Reg, const char* value)
{
    ToolLocated = false;
    Edit1->setText(ReadOrReport(Reg, value));
    if (!Edit1->text().empty())
        ToolLocated = true;
}

// Options OK reaches the main window: the tool folder line is as a switch into the current mode
// leaves it, and the mode's button is usable again while the list holds items. Multimedia play
// mode has no tool folder, and its caption line shows what plays: it is left alone.
void TForm1::ToolFoldersStored()
{
    if (Edit2->text() == "1")
        return;
    const bool encodeMode = Edit2->text() == "2";
    playing->setCaption(encodeMode ? "L3enc location:" : "Winplay location:");
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    ReadToolFolder(Reg, encodeMode ? "locenc" : "location");
    Reg.CloseKey();
    (encodeMode ? encode : play)->setEnabled(ListBox1->items().count() > 0);
}

// A browsed folder that has gone cannot be listed with the new mask: it is reported once, and the
// browser goes up to the nearest folder still there, so that every step of the switch can run.
void TForm1::LeaveVanishedFolder()
{
    std::string folder = DirectoryListBox1->directory();
    if (DirectoryExists(folder))
        return;
    Application->ShowException(EInOutError(2));
    while (!DirectoryExists(folder))
        folder = FolderOf(folder);
    Application->RunHandler([&] { DirectoryListBox1->setDirectory(folder); });
}

// A folder that can no longer be listed still takes the new mask and lists nothing; the error is
// reported and the switch goes on.
void TForm1::SetFileFilter(const std::string& filter)
{
    Application->RunHandler([&] { FilterComboBox1->setFilter(filter); });
}

// A last folder that is missing or was deleted since leaves the browser where it is; one that
// cannot be entered is reported.
void TForm1::MoveBrowserToLastFolder(const std::string& folder)
{
    if (!folder.empty() && DirectoryExists(folder))
        Application->RunHandler([&] { DirectoryListBox1->setDirectory(folder); });
}
