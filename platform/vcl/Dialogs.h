#pragma once
// The common open and save dialogs. Modal; the loop keeps running while one is open.
//
// Filter is pairs of description and pattern separated by "|". The first entry is preselected
// until the user confirms with another chosen; the dialog then preselects the one last used.
// FileName is offered again at the next Execute, in its own folder; a name without a folder is
// offered in InitialDir. The dialog never opens in the process's current folder, which says
// nothing of where the user is: without InitialDir it opens in the user's home folder. The save
// dialog asks before a file is replaced (ConfirmReplace); the open dialog takes a name that does
// not exist.

#include "platform/vcl/Component.h"

#include <optional>
#include <string>

struct TDialogAnswer {
    std::optional<std::string> fileName; // empty: the user cancels
    int filterIndex = 0;                 // 1-based; 0 keeps the preselected entry
    bool replace = true;                 // the answer when asked whether to replace the file
};

class TFileDialog : public TComponent {
public:
    std::string filter() const { return filter_; }
    void setFilter(const std::string& filter) { filter_ = filter; }
    std::string fileName() const { return fileName_; }
    void setFileName(const std::string& fileName) { fileName_ = fileName; }
    int filterIndex() const { return filterIndex_; }
    std::string initialDir() const { return initialDir_; }
    void setInitialDir(const std::string& folder) { initialDir_ = folder; }

    // True when the user confirmed a file name, which fileName() then gives.
    bool Execute();

    // For tests: the next Execute, of any dialog, takes this answer at once.
    static void ScriptNextAnswer(TDialogAnswer answer);

protected:
    enum class Kind { Open, Save };
    TFileDialog(TComponent* owner, Kind kind);
    // The scripted answer's replace when the last Execute took one.
    std::optional<bool> scriptedReplace_;

private:
    Kind kind_;
    std::string filter_;
    std::string fileName_;
    std::string initialDir_;
    int filterIndex_ = 1;
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, Kind::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, Kind::Save) {}

    // Asks, as a desktop's save dialog does, whether the file at path may be replaced: "<name>
    // already exists. Do you want to replace it?", Yes or No, No preselected. True when no file
    // stands there or the user answers Yes. The name saved may differ from the one chosen in the
    // dialog, so the question is asked of the name that will be written.
    bool ConfirmReplace(const std::string& path);
};
