#pragma once
// The sinks of a pipeline: SONVALE_AUDIO_SINK and SONVALE_VIDEO_SINK (a bin description such as
// "fakesink sync=true") in place of the automatic ones.

#include <gst/gst.h>

#include <string>

// Null when the description does not parse or GStreamer lacks the automatic sink; why, when
// given, then says which.
GstElement* MakeAudioSink(std::string* why = nullptr);
GstElement* MakeVideoSink();
// The automatic audio sink falls back to a silent one when no audio output opens.
bool IsSilentFallback(GstElement* audioSink);
