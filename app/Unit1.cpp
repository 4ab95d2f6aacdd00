// The main window's own handlers: creation, closing and the menu commands that belong to no mode.

#include "app/Unit1.h"

#include "app/SettingDefaults.h"
#include "app/Settings.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Application.h"

TForm1* Form1 = nullptr;

void TForm1::FormCreate(TObject*)
{
    ToolLocated = false;
    // A hive that cannot be read is never written; say so once, by its path, rather than at
    // every write that fails on it.
    Application->RunHandler(TRegistry::CheckHive);
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    Edit1->setText(ReadSetting(Reg, "location"));
    const std::string last = Reg.ReadString("last");
    Reg.CloseKey();
    MoveBrowserToLastFolder(last);
    if (!Edit1->text().empty())
        ToolLocated = true;
    OpenDialog1->setFilter(Mp3ListFilter);
    SaveDialog1->setFilter(Mp3ListFilter);
}

// Closing always ends the program: a failed write of the last folder, or a failed stop, is
// reported and closing goes on.
void TForm1::FormClose(TObject*, TCloseAction&)
{
    Application->RunHandler([this] {
        TRegistry Reg;
        Reg.OpenKey(SettingsKey, true);
        WriteLastFolderOfMode(Reg, Edit2->text());
        Reg.CloseKey();
    });
    Application->RunHandler([this] {
        if (!Player->fileName().empty())
            Player->Stop();
    });
    Application->Terminate();
}

// Stores the folder browser's folder as the last folder of the mode with the given index.
void TForm1::WriteLastFolderOfMode(TRegistry& Reg, const std::string& mode)
{
    if (mode == "0")
        Reg.WriteString("last", DirectoryListBox1->directory());
    else if (mode == "2")
        Reg.WriteString("lastenc", DirectoryListBox1->directory());
    else if (mode == "1")
        Reg.WriteString("lastmid", DirectoryListBox1->directory());
}

void TForm1::Exit1Click(TObject* Sender)
{
    TCloseAction Action = TCloseAction::caFree;
    FormClose(Sender, Action);
}

void TForm1::Options1Click(TObject*) { Form3->Show(); }

void TForm1::About1Click(TObject*) { AboutBox->Show(); }

void TForm1::Winplay32Click(TObject*)
{
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    loc->setCaption(ReadSetting(Reg, "location"));
    Reg.CloseKey();
}

void TForm1::L3enc1Click(TObject*)
{
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    l3loc->setCaption(ReadSetting(Reg, "locenc"));
    Reg.CloseKey();
}
