#pragma once
// The timer. A tick never runs while a posted message waits: the waiting messages are handled
// first. Intervals below the platform's 10 ms minimum run at 10 ms.

#include "platform/vcl/Component.h"

#include <memory>

inline constexpr int TimerMinimumInterval = 10; // milliseconds

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Fires one tick now, as the loop would.
    void Tick();

    TNotifyEvent OnTimer;

private:
    void Restart();
    struct Clock;
    std::unique_ptr<Clock> clock_;
    int interval_ = 1000;
    bool enabled_ = true;
};
