// Multimedia play mode: the list is a queue that the player works off, one file at a time. A
// file is opened by PLAY/NEXT or by the end of the one before, and started by the next tick.

#include "app/Unit1.h"

#include "platform/rtl/FolderPath.h"
#include "platform/vcl/Application.h"

#include <vector>

namespace {

// The sequence's player on the session bus, made when it is first needed.
TMediaPlayerService& MediaKeys(TForm1& Form)
{
    if (!Form.MediaKeys) {
        Form.MediaKeys = new TMediaPlayerService(&Form, "sonvale", "Olven Sonvale", "org.example.sonvale");
        Form.MediaKeys->OnPosition = [&Form] { return Form.Player->position(); };
        Form.MediaKeys->OnPlayPause = [&Form](TObject* Sender) { Form.MediaKeysPlayPause(Sender); };
        Form.MediaKeys->OnNext = [&Form](TObject* Sender) { Form.MediaKeysNext(Sender); };
        Form.MediaKeys->OnStop = [&Form](TObject* Sender) { Form.MediaKeysStop(Sender); };
    }
    return *Form.MediaKeys;
}

} // namespace

// A file that fails to open is reported once, by its path and the reason; the player forgets it,
// and the sequence goes on with the next item, or becomes idle when none is left. The errors are
// shown after the sequence has gone on, since ticks and notifications go on while an error box
// is open.
void OpenNextMedia(bool remove)
{
    TForm1& Form = *Form1;
    std::vector<EMCIDeviceError> failures;
    for (;;) {
        if (Form.ListBox1->items().count() == 0) {
            EndMediaSequence();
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
            MediaKeys(Form).ShowTrack(Form.Player->fileName(), Form.Player->length());
            // A file just opened is started by the next tick, even when it has the name of the
            // one before.
            Form.LastStarted.clear();
            break;
        } catch (const EMCIDeviceError& error) {
            // The name on a line of its own, so the full stop the error box adds ends the text.
            failures.emplace_back(Form.Player->fileName() + "\n" + error.Message());
            Form.Player->setFileName("");
            if (!remove)
                Form.ListBox1->items().Delete(0);
        }
    }
    for (const EMCIDeviceError& error : failures)
        Application->ShowException(error);
}

void EndMediaSequence()
{
    TForm1& Form = *Form1;
    Form.playmid->setEnabled(Form.ListBox1->items().count() > 0);
    Form.Player->setFileName("");
    Form.playing->setCaption("");
    Form.playmid->setCaption("PLAY");
    // The sequence is over: its last device goes, and its pipeline with it. A play this cuts
    // short notifies, and its notification finds the sequence idle.
    Form.Player->Close();
    if (Form.MediaKeys)
        Form.MediaKeys->Hide();
}

namespace {

// The file the tick started is playing, or has just ended: its notification, posted or still to
// come, opens the next item and takes it out of the list. A file that was not started, or whose
// play the device refused, has none to come.
bool PlayAwaitsNotification(const TForm1& Form)
{
    return Form.playmid->caption() == "NEXT" && !Form.playing->caption().empty() &&
           Form.playing->caption() == Form.LastStarted && Form.Player->error() == TMciError::None;
}

} // namespace

void TForm1::playmidClick(TObject*)
{
    // Opening in place of a running play cuts it short; its notification then opens the item
    // again and takes it out. Any other press takes the item out itself, so no file plays twice.
    const bool remove = !PlayAwaitsNotification(*this);
    LastStarted.clear();
    OpenNextMedia(remove);
}

void TForm1::Timer1Timer(TObject*)
{
    // A file paused before its tick is started by the tick after its resume.
    if (playing->caption() != LastStarted && playmid->caption() == "NEXT" && !Player->paused()) {
        Player->Play();
        LastStarted = playing->caption();
    }
}

void TForm1::PlayerNotify(TObject*)
{
    // A play cut short by the end of the sequence has nothing to go on with.
    if (playmid->caption() == "PLAY")
        return;
    OpenNextMedia(true);
    Player->setNotify(true);
}

// A pause holds the file where it is; the sequence goes on when it has played on to its end.
void TForm1::MediaKeysPlayPause(TObject*)
{
    if (!Player->deviceOpen())
        return;
    if (Player->paused())
        Player->Resume();
    else
        Player->Pause();
    MediaKeys->ShowStatus(Player->paused() ? TPlaybackStatus::Paused : TPlaybackStatus::Playing);
}

void TForm1::MediaKeysNext(TObject*) { playmid->Click(); }

// Stop ends the sequence as the end of the list does, but keeps the items not yet played: a
// media key never takes the user's list away.
void TForm1::MediaKeysStop(TObject*) { EndMediaSequence(); }
