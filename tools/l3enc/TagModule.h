#pragma once
// The tags are read and the MP3's written through TagLib in a module of its own, which the
// encoder loads only for an input that may hold tags, so that a run on a WAVE or AIFF file
// without any starts without TagLib.

#include <vector>

// An ID3v2.4 tag (text in UTF-8) of the tags of the sound file open on fd, of libsndfile's kind
// format; empty when it has none, or none that can be read. Closes fd.
using TRenderTag = std::vector<unsigned char>(int fd, int format);

// The module's entry, found by this name.
inline constexpr const char* RenderTagSymbol = "SonvaleRenderTag";
extern "C" TRenderTag* const SonvaleRenderTag;
