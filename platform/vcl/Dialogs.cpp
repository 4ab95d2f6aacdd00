#include "platform/vcl/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include <deque>

namespace {

std::deque<TDialogAnswer>& ScriptedAnswers()
{
    static std::deque<TDialogAnswer> answers;
    return answers;
}

// One Qt name filter per description and pattern pair. The pattern part decides what the
// dialog lists; "*.*" means every file, as it does in the filters this program carries.
QStringList NameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList nameFilters;
    for (qsizetype pair = 0; pair + 1 < parts.size(); pair += 2) {
        QStringList patterns = parts[pair + 1].split(';', Qt::SkipEmptyParts);
        patterns.replaceInStrings(QStringLiteral("*.*"), QStringLiteral("*"));
        nameFilters << parts[pair] + " (" + patterns.join(' ') + ")";
    }
    return nameFilters;
}

} // namespace

TFileDialog::TFileDialog(TComponent* owner, Kind kind) : TComponent(owner), kind_(kind) {}

void TFileDialog::ScriptNextAnswer(TDialogAnswer answer) { ScriptedAnswers().push_back(std::move(answer)); }

bool TFileDialog::Execute()
{
    if (!ScriptedAnswers().empty()) {
        const TDialogAnswer answer = ScriptedAnswers().front();
        ScriptedAnswers().pop_front();
        if (!answer.fileName)
            return false;
        fileName_ = *answer.fileName;
        if (answer.filterIndex != 0)
            filterIndex_ = answer.filterIndex;
        return true;
    }

    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog, so every desktop shows the same one.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList nameFilters = NameFilters(filter_);
    dialog.setNameFilters(nameFilters);
    if (filterIndex_ >= 1 && filterIndex_ <= nameFilters.size())
        dialog.selectNameFilter(nameFilters[filterIndex_ - 1]);
    if (!fileName_.empty()) {
        const QFileInfo offered(QString::fromStdString(fileName_));
        dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first().toStdString();
    if (const qsizetype chosen = nameFilters.indexOf(dialog.selectedNameFilter()); chosen >= 0)
        filterIndex_ = int(chosen) + 1;
    return true;
}
