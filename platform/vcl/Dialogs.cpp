#include "platform/vcl/Dialogs.h"

#include "platform/rtl/FileExists.h"
#include "platform/rtl/FolderPath.h"
#include "platform/vcl/FilterText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include <deque>
#include <vector>

namespace {

std::deque<TDialogAnswer>& ScriptedAnswers()
{
    static std::deque<TDialogAnswer> answers;
    return answers;
}

struct FilterEntry {
    QString description;
    QString nameFilter;
};

// One Qt name filter per description and pattern, listing the pattern part's patterns;
// "*.*" means every file, as it does in the filters this program carries.
std::vector<FilterEntry> FilterEntries(const std::string& filter)
{
    std::vector<FilterEntry> entries;
    for (const TFilterEntry& entry : ParseFilter(filter)) {
        const QString description = QString::fromStdString(entry.description);
        QStringList patterns = QString::fromStdString(entry.pattern).split(';', Qt::SkipEmptyParts);
        patterns.replaceInStrings(QStringLiteral("*.*"), QStringLiteral("*"));
        entries.push_back({description.simplified(), description + " (" + patterns.join(' ') + ")"});
    }
    return entries;
}

// The dialog shows the descriptions only; depending on the Qt version it reports the entry
// chosen by its description or by its whole name filter.
int ChosenEntry(const std::vector<FilterEntry>& entries, const QString& chosen)
{
    for (size_t index = 0; index < entries.size(); ++index) {
        if (chosen == entries[index].description || chosen == entries[index].nameFilter)
            return int(index);
    }
    return -1;
}

// Offers the filter entry filterIndex (1-based) and the file name: a name with a folder in its
// own folder, one without in initialDir, or in the home folder when no initialDir is given.
void Preselect(QFileDialog& dialog, const std::vector<FilterEntry>& entries, int filterIndex,
               const std::string& fileName, const std::string& initialDir)
{
    QStringList nameFilters;
    for (const FilterEntry& entry : entries)
        nameFilters << entry.nameFilter;
    dialog.setNameFilters(nameFilters);
    if (filterIndex >= 1 && filterIndex <= nameFilters.size())
        dialog.selectNameFilter(nameFilters[filterIndex - 1]);
    const QDir initial(initialDir.empty() ? QDir::homePath() : QFile::decodeName(initialDir.c_str()));
    if (fileName.empty()) {
        dialog.setDirectory(initial.absolutePath());
        return;
    }
    const QFileInfo offered(initial, QFile::decodeName(fileName.c_str()));
    dialog.setDirectory(offered.absolutePath());
    dialog.selectFile(offered.fileName());
}

// Qt's dialog reads a typed name that holds a quote as a list of quoted names ("a" "b") and keeps
// only what stood between the quotes, so `we"ird.m3u` became `ird.m3u`. Our dialogs take one
// name: such a typed name is taken as typed, in the dialog's folder; the rest stays Qt's.
class OneNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The name typed, when the dialog's own reading of it was passed over.
    std::optional<QString> typedName;

    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit || !edit->text().contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        const QString path = directory().absoluteFilePath(edit->text());
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        typedName = path;
        QDialog::accept();
    }
};

bool TakeScriptedAnswer(std::string& fileName, int& filterIndex, std::optional<bool>& replace)
{
    const TDialogAnswer answer = ScriptedAnswers().front();
    ScriptedAnswers().pop_front();
    replace = answer.replace;
    if (!answer.fileName)
        return false;
    fileName = *answer.fileName;
    if (answer.filterIndex != 0)
        filterIndex = answer.filterIndex;
    return true;
}

} // namespace

TFileDialog::TFileDialog(TComponent* owner, Kind kind) : TComponent(owner), kind_(kind) {}

void TFileDialog::ScriptNextAnswer(TDialogAnswer answer) { ScriptedAnswers().push_back(std::move(answer)); }

bool TFileDialog::Execute()
{
    scriptedReplace_.reset();
    if (!ScriptedAnswers().empty())
        return TakeScriptedAnswer(fileName_, filterIndex_, scriptedReplace_);

    OneNameDialog dialog(QApplication::activeWindow());
    // Qt's own dialog, so every desktop shows the same one.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const std::vector<FilterEntry> entries = FilterEntries(filter_);
    Preselect(dialog, entries, filterIndex_, fileName_, initialDir_);
    if (dialog.exec() != QDialog::Accepted || (!dialog.typedName && dialog.selectedFiles().isEmpty()))
        return false;
    fileName_ = QFile::encodeName(dialog.typedName.value_or(dialog.selectedFiles().value(0))).toStdString();
    if (const int chosen = ChosenEntry(entries, dialog.selectedNameFilter()); chosen >= 0)
        filterIndex_ = chosen + 1;
    return true;
}

bool TSaveDialog::ConfirmReplace(const std::string& path)
{
    if (!FileExists(path))
        return true;
    if (scriptedReplace_)
        return *scriptedReplace_;
    // Worded and captioned as the file dialog words its own question.
    const QString name = QFile::decodeName(FileNameOf(path).c_str());
    return QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Save As"),
                                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
