#pragma once
// Tags put into the tools' test sound files and read back from the MP3 files made of them,
// through TagLib.

#include <string>

// The fields an encoder carries over; an empty one is left out.
struct TagFields {
    std::string title, artist, album, albumArtist, track, disc, date, genre, comment;
    std::string coverMimeType; // with coverData: a front cover picture
    std::string coverData;
    bool operator==(const TagFields&) const = default;
};

// Where a sound file keeps its tags.
enum class TagPlace {
    WaveInfo,        // a WAVE file's LIST/INFO chunk
    WaveId3,         // a WAVE file's "id3 " chunk
    AiffId3,         // an AIFF file's "ID3 " chunk
    Xiph,            // a FLAC, Ogg Vorbis or Opus file's comments (and FLAC picture block or picture field)
    XiphTotalsApart, // the same, a "n/total" track or disc number as the number and a total field
};

// Writes the fields into an existing sound file.
void WriteTags(const std::string& path, TagPlace place, const TagFields& fields);

// An MP3 file's ID3v2 tag: its fields, as read with TagLib.
struct Id3Read {
    bool present = false;
    int version = 0;   // the 4 of ID3v2.4
    bool utf8 = false; // every text frame in UTF-8
    TagFields fields;
};

Id3Read ReadId3(const std::string& path);
