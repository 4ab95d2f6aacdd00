#include "platform/vcl/ListedMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// What the lines' part shows at once, in lines and characters, screen allowing.
constexpr int ShownLines = 20;
constexpr int ShownCharacters = 80;

QString Joined(const std::vector<std::string>& lines)
{
    QStringList shown;
    shown.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        shown << QString::fromUtf8(line.data(), qsizetype(line.size()));
    return shown.join('\n');
}

QPlainTextEdit* LinesPart(const std::vector<std::string>& lines)
{
    auto* part = new QPlainTextEdit(Joined(lines));
    part->setReadOnly(true);
    part->setLineWrapMode(QPlainTextEdit::NoWrap);
    return part;
}

// The lines' part asks for its usual size, but never more than half the screen's free area;
// the whole box stays within nine tenths of it, which leaves room for the window's frame.
void FitToScreen(QDialog& box, QPlainTextEdit& part)
{
    const QSize area = box.screen()->availableGeometry().size();
    const QFontMetrics metrics(part.font());
    const QSize usual(metrics.averageCharWidth() * ShownCharacters, metrics.lineSpacing() * ShownLines);
    part.setMinimumSize(usual.boundedTo(area / 2));
    box.setMaximumSize(area * 9 / 10);
}

} // namespace

void ShowListedMessageBox(const std::string& caption, const std::string& summary, const std::vector<std::string>& lines)
{
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(new QLabel(QString::fromStdString(summary)));
    QPlainTextEdit* part = LinesPart(lines);
    layout->addWidget(part);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    FitToScreen(box, *part);
    box.exec();
}
