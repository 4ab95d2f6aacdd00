#include "tools/winplay3/PlayerWindow.h"

#include "tools/common/ToolWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iostream>

namespace {

QString Minutes(int64_t milliseconds)
{
    const int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void Say(const std::string& line) { std::cout << line << std::endl; }

} // namespace

PlayerWindow::PlayerWindow(PlayList list, bool quitAtEnd)
    : list_(std::move(list)), quitAtEnd_(quitAtEnd), playPause_(QStringLiteral("Play")), stop_(QStringLiteral("Stop")),
      previous_(QStringLiteral("Previous")), next_(QStringLiteral("Next")), position_(Qt::Horizontal),
      time_(QStringLiteral("0:00 / 0:00"))
{
    ShowAsToolWindow(this);
    entries_.setAccessibleName(QStringLiteral("Entries"));
    position_.setAccessibleName(QStringLiteral("Position"));
    setWindowTitle(QStringLiteral("winplay3"));
    for (int i = 0; i < list_.count(); ++i) {
        entries_.addItem(QString());
        ShowEntry(i);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {&previous_, &playPause_, &stop_, &next_})
        buttons->addWidget(button);
    auto* timeline = new QHBoxLayout;
    timeline->addWidget(&position_);
    timeline->addWidget(&time_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&entries_);
    layout->addLayout(buttons);
    layout->addLayout(timeline);
    resize(420, 300);

    player_.OnEnd = [this] { EntryEnded(); };
    player_.OnError = [this](const std::string& reason) { EntryFailed(reason); };
    connect(&playPause_, &QPushButton::clicked, this, [this] { PlayPauseClick(); });
    connect(&stop_, &QPushButton::clicked, this, [this] { StopClick(); });
    connect(&previous_, &QPushButton::clicked, this, [this] { PreviousClick(); });
    connect(&next_, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(&entries_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { PlayEntry(entries_.row(item)); });
    connect(&position_, &QSlider::sliderReleased, this, [this] { player_.Seek(position_.value()); });
    connect(&clock_, &QTimer::timeout, this, [this] { ShowTime(); });
    clock_.start(250);
}

void PlayerWindow::Start()
{
    const int first = list_.NextPlayable(-1);
    if (first < 0)
        return EndOfList();
    PlayEntry(first);
}

void PlayerWindow::PlayEntry(int index)
{
    const int previous = list_.current();
    list_.setCurrent(index);
    if (previous >= 0)
        ShowEntry(previous);
    ShowEntry(index);
    entries_.setCurrentRow(index);
    Say("playing " + std::to_string(index + 1) + ": " + list_.path(index));
    player_.Open(list_.path(index));
    player_.Play();
    playPause_.setText(QStringLiteral("Pause"));
}

void PlayerWindow::EntryEnded()
{
    Say("ended " + std::to_string(list_.current() + 1) + ": " + list_.path(list_.current()));
    Advance();
}

void PlayerWindow::EntryFailed(const std::string& reason)
{
    const int index = list_.current();
    list_.MarkUnplayable(index, reason);
    ShowEntry(index);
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
    const int last = list_.current();
    list_.setCurrent(-1);
    if (last >= 0)
        ShowEntry(last);
    playPause_.setText(QStringLiteral("Play"));
    Say("end of list");
    if (quitAtEnd_)
        QApplication::quit();
}

void PlayerWindow::PlayPauseClick()
{
    if (player_.playing()) {
        player_.Pause();
        playPause_.setText(QStringLiteral("Play"));
    } else if (list_.current() < 0) {
        Start();
    } else {
        player_.Play();
        playPause_.setText(QStringLiteral("Pause"));
    }
}

void PlayerWindow::StopClick()
{
    player_.Stop();
    playPause_.setText(QStringLiteral("Play"));
}

void PlayerWindow::PreviousClick()
{
    const int previous = list_.PreviousPlayable(list_.current());
    if (previous >= 0)
        PlayEntry(previous);
}

void PlayerWindow::NextClick()
{
    const int next = list_.NextPlayable(list_.current());
    if (next >= 0)
        PlayEntry(next);
}

// The current entry is marked with an arrow, an unplayable one with its reason.
void PlayerWindow::ShowEntry(int index)
{
    QString text = QString::fromUtf8(list_.path(index));
    if (list_.unplayable(index))
        text += QStringLiteral("  (") + QString::fromUtf8(list_.reason(index)) + QLatin1Char(')');
    QListWidgetItem* item = entries_.item(index);
    item->setText((index == list_.current() ? QStringLiteral("\u25B6 ") : QStringLiteral("   ")) + text);
    QFont font = item->font();
    font.setBold(index == list_.current());
    item->setFont(font);
    item->setForeground(list_.unplayable(index) ? QBrush(Qt::gray) : QBrush());
}

void PlayerWindow::ShowTime()
{
    const int64_t duration = player_.duration();
    const int64_t position = player_.position();
    if (!position_.isSliderDown()) {
        position_.setRange(0, static_cast<int>(duration > 0 ? duration : 0));
        position_.setValue(static_cast<int>(position > 0 ? position : 0));
    }
    time_.setText(Minutes(position) + QStringLiteral(" / ") + Minutes(duration));
}
