// Multimedia play mode: the list is a queue that the player works off, one file at a time. A
// file is opened by PLAY/NEXT or by the end of the one before, and started by the next tick.

#include "app/Unit1.h"

#include "platform/rtl/FolderPath.h"
#include "platform/vcl/Application.h"

#include <vector>

// Failed media open: each error is shown once, the player forgets the file, and the sequence
// goes on with the next item, or becomes idle when none is left. The errors are shown after the
// sequence has gone on, since ticks and notifications go on while an error box is open.
void OpenNextMedia(bool remove)
{
    TForm1& Form = *Form1;
    std::vector<EMCIDeviceError> failures;
    for (;;) {
        if (Form.ListBox1->items().count() == 0) {
            Form.playmid->setEnabled(false);
            Form.Player->setFileName("");
            Form.playing->setCaption("");
            Form.playmid->setCaption("PLAY");
            break;
        }
        Form.playmid->setCaption("NEXT");
        Form.Player->setFileName(Form.ListBox1->items()[0]);
        if (remove)
            Form.ListBox1->items().Delete(0);
        Form.Player->setNotify(false);
        try {
            Form.Player->Open();
            Form.playing->setCaption("Playing: " + FileNameOf(Form.Player->fileName()));
            break;
        } catch (const EMCIDeviceError& error) {
            failures.push_back(error);
            Form.Player->setFileName("");
            if (!remove)
                Form.ListBox1->items().Delete(0);
        }
    }
    for (const EMCIDeviceError& error : failures)
        Application->ShowException(error);
}

void TForm1::playmidClick(TObject*)
{
    LastStarted.clear();
    OpenNextMedia(playmid->caption() == "PLAY");
    // Failed media open: a failed open leaves no device to stop.
    if (playing->caption().empty() && Player->deviceOpen())
        Player->Stop();
}

void TForm1::Timer1Timer(TObject*)
{
    if (playing->caption() != LastStarted && playmid->caption() == "NEXT") {
        Player->Play();
        LastStarted = playing->caption();
    }
}

void TForm1::PlayerNotify(TObject*)
{
    OpenNextMedia(true);
    Player->setNotify(true);
}
