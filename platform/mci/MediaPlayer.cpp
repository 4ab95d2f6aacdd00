#include "platform/mci/MediaPlayer.h"

TMediaPlayer::TMediaPlayer(TComponent* owner) : TComponent(owner) {}

void TMediaPlayer::Stop()
{
    notify_ = false;
    if (!deviceOpen_)
        throw EMCIDeviceError("No MCI device open");
}
