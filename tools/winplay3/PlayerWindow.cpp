/*
 * Ties the list, the player, the tag reader and the view together and moves through the entries.
 * Keys, buttons and bus calls meet in the same functions. PlayEntry makes an entry current and
 * starts it; the player's callbacks then lead through Advance to the next playable entry or to
 * EndOfList. SetStatus records each change between playing, paused and stopped and tells the
 * listener, while a timer refreshes the time and picks up durations found by playing.
 */
#include "tools/winplay3/PlayerWindow.h"

#include "tools/common/ToolWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr int64_t SeekStep = 5000;
// The volume bar's steps: a hundred, five a key press.
constexpr int VolumeSteps = 100;
constexpr double VolumeStep = 0.05;

// std::endl flushes, so a program reading the output through a pipe gets each line at once.
void Say(const std::string& line) { std::cout << line << std::endl; }

// A left click puts a bar's handle where it was clicked and holds it there as a drag would, so
// the position bar seeks when the button is released (in place of one page step).
class ClickToSeek : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

// The model refers to the list_ member, so it sees each change made there and only has to be told
// which row to repaint.
PlayerWindow::PlayerWindow(PlayList list, bool quitAtEnd)
    : list_(std::move(list)), quitAtEnd_(quitAtEnd), model_(list_), playPause_(QStringLiteral("Play")),
      stop_(QStringLiteral("Stop")), previous_(QStringLiteral("Previous")), next_(QStringLiteral("Next")),
      position_(Qt::Horizontal), time_(QStringLiteral("0:00 / 0:00")), volume_(Qt::Horizontal)
{
    Build();
    player_.OnEnd = [this] { EntryEnded(); };
    player_.OnError = [this](const std::string& reason) { EntryFailed(reason); };
    tags_.OnRead = [this](int index, const Tags& tags) { TagsRead(index, tags); };
    model_.OnTagsWanted = [this](int row) { tags_.Request(row, list_.path(row)); };
    connect(&clock_, &QTimer::timeout, this, [this] { ShowTime(); });
    clock_.start(250);
}

void PlayerWindow::Build()
{
    ShowAsToolWindow(this);
    entries_.setAccessibleName(QStringLiteral("Entries"));
    position_.setAccessibleName(QStringLiteral("Position"));
    volume_.setAccessibleName(QStringLiteral("Volume"));
    setWindowTitle(QStringLiteral("winplay3"));
    // A flat tree view: every row as high as the first, and a changed row is repainted alone (a
    // list view lays out every row again on any change, which costs a long list at each entry).
    entries_.setUniformRowHeights(true);
    entries_.setRootIsDecorated(false);
    entries_.setItemsExpandable(false);
    entries_.setHeaderHidden(true);
    entries_.setModel(&model_);
    entries_.setToolTip(QStringLiteral("Return or a double click plays the selected entry"));
    connect(&entries_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { PlayEntry(index.row()); });

    QMenu* play = menu_.addMenu(QStringLiteral("&Play"));
    AddAction(playPauseAction_, QStringLiteral("Play/Pause"), {Qt::Key_Space}, [this] { PlayPause(); });
    AddAction(stopAction_, QStringLiteral("Stop"), {}, [this] { Stop(); });
    AddAction(previousAction_, QStringLiteral("Previous entry"), {Qt::Key_PageUp, Qt::CTRL | Qt::Key_Left},
              [this] { Previous(); });
    AddAction(nextAction_, QStringLiteral("Next entry"), {Qt::Key_PageDown, Qt::CTRL | Qt::Key_Right},
              [this] { Next(); });
    AddAction(backAction_, QStringLiteral("Back 5 s"), {Qt::Key_Left}, [this] { SeekBy(-SeekStep); });
    AddAction(forwardAction_, QStringLiteral("Forward 5 s"), {Qt::Key_Right}, [this] { SeekBy(SeekStep); });
    AddAction(playSelectedAction_, QStringLiteral("Play selected entry"), {Qt::Key_Return, Qt::Key_Enter},
              [this] { PlaySelected(); });
    AddAction(louderAction_, QStringLiteral("Volume up"), {Qt::Key_Plus, Qt::Key_Equal},
              [this] { setVolume(volume() + VolumeStep); });
    AddAction(quieterAction_, QStringLiteral("Volume down"), {Qt::Key_Minus},
              [this] { setVolume(volume() - VolumeStep); });
    AddAction(closeAction_, QStringLiteral("Close"), {Qt::Key_Escape, Qt::CTRL | Qt::Key_Q}, [this] { close(); });
    for (QAction* action : {&playPauseAction_, &stopAction_, &previousAction_, &nextAction_, &backAction_,
                            &forwardAction_, &playSelectedAction_, &louderAction_, &quieterAction_, &closeAction_})
        play->addAction(action);

    playPause_.setToolTip(QStringLiteral("Pause or resume (Space)"));
    stop_.setToolTip(QStringLiteral("Stop"));
    previous_.setToolTip(QStringLiteral("Previous entry (Page Up, Ctrl+Left)"));
    next_.setToolTip(QStringLiteral("Next entry (Page Down, Ctrl+Right)"));
    position_.setToolTip(QStringLiteral("Click or drag to seek; Left and Right seek 5 s"));
    // One style serves both bars. A widget does not own the style set on it, so the window is made
    // its parent and deletes it.
    auto* style = new ClickToSeek;
    style->setParent(this);
    position_.setStyle(style);
    // The bars and buttons take no focus, so the keyboard stays with the list.
    position_.setFocusPolicy(Qt::NoFocus);
    volume_.setToolTip(QStringLiteral("Volume (+ and -)"));
    volume_.setRange(0, VolumeSteps);
    // Set before valueChanged is connected, so setting up the bar does not call setVolume. The
    // full bar matches the player's starting volume of 1.
    volume_.setValue(VolumeSteps);
    volume_.setStyle(style);
    volume_.setFocusPolicy(Qt::NoFocus);
    volume_.setMaximumWidth(100);
    connect(&volume_, &QSlider::valueChanged, this, [this](int value) { setVolume(double(value) / VolumeSteps); });
    // A drag seeks once, at its release. The bar's range is in milliseconds, so its value is the
    // position itself.
    connect(&position_, &QSlider::sliderReleased, this, [this] { SeekTo(position_.value()); });
    connect(&playPause_, &QPushButton::clicked, this, [this] { PlayPause(); });
    connect(&stop_, &QPushButton::clicked, this, [this] { Stop(); });
    connect(&previous_, &QPushButton::clicked, this, [this] { Previous(); });
    connect(&next_, &QPushButton::clicked, this, [this] { Next(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {&previous_, &playPause_, &stop_, &next_}) {
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    auto* timeline = new QHBoxLayout;
    timeline->addWidget(&position_);
    timeline->addWidget(&time_);
    timeline->addWidget(&volume_);
    // The layout makes these widgets children of the window. They are members too, and so are
    // destroyed before the base class deletes the children that remain.
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(&menu_);
    layout->addWidget(&entries_);
    layout->addLayout(buttons);
    layout->addLayout(timeline);
    resize(420, 300);
}

// The action's keys work anywhere in the window, and its menu item names them.
void PlayerWindow::AddAction(QAction& action, const QString& text, const QList<QKeySequence>& keys,
                             std::function<void()> run)
{
    action.setText(text);
    action.setShortcuts(keys);
    action.setShortcutContext(Qt::WindowShortcut);
    addAction(&action);
    connect(&action, &QAction::triggered, this, [run = std::move(run)] { run(); });
}

void PlayerWindow::Start()
{
    // A list that is empty or wholly unplayable ends at once, and with quitAtEnd_ set that quits
    // the program.
    const int first = list_.NextPlayable(-1);
    if (first < 0)
        return EndOfList();
    PlayEntry(first);
}

void PlayerWindow::PlayEntry(int index)
{
    // The arrow moves from one row to another, so the old index is kept and both rows are
    // repainted.
    const int previous = list_.current();
    list_.setCurrent(index);
    model_.RowChanged(previous);
    model_.RowChanged(index);
    entries_.setCurrentIndex(model_.index(index));
    entries_.scrollTo(model_.index(index));
    // Asked for here as well as by the view, since the window title and the bus need the tags even
    // when the row is not on screen.
    tags_.Request(index, list_.path(index));
    Say("playing " + std::to_string(index + 1) + ": " + list_.path(index));
    // A failure comes back as a queued call, so this function finishes and sets Playing before
    // EntryFailed runs. A run of bad files thus goes through the event loop one by one instead of
    // nesting calls.
    player_.Open(list_.path(index));
    player_.Play();
    SetStatus(Status::Playing);
}

void PlayerWindow::EntryEnded()
{
    Say("ended " + std::to_string(list_.current() + 1) + ": " + list_.path(list_.current()));
    Advance();
}

void PlayerWindow::EntryFailed(const std::string& reason)
{
    const int index = list_.current();
    // The mark stays: Next, Previous and Advance pass over this entry from now on, though a double
    // click can still try it again.
    list_.MarkUnplayable(index, reason);
    model_.RowChanged(index);
    Say("skipped " + std::to_string(index + 1) + ": " + list_.path(index) + ": " + list_.reason(index));
    Advance();
}

void PlayerWindow::Advance()
{
    const int next = list_.NextPlayable(list_.current());
    if (next < 0)
        return EndOfList();
    PlayEntry(next);
}

void PlayerWindow::EndOfList()
{
    player_.Stop();
    // The index is saved because its row must lose the arrow after the current entry is cleared.
    // Clearing comes before SetStatus, whose listeners read the current entry.
    const int last = list_.current();
    list_.setCurrent(-1);
    model_.RowChanged(last);
    Say("end of list");
    SetStatus(Status::Stopped);
    if (quitAtEnd_)
        QApplication::quit();
}

void PlayerWindow::TagsRead(int index, const Tags& tags)
{
    // The reader names the entry, as another may be current by the time its tags arrive. Only the
    // current entry's tags also touch the window title and the listener.
    list_.setTags(index, tags);
    model_.RowChanged(index);
    if (index == list_.current()) {
        ShowTitle();
        Changed();
    }
}

void PlayerWindow::Play()
{
    // No entry is current before the first play and after the end of the list, so both begin at
    // the first playable one. Stop keeps the current entry, and Play then starts it over.
    if (list_.current() < 0)
        return Start();
    player_.Play();
    SetStatus(Status::Playing);
}

void PlayerWindow::Pause()
{
    // Pausing a stopped player would bring its pipeline up again and show a halted file as paused.
    if (status_ != Status::Playing)
        return;
    player_.Pause();
    SetStatus(Status::Paused);
}

void PlayerWindow::PlayPause()
{
    if (status_ == Status::Playing)
        Pause();
    else
        Play();
}

void PlayerWindow::Stop()
{
    player_.Stop();
    SetStatus(Status::Stopped);
}

void PlayerWindow::Previous()
{
    const int previous = list_.PreviousPlayable(list_.current());
    if (previous >= 0)
        PlayEntry(previous);
}

void PlayerWindow::Next()
{
    // At the last playable entry nothing happens and the play goes on; only Advance turns that
    // case into the end of the list.
    const int next = list_.NextPlayable(list_.current());
    if (next >= 0)
        PlayEntry(next);
}

void PlayerWindow::PlaySelected()
{
    const QModelIndex selected = entries_.currentIndex();
    if (selected.isValid())
        PlayEntry(selected.row());
}

void PlayerWindow::SeekBy(int64_t offset)
{
    // An unknown position is -1, and adding the offset to it would jump to near the start of the
    // file.
    const int64_t position = player_.position();
    if (position >= 0)
        SeekTo(position + offset);
}

void PlayerWindow::SeekTo(int64_t position)
{
    if (list_.current() < 0)
        return;
    const int64_t duration = player_.duration();
    // With a duration of 180000, 183000 becomes 180000 and -2000 becomes 0. An unknown duration
    // leaves only the lower bound. Listeners get this bounded position, not the one asked for.
    position = std::max<int64_t>(0, duration > 0 ? std::min(position, duration) : position);
    player_.Seek(position);
    ShowTime();
    if (OnSeeked)
        OnSeeked(position);
}

void PlayerWindow::setVolume(double volume)
{
    // The player bounds the volume, so the comparison uses its own values: "Volume up" at 1
    // changes nothing and is not announced.
    const double before = player_.volume();
    player_.setVolume(volume);
    // The bar shows it to the step: a value set elsewhere (the keys, the bus) moves the handle.
    const int step = static_cast<int>(std::lround(player_.volume() * VolumeSteps));
    if (volume_.value() != step) {
        // Unblocked, the bar would call setVolume again with its rounded value, turning 0.333 into
        // 0.33.
        const QSignalBlocker quiet(volume_);
        volume_.setValue(step);
    }
    if (player_.volume() != before)
        Changed();
}

void PlayerWindow::SetStatus(Status status)
{
    status_ = status;
    playPause_.setText(status == Status::Playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    ShowTitle();
    Changed();
}

void PlayerWindow::ShowTitle()
{
    const int current = list_.current();
    // A stopped entry is still current, but the title then names the program alone.
    setWindowTitle(current >= 0 && status_ != Status::Stopped
                       ? QString::fromUtf8(list_.title(current)) + QStringLiteral(" \u2013 winplay3")
                       : QStringLiteral("winplay3"));
}

// One tick's work is the current entry's alone, whatever the list's length.
void PlayerWindow::ShowTime()
{
    const int64_t duration = player_.duration();
    const int64_t position = player_.position();
    const int current = list_.current();
    // Storing the duration makes the next tick find it equal, so a found length is announced once
    // and not at each tick. The player's value replaces a differing one from the tags.
    if (current >= 0 && duration > 0 && list_.duration(current) != duration) {
        list_.setDuration(current, duration);
        model_.RowChanged(current);
        Changed();
    }
    // While the handle is held down the tick leaves it alone, or it would be pulled back during a
    // drag.
    if (!position_.isSliderDown()) {
        // The range goes first because the bar cuts its value to the range in force, which may be
        // that of a shorter file.
        position_.setRange(0, static_cast<int>(duration > 0 ? duration : 0));
        position_.setValue(static_cast<int>(position > 0 ? position : 0));
    }
    time_.setText(Minutes(position) + QStringLiteral(" / ") + Minutes(duration));
}

void PlayerWindow::Changed()
{
    // Calling an empty std::function throws, so a window without a listener must skip it.
    if (OnChanged)
        OnChanged();
}
