#include "platform/vcl/Timer.h"

#include "platform/vcl/Application.h"

#include <QTimer>

#include <algorithm>

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(new QTimer)
{
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
    Restart();
}

TTimer::~TTimer() { delete timer_; }

void TTimer::setInterval(int milliseconds)
{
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
    timer_->stop();
    if (enabled_)
        timer_->start(std::max(interval_, TimerMinimumInterval));
}
