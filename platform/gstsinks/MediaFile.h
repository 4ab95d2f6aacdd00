#pragma once
// What a file must be before a pipeline is given it: a regular file (a link to one is fine) that
// can be read and, when it holds MIDI, whole in its structure. The kind of file is taken from
// stat, so a FIFO, a device or a socket is never opened.

#include <string>

enum class MediaFileFault { None, NotFound, NotReadable, Folder, Fifo, Device, Socket, DamagedMidi };

MediaFileFault CheckMediaFile(const std::string& path);

// "a folder", "a FIFO", "a device", "a socket": what a file that is not regular is.
const char* KindOfSpecialFile(MediaFileFault fault);
