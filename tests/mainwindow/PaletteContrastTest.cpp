// Every text the windows draw stands out from what it is drawn on, whatever the desktop's
// palette: its default light one, a dark one and a high-contrast one, set before the windows are
// made as the desktop sets it.

#include "platform/vcl/TestSeam.h"
#include "tests/support/Contrast.h"
#include "tests/support/Eventually.h"
#include "tests/support/SonvaleFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

QPalette PaletteOf(QColor window, QColor base, QColor text, QColor highlight)
{
    QPalette palette(text, window, window.lighter(150), window.darker(150), window.darker(120), text, Qt::white, base,
                     window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, base);
    return palette;
}

// A palette made from the one the program meets by default.
struct PaletteCase {
    const char* name;
    std::function<QPalette(const QPalette& byDefault)> palette;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

const PaletteCase PaletteCases[] = {
    {"Light", [](const QPalette& byDefault) { return byDefault; }},
    {"Dark",
     [](const QPalette&) {
         return PaletteOf(QColor(0x2d, 0x2d, 0x2d), QColor(0x1e, 0x1e, 0x1e), QColor(0xe6, 0xe6, 0xe6),
                          QColor(0x5d, 0x9c, 0xec));
     }},
    {"HighContrast", [](const QPalette&) { return PaletteOf(Qt::black, Qt::black, Qt::white, Qt::yellow); }},
};

// A part of a widget where it draws text, and what the text is, to name it.
struct TextArea {
    QWidget* widget;
    QRect area;
    QString text;
};

QMap<QRgb, int> ColourCounts(const QImage& image)
{
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return counts;
}

QRgb MostCommon(const QMap<QRgb, int>& counts)
{
    QRgb common = 0;
    for (auto count = counts.begin(); count != counts.end(); ++count)
        if (count.value() > counts.value(common))
            common = count.key();
    return common;
}

// How far the text stands out: its strongest ink, against the colour that most of the area has.
double TextContrast(const TextArea& text)
{
    const QMap<QRgb, int> counts = ColourCounts(text.widget->grab(text.area).toImage());
    const QColor background(MostCommon(counts));
    double strongest = 1;
    for (auto count = counts.begin(); count != counts.end(); ++count)
        strongest = std::max(strongest, ContrastRatio(QColor(count.key()), background));
    return strongest;
}

// The text areas of a window's widgets that are on screen and enabled; frames, arrows and
// pictures left out, so only the text can stand out.
std::vector<TextArea> TextAreasOf(QWidget* window)
{
    // Without smoothing, a thin stroke shows its text colour whole, not only blended with the
    // background.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QFont sharp = widget->font();
        sharp.setStyleStrategy(QFont::StyleStrategy(sharp.styleStrategy() | QFont::NoAntialias));
        widget->setFont(sharp);
    }
    // A focused control shows its text in the palette's selection colours, which are its own pair.
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
    std::vector<TextArea> areas;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            areas.push_back({label, label->rect(), label->text()});
        else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->text().isEmpty())
            areas.push_back({edit, edit->rect().adjusted(3, 3, -3, -3), edit->text()});
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget); lines && !lines->document()->isEmpty())
            areas.push_back({lines->viewport(),
                             QRect(0, 0, lines->viewport()->width(), lines->fontMetrics().height() + 4),
                             lines->document()->firstBlock().text()});
        else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const QRect inside = button->rect().adjusted(4, 4, -4, -4);
            // A bitmap button's picture lies to the right of its caption.
            const QRect caption = button->icon().isNull() ? inside : inside.adjusted(0, 0, -inside.width() / 2, 0);
            areas.push_back({button, caption, button->text()});
        } else if (auto* combo = qobject_cast<QComboBox*>(widget))
            areas.push_back({combo, combo->rect().adjusted(3, 3, -20, -3), combo->currentText()});
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->indexAt(QPoint(4, 4)).isValid()) {
            const QModelIndex first = view->indexAt(QPoint(4, 4));
            areas.push_back(
                {view->viewport(), view->visualRect(first).adjusted(1, 1, -1, -1), first.data().toString()});
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* action : bar->actions())
                areas.push_back({bar, bar->actionGeometry(action).adjusted(2, 2, -2, -2), action->text()});
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int index = 0; index < tabs->count(); ++index)
                areas.push_back({tabs, tabs->tabRect(index).adjusted(6, 3, -6, -3), tabs->tabText(index)});
        }
    }
    return areas;
}

void ExpectReadable(const std::vector<TextArea>& areas, const std::string& where)
{
    for (const TextArea& text : areas)
        EXPECT_GE(TextContrast(text), 4.5)
            << where << ": " << text.widget->metaObject()->className() << " \"" << text.text.toStdString() << "\"";
}

class PaletteContrastTest : public SonvaleTest, public testing::WithParamInterface<PaletteCase> {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        QApplication::setPalette(GetParam().palette(defaultPalette_));
        for (const char* name : {"a.mp3", "b.mp3", "c.mid"})
            std::ofstream(start.path() + "/" + name) << "x";
        Start();
    }
    void TearDown() override
    {
        SonvaleTest::TearDown();
        QApplication::setPalette(defaultPalette_);
    }

    const QPalette defaultPalette_ = QApplication::palette();
};

// The main window in each mode, its buttons enabled as a filled list has them.
void ExpectTheMainWindowReadable(const std::string& where)
{
    for (int mode : {0, 1, 2}) {
        Form1->TabSet1->ClickTab(mode);
        for (TControl* button : {Form1->BitBtn1, Form1->play, Form1->playmid, Form1->encode, Form1->BitBtn3})
            button->setEnabled(true);
        std::vector<TextArea> areas = TextAreasOf(Form1->widget());
        for (TControl* decoration : {(TControl*)Form1->Banner1, (TControl*)Form1->LabelEffect1})
            areas.push_back({decoration->widget(), decoration->widget()->rect(), "decoration"});
        ExpectReadable(areas, where + ", mode " + std::to_string(mode));
    }
}

void ShowTheMainWindowWithAList(const std::string& item)
{
    Form1->Show();
    Form1->ListBox1->items().Add(item);
    ASSERT_TRUE(Eventually([] { return Form1->Banner1->scrollOffset() > Form1->Banner1->width(); },
                           std::chrono::seconds(5), "the banner's text in view"));
}

TEST_P(PaletteContrastTest, TheMainWindowInEachMode)
{
    ShowTheMainWindowWithAList(start.path() + "/a.mp3");
    ExpectTheMainWindowReadable("main window");
}

// The desktop may change its palette while the program runs, to any other.
TEST_P(PaletteContrastTest, ThePaletteChangedWhileTheWindowsAreOpen)
{
    ShowTheMainWindowWithAList(start.path() + "/a.mp3");
    Form3->Show();
    const auto named = [](const PaletteCase& c) { return std::string(c.name) == GetParam().name; };
    const size_t next = static_cast<size_t>(std::find_if(std::begin(PaletteCases), std::end(PaletteCases), named) -
                                            std::begin(PaletteCases) + 1) %
                        std::size(PaletteCases);
    const QPalette changed = PaletteCases[next].palette(defaultPalette_);
    QApplication::setPalette(changed);
    Form1->TabSet1->ClickTab(0);
    const auto toolFolderFace = [] {
        return QColor(MostCommon(ColourCounts(Form1->Edit1->widget()->grab().toImage())));
    };
    EXPECT_TRUE(Eventually([&] { return toolFolderFace() == changed.color(QPalette::Button); }, std::chrono::seconds(5),
                           "the tool folder's field on the new button face"))
        << toolFolderFace().name().toStdString();
    ExpectTheMainWindowReadable(std::string("main window, changed to ") + PaletteCases[next].name);
    ExpectReadable(TextAreasOf(Form3->widget()), std::string("Options, changed to ") + PaletteCases[next].name);
}

TEST_P(PaletteContrastTest, TheDialogs)
{
    Form3->Show();
    ExpectReadable(TextAreasOf(Form3->widget()), "Options");
    AboutBox->Show();
    ExpectReadable(TextAreasOf(AboutBox->widget()), "About");
}

// Shows the message as the program does and measures the box it opens, over the main window.
void ExpectTheMessageBoxReadable(const std::function<void()>& show, const std::string& where)
{
    Form1->Show();
    QApplication::setActiveWindow(Form1->widget());
    Application->recordMessageBoxes(false);
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        watch.stop();
        ExpectReadable(TextAreasOf(box), where);
        seen = true;
        box->close();
    });
    watch.start(10);
    show();
    EXPECT_TRUE(seen) << where;
}

TEST_P(PaletteContrastTest, TheMessageBoxes)
{
    ExpectTheMessageBoxReadable([] { Application->ShowMessage("A message for the user"); }, "message box");
    const std::vector<std::string> lines(20, "/home/user/Music/a file that was not found.wav");
    ExpectTheMessageBoxReadable(
        [&] {
            Application->ShowMessage(TListedMessage{"", "20 files were not found.", lines});
        },
        "message box with a list");
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteContrastTest, testing::ValuesIn(PaletteCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
