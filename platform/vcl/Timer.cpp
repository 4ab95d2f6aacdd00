/*
 * Drives Tick from a QTimer; the constructor and both setters go through Restart, which begins a
 * whole new interval.
 */
#include "platform/vcl/Timer.h"

#include "platform/vcl/Application.h"

#include <QTimer>

#include <algorithm>

struct TTimer::Clock {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), clock_(std::make_unique<Clock>())
{
    QObject::connect(&clock_->timer, &QTimer::timeout, &clock_->timer, [this] { Tick(); });
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::setInterval(int milliseconds)
{
    // Setting the same value again must not restart the wait already under way.
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void TTimer::Tick()
{
    Application->DeliverPostedMessages();
    Fire(this, OnTimer);
}

void TTimer::Restart()
{
    clock_->timer.stop();
    // An interval of 5 runs at 10, while interval() still returns 5.
    if (enabled_)
        clock_->timer.start(std::max(interval_, TimerMinimumInterval));
}
