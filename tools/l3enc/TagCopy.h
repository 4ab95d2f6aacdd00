#pragma once
// The input's tags carried over into the MP3: title, artist, album, album artist, track and disc
// numbers, date, genre, comment and the cover picture, read from a WAVE file's LIST/INFO and
// "id3 " chunks, an AIFF file's ID3 chunk, and FLAC, Ogg Vorbis and Opus comments and pictures.

#include "tools/l3enc/SoundSource.h"

#include <vector>

// An ID3v2.4 tag (text in UTF-8) for the start of the MP3; empty when the input has no tag, or
// one that cannot be read (the sound is encoded all the same). Raises EncodeError when the
// input cannot be opened again, or its tags' module does not load.
std::vector<unsigned char> CopiedTag(const SoundSource& source);
