#pragma once
// What the media devices and our player do alike with a playbin: its audio-only flags, and its
// bus handled on the thread that posts each message.

#include <gst/gst.h>

// playbin's flags: audio, and volume in software.
inline constexpr int PlaybinAudioOnly = 0x02 | 0x10;

// Null when GStreamer has no playbin.
GstElement* MakePlaybin(GstBusSyncHandler handler, gpointer data);
// Halts the pipeline before the handler is taken off, so no streaming thread calls it after.
void ReleasePlaybin(GstElement* playbin);
