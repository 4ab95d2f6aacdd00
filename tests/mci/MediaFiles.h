#pragma once
// Short media files made at test time: WAVE and MIDI bytes written directly, AVI by a pipeline.

#include <string>
#include <vector>

// A 440 Hz tone, 16-bit mono at 22050 Hz.
std::string WaveBytes(int milliseconds);
// One piano chord held for the time given, after a reset and a tempo, with running status and
// channel pressure.
std::string MidiBytes(int milliseconds);
// The same in a RIFF RMID file.
std::string RmiBytes(int milliseconds);
// MIDI files whose structure is damaged, each as a decoder would meet it.
struct DamagedMidi {
    const char* name;
    std::string bytes;
};
std::vector<DamagedMidi> DamagedMidiFiles();
// Writes an AVI with a JPEG picture track and a PCM sound track; false when it could not.
bool WriteAvi(const std::string& path, int milliseconds);
