/*
 * Lets the user edit the encoder flags and three folders, and keeps them in the registry under
 * SettingsKey. The constructor creates the controls first and then hooks up FormCreate, which
 * loads the stored values into them. OK writes all four values back, tells the main form and
 * returns to it; CANCEL closes without writing. The controls themselves hold the values in
 * between, so there is no separate copy to keep in step.
 */
#include "dialogs/Unit3.h"

#include "app/SettingDefaults.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/FolderPath.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"

TForm3* Form3 = nullptr;

namespace {

const TFont SmallFont{"Small Fonts", 9, fsRegular, clBlack};
const TFont BrowserFont{"Times New Roman", 13, fsRegular, clBlack};

// Makes a small-print heading of fixed size; auto-sizing is off before the text is set, so the
// given width and height hold.
TLabel* Caption(TWinControl* parent, const std::string& text, int left, int top, int width, int height)
{
    auto* label = new TLabel(parent);
    label->setAutoSize(false);
    label->setBounds(left, top, width, height);
    label->setCaption(text);
    label->setFont(SmallFont);
    return label;
}

// When the dialog starts, a stored folder that no longer exists is reported and that browser
// stays where it is; the other values are still read, so OK never writes back values that were
// not loaded.
void MoveBrowserTo(TDirectoryListBox* browser, const std::string& folder)
{
    // An empty setting leaves the browser at its current folder. Each move has its own RunHandler
    // call, so a failure in one browser does not keep the next from being set.
    if (!folder.empty())
        Application->RunHandler([&] { browser->setDirectory(folder); });
}

} // namespace

TForm3::TForm3(TComponent* Owner) : TForm(Owner)
{
    setCaption("Options");
    setBorderStyle(TFormBorderStyle::bsSizeable);
    setFont({"MS Sans Serif", 11, fsRegular, clBlack});
    setPosition(224, 171);
    setClientSize(523, 195);
    // Must come before setTabOrder, which takes the control pointers that this call fills in.
    CreateControls();
    // OK comes directly after the flags, ahead of the browsers, and CANCEL is last. Each drive box
    // precedes its own folder list.
    setTabOrder({Edit1, Button1, DriveComboBox1, DirectoryListBox1, DriveComboBox2, DirectoryListBox2, DriveComboBox3,
                 DirectoryListBox3, Button2});
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    // The close box does what CANCEL does: a form other than the main one only hides.
}

void TForm3::CreateControls()
{
    Label1 = new TLabel(this);
    Label1->setBounds(146, 10, 89, 13);
    Label1->setCaption("L3ENC.EXE Flags:");
    Edit1 = new TEdit(this);
    Edit1->setBounds(240, 6, 165, 21);
    // These flags stay in place when FormCreate finds no stored ones.
    Edit1->setText("-br 128000 -hq");
    Label1->setFocusControl(Edit1);

    Label2 = Caption(this, "Choose output dir for the encoded files:", 8, 34, 163, 11);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->setBounds(8, 52, 163, 19);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setBounds(8, 72, 163, 97);
    DirectoryListBox1->setItemHeight(16);

    // The three browser columns span x 8 to 171, 184 to 347 and 356 to 519, within the client
    // width of 523. A wider column needs the others and the form adjusted too.
    Label3 = Caption(this, "Where is  Winplay3.exe located?", 184, 32, 129, 11);
    DriveComboBox2 = new TDriveComboBox(this);
    DriveComboBox2->setBounds(184, 50, 163, 21);
    DriveComboBox2->setFont(BrowserFont);
    DirectoryListBox2 = new TDirectoryListBox(this);
    DirectoryListBox2->setBounds(184, 72, 163, 97);
    DirectoryListBox2->setItemHeight(16);
    DirectoryListBox2->setFont(BrowserFont);

    Label4 = Caption(this, "Where is  L3enc.exe located?", 356, 32, 118, 11);
    DriveComboBox3 = new TDriveComboBox(this);
    DriveComboBox3->setBounds(356, 50, 163, 21);
    DriveComboBox3->setFont(BrowserFont);
    DirectoryListBox3 = new TDirectoryListBox(this);
    DirectoryListBox3->setBounds(356, 72, 163, 97);
    DirectoryListBox3->setItemHeight(16);
    DirectoryListBox3->setFont(BrowserFont);

    Button1 = new TButton(this);
    Button1->setCaption("OK");
    Button1->setBounds(16, 172, 247, 21);
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
    Button2 = new TButton(this);
    Button2->setCaption("CANCEL");
    Button2->setBounds(266, 172, 247, 21);
    Button2->OnClick = [this](TObject* Sender) { Button2Click(Sender); };

    // Ties each drive box to the folder list below it, so that choosing a drive moves that list.
    // Both controls of a pair must exist by now.
    DriveComboBox1->setDirList(DirectoryListBox1);
    DriveComboBox2->setDirList(DirectoryListBox2);
    DriveComboBox3->setDirList(DirectoryListBox3);
    // The captions over the browsers are questions; a listener hears which folder each one sets.
    SetAccessibleName(DriveComboBox1, "Output drive");
    SetAccessibleName(DirectoryListBox1, "Output folder");
    SetAccessibleName(DriveComboBox2, "Winplay3 drive");
    SetAccessibleName(DirectoryListBox2, "Winplay3 folder");
    SetAccessibleName(DriveComboBox3, "L3enc drive");
    SetAccessibleName(DirectoryListBox3, "L3enc folder");
}

void TForm3::FormCreate(TObject*)
{
    TRegistry Reg;
    // The true argument creates the key when it is absent, so a first run reads empty values
    // instead of failing to open it.
    Reg.OpenKey(SettingsKey, true);
    const std::string encpara = Reg.ReadString("encpara");
    // An empty value does not overwrite the default flags. Clearing the field and pressing OK
    // therefore stores an empty text, and the next time the form is created the default flags
    // appear again.
    if (!encpara.empty())
        Edit1->setText(encpara);
    MoveBrowserTo(DirectoryListBox1, ReadSetting(Reg, "encdir"));
    MoveBrowserTo(DirectoryListBox2, ReadSetting(Reg, "location"));
    MoveBrowserTo(DirectoryListBox3, ReadSetting(Reg, "locenc"));
    Reg.CloseKey();
}

void TForm3::Button1Click(TObject*)
{
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    // The folders are stored with a trailing separator, so "/home/music" is written as
    // "/home/music/" and a file name can be appended directly. The value names must match those
    // FormCreate reads.
    Reg.WriteStrings({{"encdir", WithTrailingSeparator(DirectoryListBox1->directory())},
                      {"encpara", Edit1->text()},
                      {"location", WithTrailingSeparator(DirectoryListBox2->directory())},
                      {"locenc", WithTrailingSeparator(DirectoryListBox3->directory())}});
    Reg.CloseKey();
    // Called only after the values are written and the key is closed, so the main form can already
    // read the new folders.
    Form1->ToolFoldersStored();
    Hide();
    Form1->Show();
}

// Writes nothing, so the stored settings remain as they were.
void TForm3::Button2Click(TObject*) { Close(); }
