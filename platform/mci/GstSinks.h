#pragma once
// The sinks of a device's pipeline: SONVALE_AUDIO_SINK and SONVALE_VIDEO_SINK (a bin
// description such as "fakesink sync=true") in place of the automatic ones.

#include <gst/gst.h>

// Null when the description does not parse.
GstElement* MakeAudioSink();
GstElement* MakeVideoSink();
// The automatic audio sink falls back to a silent one when no audio output opens.
bool IsSilentFallback(GstElement* audioSink);
