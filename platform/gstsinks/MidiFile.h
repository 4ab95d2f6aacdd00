#pragma once
// The structure of a Standard MIDI File (also inside a RIFF RMID file), checked before any
// decoder sees it: GStreamer's MIDI parser trusts the lengths a file gives, and a track longer
// than the file leaves it spinning or reading outside its buffer.

enum class MidiStructure { NotMidi, Whole, Damaged };

// Reads the open file from its start: the header chunk's length and fields, every chunk's length
// inside the file, as many tracks as the header counts, and each track's events to the end of
// their chunk, with running status only after a status byte.
MidiStructure CheckMidiStructure(int file);
