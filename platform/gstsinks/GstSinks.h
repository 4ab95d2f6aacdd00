#pragma once
// The sinks of a pipeline: SONVALE_AUDIO_SINK and SONVALE_VIDEO_SINK (a bin description such as
// "fakesink sync=true") in place of the default ones: the automatic audio sink, and a video sink
// for the session's display (Wayland: the Wayland sink, then the GL sink; X11: the Xv sink, then
// the plain X sink), never one that takes over the console.

#include <gst/gst.h>

#include <string>

// Null when the description does not parse or GStreamer lacks the automatic sink; why, when
// given, then says which.
GstElement* MakeAudioSink(std::string* why = nullptr);
// Null also when no sink for the display opens, or there is no display.
GstElement* MakeVideoSink();
// The automatic audio sink falls back to a silent one when no audio output opens.
bool IsSilentFallback(GstElement* audioSink);
