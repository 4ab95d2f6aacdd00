// The main window's layout: its controls by the window's regions with their design settings, the
// menu, and the handlers bound to their events.

#include "app/Settings.h"
#include "app/Unit1.h"
#include "platform/rtl/InOutError.h"
#include "platform/rtl/RunningCopy.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Application.h"

#include <exception>
#include <functional>

namespace {

const TFont WindowFont{"Times New Roman", 13, fsBold, clBlack};

// Adjacent literals are joined with nothing between them, so each piece ends in its own space;
// without it "files" and "into" would run together.
const char* const BannerCredits =
    "Olven Sonvale 1.2 by Olven Productions  ***  Collect your MP3, MIDI, WAVE and AVI files "
    "into a list, play them or encode them to MP3  ***  Questions and remarks are welcome at "
    "the Olven Productions pages  ***  Greetings to everyone who tried the first versions and "
    "sent their lists  ***  ";

// Hands back the control with its own type, so that one expression can create it, place it and
// store it in its field.
template <class Control>
Control* Place(Control* control, int left, int top, int width, int height)
{
    control->setBounds(left, top, width, height);
    return control;
}

// The button starts disabled, so a caller that wants it usable must enable it. The bounds here
// give only the size; CreateList places each button again.
TBitBtn* GlyphButton(TWinControl* parent, const std::string& caption, const std::string& glyph)
{
    auto* button = Place(new TBitBtn(parent), 0, 0, 69, 27);
    button->setCaption(caption);
    button->setGlyph(":/glyphs/" + glyph);
    button->setEnabled(false);
    return button;
}

} // namespace

// The order matters: the control fields have no initial values, so nothing may use one before
// CreateControls has set it. The tab order and the event bindings both do.
TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    setCaption("Olven Sonvale v1.2");
    setBorderStyle(TFormBorderStyle::bsSingle);
    setFont(WindowFont);
    CreateControls();
    CreateMenu();
    setPosition(231, 116);
    // A second copy opens beside the first, so that both are seen.
    setCopyOffset(24 * RunningCopyNumber());
    setClientSize(445, 290);
    // TabSet1 is not in this order; the keyboard changes the mode through FormKeyDown instead.
    setTabOrder({DriveComboBox1, DirectoryListBox1, FileListBox1, ListBox1, BitBtn1, FilterComboBox1, play, Edit1,
                 BitBtn3, encode, playmid, Edit2});
    // Bound last, so that no event raised by the setup above can reach a handler while the window
    // is half built.
    ConnectEvents();
}

// The controls by the window's regions; the bevel first, under everything else.
void TForm1::CreateControls()
{
    CreateDecorations();
    CreateFolderBrowser();
    CreateList();
    CreateToolFolderLine();
    CreateModeTabs();
    CreateInvisibleParts();
    // Both boxes must exist by now, as must the filter box and file list that LinkFileList joins,
    // so the links follow all the creation steps.
    DriveComboBox1->setDirList(DirectoryListBox1);
    LinkFileList();
}

void TForm1::CreateDecorations()
{
    // The frame leaves 4 pixels on either side of the client width: 4 + 437 + 4 = 445.
    Bevel1 = Place(new TBevel(this), 4, 2, 437, 269);
    Bevel1->setStyle(TBevelStyle::bsRaised);

    LabelEffect1 = Place(new TLabelEffect(this), 10, 210, 175, 25);
    LabelEffect1->setCaption("Olven Productions");
    LabelEffect1->setFont({"Comic Sans MS", 16, fsRegular, clTeal});
    LabelEffect1->setHighlightColor(clAqua);
    LabelEffect1->setShadowColor(clNavy);

    Banner1 = Place(new TBanner(this), 10, 236, 139, 27);
    Banner1->setText(BannerCredits);
    Banner1->setFont({"Comic Sans MS", 16, fsRegular, clNavy});
    Banner1->setScrollPixels(2);
    Banner1->setScrollInterval(1);
}

// The drive box and folders on the left; the filter box and the files beside them.
void TForm1::CreateFolderBrowser()
{
    DriveComboBox1 = Place(new TDriveComboBox(this), 10, 8, 151, 20);
    DriveComboBox1->setFont({"Times New Roman", 11, fsRegular, clBlack});

    DirectoryListBox1 = Place(new TDirectoryListBox(this), 10, 30, 151, 135);
    DirectoryListBox1->setItemHeight(16);
    DirectoryListBox1->setFont({"Times New Roman", 11, fsRegular, clBlack});

    FilterComboBox1 = Place(new TFilterComboBox(this), 166, 8, 151, 21);
    FilterComboBox1->setFont({"MS Sans Serif", 11, fsRegular, clBlack});

    // This box and ListBox1 share their left edge and width, 166 and 269, so both end at 435.
    FileListBox1 = Place(new TFileListBox(this), 166, 30, 269, 97);
    FileListBox1->setItemHeight(15);
    FileListBox1->setFont({"Times New Roman", 13, fsRegular, clBlack});
}

// The list under its caption, and the row of buttons over it: ADD, the action buttons of the
// three modes at one place, Delete.
void TForm1::CreateList()
{
    Label1 = Place(new TLabel(this), 168, 136, 57, 23);
    Label1->setCaption("LIST:");
    Label1->setFont({"Comic Sans MS", 16, fsBold | fsItalic, clBlack});

    ListBox1 = Place(new TListBox(this), 166, 168, 269, 97);
    ListBox1->setColor(clGray);
    ListBox1->setItemHeight(15);
    // The label is made before the list, so this link has to wait until the list exists.
    Label1->setFocusControl(ListBox1);

    // The buttons are 69 wide and stand 70 apart, at 226, 296 and 366, which leaves one pixel
    // between them; the last ends at 435, level with the lists.
    BitBtn1 = Place(GlyphButton(this, "ADD", "add.xpm"), 226, 134, 69, 27);
    play = Place(GlyphButton(this, "PLAY", "play.xpm"), 296, 134, 69, 27);
    BitBtn3 = Place(GlyphButton(this, "Delete", "delete.xpm"), 366, 134, 69, 27);
    // Shares the place of play and playmid at 296. Only play is left visible, to suit the starting
    // mode, so a change of mode must hide one button as it shows another.
    encode = Place(GlyphButton(this, "Encode", "encode.xpm"), 296, 134, 69, 27);
    encode->Hide();
    playmid = Place(GlyphButton(this, "PLAY", "play.xpm"), 296, 134, 69, 27);
    playmid->Hide();
}

// The caption over the tool folder, which multimedia play mode uses for what plays.
void TForm1::CreateToolFolderLine()
{
    playing = Place(new TLabel(this), 12, 170, 28, 14);
    playing->setFont({"Times New Roman", 11, fsRegular, clBlack});
    playing->setCaption("");

    Edit1 = Place(new TEdit(this), 10, 188, 149, 21);
    // The text is more than display: EncodeBatch puts the encoder's file name straight after it,
    // and encodeClick takes an empty text as no tool located.
    Edit1->setReadOnly(true);
    Edit1->setColor(clBtnFace);
    Edit1->setFont({"MS Sans Serif", 11, fsRegular, clBlack});
    // Stands only until FormCreate puts the stored or default tool folder here.
    Edit1->setText("none");
    // The caption above starts empty and later tells what plays, so it cannot serve as this
    // field's name.
    SetAccessibleName(Edit1, "Tool folder");
    playing->setFocusControl(Edit1);
}

// The tabs at the foot, and the hidden field that holds the mode the controls are set up for.
void TForm1::CreateModeTabs()
{
    TabSet1 = Place(new TTabSet(this), 4, 270, 437, 21);
    // The positions are the mode numbers: WriteLastFolderOfMode takes "0" for MP3 play, "1" for
    // multimedia and "2" for encoding. A new order here would need the same change there.
    TabSet1->setTabs({"MP3 PLAY Mode", "Multi-Media PLAY Mode", "MP3 ENCODE Mode"});
    TabSet1->setTabIndex(0);
    TabSet1->setUnselectedColor(clTeal);
    TabSet1->setFont({"Times New Roman", 11, fsBold, clWindowText});

    Edit2 = Place(new TEdit(this), 316, 8, 23, 23);
    // Must agree with the tab index set above. FormClose reads this text, not the tab, to choose
    // the setting that keeps the last folder.
    Edit2->setText("0");
    Edit2->Hide();
}

// These parts take no room in the window, so they get no bounds. MediaKeys is not made here and
// stays null until multimedia play needs it.
void TForm1::CreateInvisibleParts()
{
    Player = new TMediaPlayer(this);
    OpenDialog1 = new TOpenDialog(this);
    SaveDialog1 = new TSaveDialog(this);
    Timer1 = new TTimer(this);
    // In milliseconds, so the timer's period is two seconds.
    Timer1->setInterval(2000);
    AppExec1 = new TAppExec(this);
}

// Start-up always finishes: a start folder that can be entered but not listed is reported once,
// and the file list is linked all the same. Each link lists the folder again and fails alike,
// so only the first failure is shown.
void TForm1::LinkFileList()
{
    // Kept as a table so that each step runs in its own try block: when the first throws, the
    // other three still run. The filter and the mask both start with MP3 files, as the first tab
    // does.
    const std::function<void()> links[] = {
        [this] { DirectoryListBox1->setFileList(FileListBox1); },
        [this] { FilterComboBox1->setFileList(FileListBox1); },
        [this] { FilterComboBox1->setFilter(Mp3FileFilter); },
        [this] { FileListBox1->setMask("*.mp3"); },
    };
    std::exception_ptr firstFailure;
    for (const auto& link : links) {
        try {
            // Any exception other than EInOutError is not held back; it leaves the constructor and
            // ends the creation of the window.
            link();
        } catch (const EInOutError&) {
            // The stored pointer keeps the exception alive after the catch block ends. If all four
            // links fail, the first is kept and the other three are dropped.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    // Thrown again only after the loop, so the links are all tried before the user is told.
    if (firstFailure)
        Application->RunHandler([&] { std::rethrow_exception(firstFailure); });
}

void TForm1::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);

    FILE1 = new TMenuItem(MainMenu1, "&File");
    LoadList1 = new TMenuItem(FILE1, "&Load List");
    LoadList1->setShortCut("Alt+L");
    SaveList1 = new TMenuItem(FILE1, "&Save List");
    SaveList1->setShortCut("Alt+S");
    N1 = new TMenuItem(FILE1, "-");
    Exit1 = new TMenuItem(FILE1, "E&xit");
    Exit1->setShortCut("Alt+X");

    Winplay31 = new TMenuItem(MainMenu1, "&Options");
    Winplay32 = new TMenuItem(Winplay31, "&Winplay3");
    // Left blank here: Winplay32Click fills it with the player's folder when the item above it is
    // clicked, and L3enc1Click does the same for l3loc.
    loc = new TMenuItem(Winplay32, "");
    L3enc1 = new TMenuItem(Winplay31, "L3&enc");
    l3loc = new TMenuItem(L3enc1, "");
    N2 = new TMenuItem(Winplay31, "-");
    Options1 = new TMenuItem(Winplay31, "&Change");
    Options1->setShortCut("Alt+C");

    Help1 = new TMenuItem(MainMenu1, "&Help");
    About1 = new TMenuItem(Help1, "&About...");

    setMenu(MainMenu1);
}

// Every binding captures this, so the form must outlive any event its controls can still raise.
void TForm1::ConnectEvents()
{
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    Exit1->OnClick = [this](TObject* Sender) { Exit1Click(Sender); };
    Options1->OnClick = [this](TObject* Sender) { Options1Click(Sender); };
    About1->OnClick = [this](TObject* Sender) { About1Click(Sender); };
    Winplay32->OnClick = [this](TObject* Sender) { Winplay32Click(Sender); };
    L3enc1->OnClick = [this](TObject* Sender) { L3enc1Click(Sender); };

    BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    FileListBox1->OnDblClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
    BitBtn3->OnClick = [this](TObject* Sender) { BitBtn3Click(Sender); };
    FileListBox1->OnClick = [this](TObject* Sender) { FileListBox1Click(Sender); };
    ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };
    DirectoryListBox1->OnDblClick = [this](TObject* Sender) { DirectoryListBox1DblClick(Sender); };
    ListBox1->OnDropFiles = [this](TObject* Sender, const std::vector<std::string>& Files) {
        ListBox1DropFiles(Sender, Files);
    };
    // Takes the handler ListBox1 has at this moment, so it must follow the assignment above. Files
    // dropped on either box therefore go the same way.
    FileListBox1->OnDropFiles = ListBox1->OnDropFiles;

    TabSet1->OnClick = [this](TObject* Sender) { TabSet1Click(Sender); };

    // Lets the form see each key before the focused control does, so the mode keys work from
    // anywhere in the window. FormKeyDown sets a key it has used to 0, which keeps it from the
    // control.
    setKeyPreview(true);
    OnKeyDown = [this](TObject* Sender, TKey& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    FileListBox1->OnKeyDown = [this](TObject* Sender, TKey& Key, TShiftState Shift) {
        FileListBox1KeyDown(Sender, Key, Shift);
    };
    ListBox1->OnKeyDown = [this](TObject* Sender, TKey& Key, TShiftState Shift) {
        ListBox1KeyDown(Sender, Key, Shift);
    };

    LoadList1->OnClick = [this](TObject* Sender) { LoadList1Click(Sender); };
    SaveList1->OnClick = [this](TObject* Sender) { SaveList1Click(Sender); };

    // playmid and play look alike and share one place, but each has its own handler, so the
    // visible one decides which player runs.
    playmid->OnClick = [this](TObject* Sender) { playmidClick(Sender); };
    Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
    Player->OnNotify = [this](TObject* Sender) { PlayerNotify(Sender); };
    play->OnClick = [this](TObject* Sender) { playClick(Sender); };
    encode->OnClick = [this](TObject* Sender) { encodeClick(Sender); };
}
