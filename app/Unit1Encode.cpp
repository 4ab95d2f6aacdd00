// Encode mode's Encode: each list item is encoded by the outside encoder, one run after another.

#include "app/BatchEndNotice.h"
#include "app/Counted.h"
#include "app/EncoderStatus.h"
#include "app/OutputName.h"
#include "app/PathArgument.h"
#include "app/SettingDefaults.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "dialogs/Unit3.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Application.h"

void TForm1::encodeClick(TObject*)
{
    TRegistry Reg;
    Reg.OpenKey(SettingsKey, true);
    const std::string OutputFolder = ReadSetting(Reg, "encdir");
    Reg.CloseKey();
    AppExec1->setWait(true);
    AppExec1->setChangeDir(true);
    Hide();
    const bool batchTaken = ToolLocated;
    if (!ToolLocated)
        Form3->Show();
    else
        EncodeBatch(OutputFolder);
    // An empty tool folder text is never a located tool: the next press shows Options again.
    ToolLocated = !Edit1->text().empty();
    // The items that were not encoded stay, and can be encoded again.
    encode->setEnabled(batchTaken && ListBox1->items().count() > 0);
    BitBtn3->setEnabled(false);
    Show();
}

namespace {

// What the encoder is told of its place in the batch, for it alone: it shows "3 of 20".
TStringList BatchPosition(int item, int size)
{
    TStringList position;
    position.Add("SONVALE_BATCH_ITEM=" + std::to_string(item));
    position.Add("SONVALE_BATCH_SIZE=" + std::to_string(size));
    return position;
}

} // namespace

// Every item is encoded, whatever it reads. An item that was not encoded (its encoder could not
// start or failed, or it has no free output name) stays in the list, and one message after the
// batch says why for each. Cancel stops the batch: the cancelled item and every item after it
// stay.
void TForm1::EncodeBatch(const std::string& OutputFolder)
{
    const auto started = std::chrono::steady_clock::now();
    BatchCount = ListBox1->items().count();
    // Joined as typed, without adding a "/": the stored tool folder brings its own.
    AppExec1->setExeName(Edit1->text() + "l3enc.exe");
    AppExec1->setExePath(Edit1->text());
    std::vector<std::string> kept;
    std::vector<std::string> notEncoded;
    bool cancelled = false;
    for (int i = 0; i < BatchCount; ++i) {
        const std::string& InputPath = ListBox1->items()[i];
        AppExec1->setEnvironment(BatchPosition(i + 1, BatchCount));
        const TEncodeOutcome outcome = cancelled ? TEncodeOutcome{"not started, the batch was cancelled"}
                                                 : EncodeItem(InputPath, OutputFolder);
        if (outcome.reason.empty())
            continue;
        cancelled = cancelled || outcome.cancelled;
        kept.push_back(InputPath);
        notEncoded.push_back(InputPath + ": " + outcome.reason);
    }
    AppExec1->setEnvironment({});   // the next program started, a player say, is told nothing of the batch
    ListBox1->items().Assign(kept); // the items encoded leave the list, in one change
    // Before the message, which waits for the user who may have turned away.
    if (!cancelled)
        AnnounceBatchEnd(std::chrono::steady_clock::now() - started, BatchCount, kept.size());
    if (!notEncoded.empty())
        Application->ShowMessage(TListedMessage{
            "Not encoded:", "Not encoded: " + Counted(kept.size()) + " of " + Counted(BatchCount) + " items.",
            notEncoded});
}

TForm1::TEncodeOutcome TForm1::EncodeItem(const std::string& InputPath, const std::string& OutputFolder)
{
    const std::optional<std::string> OutputPath = FreeOutputPath(OutputFolder, InputPath);
    if (!OutputPath)
        return {"every numbered output name is taken"};
    if (AppExec1->ExeParams().count() > 0)
        AppExec1->ExeParams().Delete(0);
    AppExec1->ExeParams().Add(PathArgument(InputPath) + " " + PathArgument(*OutputPath) + " " + Form3->Edit1->text());
    try {
        AppExec1->Execute();
    } catch (const EAppExec& E) {
        return {E.Message()};
    }
    return {EncoderFailureText(AppExec1->ExitCode()), AppExec1->ExitCode() == EncoderCancelled};
}
