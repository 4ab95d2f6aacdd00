#pragma once
// The main window: the folder browser, the list, the mode tabs, the action buttons and the menu.

#include "components/appexec/AppExec.h"
#include "platform/dbus/MediaPlayerService.h"
#include "platform/mci/MediaPlayer.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Decorative.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Tabs.h"
#include "platform/vcl/Timer.h"

class TRegistry;
struct TModeView;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    TBevel* Bevel1;
    TLabelEffect* LabelEffect1;
    TBanner* Banner1;
    TLabel* Label1;
    TLabel* playing;
    TTabSet* TabSet1;
    TDriveComboBox* DriveComboBox1;
    TDirectoryListBox* DirectoryListBox1;
    TListBox* ListBox1;
    TBitBtn* BitBtn1;
    TFilterComboBox* FilterComboBox1;
    TBitBtn* play;
    TEdit* Edit1;
    TBitBtn* BitBtn3;
    TFileListBox* FileListBox1;
    TBitBtn* encode;
    TBitBtn* playmid;
    TMediaPlayer* Player;
    TEdit* Edit2;
    TMainMenu* MainMenu1;
    TMenuItem* FILE1;
    TMenuItem* LoadList1;
    TMenuItem* SaveList1;
    TMenuItem* N1;
    TMenuItem* Exit1;
    TMenuItem* Winplay31;
    TMenuItem* Winplay32;
    TMenuItem* loc;
    TMenuItem* L3enc1;
    TMenuItem* l3loc;
    TMenuItem* N2;
    TMenuItem* Options1;
    TMenuItem* Help1;
    TMenuItem* About1;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TTimer* Timer1;
    TAppExec* AppExec1;
    // Multi-Media PLAY on the session bus while its sequence plays; made at its first file.
    TMediaPlayerService* MediaKeys = nullptr;

    // The tool folder of the current mode is known.
    bool ToolLocated = false;
    // The playing caption for which multimedia playback was last started.
    std::string LastStarted;
    // The number of list items taken by the last PLAY or Encode press.
    int BatchCount = 0;
    // The folder of the last list saved or loaded; empty until then.
    std::string LastListFolder;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Exit1Click(TObject* Sender);
    void Options1Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void Winplay32Click(TObject* Sender);
    void L3enc1Click(TObject* Sender);

    void BitBtn1Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void FileListBox1Click(TObject* Sender);
    void ListBox1Click(TObject* Sender);
    void DirectoryListBox1DblClick(TObject* Sender);

    void TabSet1Click(TObject* Sender);

    void FormKeyDown(TObject* Sender, TKey& Key, TShiftState Shift);
    void FileListBox1KeyDown(TObject* Sender, TKey& Key, TShiftState Shift);
    void ListBox1KeyDown(TObject* Sender, TKey& Key, TShiftState Shift);

    void SaveList1Click(TObject* Sender);
    void LoadList1Click(TObject* Sender);

    void playmidClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void PlayerNotify(TObject* Sender);
    void MediaKeysPlayPause(TObject* Sender);
    void MediaKeysNext(TObject* Sender);
    void MediaKeysStop(TObject* Sender);
    void playClick(TObject* Sender);
    void encodeClick(TObject* Sender);

    // The Options dialog has stored the tool folders.
    void ToolFoldersStored();

    // The files named on the program's command line, once start-up has finished.
    void OpenFiles(const std::vector<std::string>& Paths);
    void ListBox1DropFiles(TObject* Sender, const std::vector<std::string>& Files);

private:
    void CreateControls();
    void CreateDecorations();
    void CreateFolderBrowser();
    void CreateList();
    void CreateToolFolderLine();
    void CreateModeTabs();
    void CreateInvisibleParts();
    void CreateMenu();
    void ConnectEvents();
    void LinkFileList();
    void WriteLastFolderOfMode(TRegistry& Reg, const std::string& mode);
    void EnterMode(const TModeView& Mode);
    void ReadToolFolder(TRegistry& Reg, const char* value);
    void MoveBrowserToLastFolder(const std::string& folder);
    void LeaveVanishedFolder();
    void SetFileFilter(const std::string& filter);
    bool HandListToPlayer();
    void TakeFiles(const std::vector<std::string>& Paths);
    std::string TakeFile(const std::string& Path, const std::string& Kinds);
    int AddFolderFiles(const std::string& Folder, const std::string& Kinds);
    void AddFile(const std::string& Path);
    void LoadListFile(const std::string& FileName);
    void OpenInListFolder(TFileDialog* Dialog);
    // How one item's encoding went: why it was not encoded (empty when it was), and whether the
    // user cancelled it.
    struct TEncodeOutcome {
        std::string reason;
        bool cancelled = false;
    };
    void EncodeBatch(const std::string& OutputFolder);
    TEncodeOutcome EncodeItem(const std::string& InputPath, const std::string& OutputFolder);
};

extern TForm1* Form1;

// Opens the list's first item in the player, taking it out of the list when remove is true.
void OpenNextMedia(bool remove);
// Ends the multimedia sequence: the player's device goes, the list stays as it is.
void EndMediaSequence();
