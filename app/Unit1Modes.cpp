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

void TForm1::TabSet1Click(TObject*)
{
    Application->RunHandler([this] {
        if (!Player->fileName().empty())
            Player->Stop();
    });
    playing->setCaption("");
    BitBtn3->setEnabled(false);
    LeaveVanishedFolder();
    switch (TabSet1->tabIndex()) {
    case 0: EnterMp3PlayMode(); break;
    case 1: EnterMultiMediaPlayMode(); break;
    case 2: EnterEncodeMode(); break;
    }
}

void TForm1::EnterMp3PlayMode()
{
    Timer1->setEnabled(false);
    ListBox1->items().Clear();
    SetFileFilter(Mp3FileFilter);
    OpenDialog1->setFilter(Mp3ListFilter);
    SaveDialog1->setFilter(Mp3ListFilter);
    playing->setCaption("Winplay location:");
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    Application->RunHandler([&] { WriteLastFolderOfMode(Reg, Edit2->text()); });
    ReadToolFolder(Reg, "location");
    const std::string last = ReadOrReport(Reg, "last");
    MoveBrowserToLastFolder(last);
    Reg.CloseKey();
    play->Show();
    encode->Hide();
    play->setEnabled(false);
    encode->setEnabled(false);
    playmid->Hide();
    playmid->setEnabled(false);
    BitBtn1->setEnabled(false);
    Edit2->setText("0");
    Edit1->Show();
}

void TForm1::EnterMultiMediaPlayMode()
{
    Timer1->setEnabled(true);
    ListBox1->items().Clear();
    SetFileFilter(MultiMediaFileFilter);
    OpenDialog1->setFilter(MultiMediaListFilter);
    SaveDialog1->setFilter(MultiMediaListFilter);
    playing->setCaption("");
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    Application->RunHandler([&] { WriteLastFolderOfMode(Reg, Edit2->text()); });
    const std::string lastmid = ReadOrReport(Reg, "lastmid");
    MoveBrowserToLastFolder(lastmid);
    Reg.CloseKey();
    playmid->Show();
    playmid->setEnabled(false);
    play->Hide();
    encode->Hide();
    play->setEnabled(false);
    encode->setEnabled(false);
    BitBtn1->setEnabled(false);
    Edit2->setText("1");
    Edit1->Hide();
    Player->setFileName("");
    ToolLocated = false;
}

void TForm1::EnterEncodeMode()
{
    Timer1->setEnabled(false);
    ListBox1->items().Clear();
    SetFileFilter(EncodeFileFilter);
    OpenDialog1->setFilter(EncodeListFilter);
    SaveDialog1->setFilter(EncodeListFilter);
    playing->setCaption("L3enc location:");
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    Application->RunHandler([&] { WriteLastFolderOfMode(Reg, Edit2->text()); });
    ReadToolFolder(Reg, "locenc");
    const std::string lastenc = ReadOrReport(Reg, "lastenc");
    MoveBrowserToLastFolder(lastenc);
    Reg.CloseKey();
    play->Hide();
    play->setEnabled(false);
    encode->Show();
    encode->setEnabled(false);
    playmid->Hide();
    playmid->setEnabled(false);
    BitBtn1->setEnabled(false);
    Edit2->setText("2");
    Edit1->Show();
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
