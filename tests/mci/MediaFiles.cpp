/*
 * Builds short test media as byte strings in memory, and an AVI on disk through a GStreamer
 * pipeline. RIFF sizes go through PutLittle, MIDI header fields through PutBig and MIDI delta
 * times through PutVarying. RmiBytes wraps what MidiBytes returns. The damaged files come from
 * Smf, which writes the lengths and counts it is given even where they contradict the track.
 */
#include "tests/mci/MediaFiles.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdint>

namespace {

void PutLittle(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i) & 0xff);
}

void PutBig(std::string& bytes, uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        bytes += char(value >> (8 * i) & 0xff);
}

// A MIDI variable-length quantity.
void PutVarying(std::string& bytes, uint32_t value)
{
    // Built from the low end: the last byte has its top bit clear, and the ones put in front have
    // it set to say that more follow. 288 gives 0x82 0x20, as 2 * 128 + 32; zero still gives one
    // byte.
    std::string groups(1, char(value & 0x7f));
    while (value >>= 7)
        groups.insert(groups.begin(), char(0x80 | (value & 0x7f)));
    bytes += groups;
}

} // namespace

// A 44-byte header, then two bytes a sample: 300 ms gives 6615 samples and 13230 bytes of data.
// Zero milliseconds leaves just the header.
std::string WaveBytes(int milliseconds)
{
    constexpr uint32_t rate = 22050;
    const uint32_t samples = rate * milliseconds / 1000;
    std::string bytes = "RIFF";
    PutLittle(bytes, 36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    PutLittle(bytes, 16, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, rate, 4);
    PutLittle(bytes, rate * 2, 4);
    PutLittle(bytes, 2, 2);
    PutLittle(bytes, 16, 2);
    bytes += "data";
    PutLittle(bytes, samples * 2, 4);
    // The cast to int16_t comes first because converting a negative double straight to an unsigned
    // type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        PutLittle(bytes, uint16_t(int16_t(16000 * std::sin(2 * M_PI * 440 * i / rate))), 2);
    return bytes;
}

std::string MidiBytes(int milliseconds)
{
    // 480 ticks a quarter note at the default 120 beats a minute: 0.96 ticks a millisecond.
    const uint32_t ticks = uint32_t(milliseconds) * 96 / 100;
    // Built before the header, which states its length. The literals with zero bytes need explicit
    // lengths, or they would end at the first one.
    std::string track;
    // A General MIDI reset and a tempo first, as files often begin; the chord's notes after the
    // first take running status.
    track += std::string("\x00\xf0\x05\x7e\x7f\x09\x01\xf7", 8);
    track += std::string("\x00\xff\x51\x03\x07\xa1\x20", 7);
    track += std::string("\x00\xc0\x00", 3);
    track += std::string{'\x00', '\x90', '\x3c', '\x64'};
    for (int note : {64, 67})
        track += std::string{'\x00', char(note), '\x64'};
    // Channel pressure takes one data byte; the held time after it begins with a byte of 0x80 or
    // more from 134 ms on, which a check reading two data bytes would take as data.
    track += std::string("\x00\xd0\x40", 3);
    // The delay before the first note-off is what holds the chord: 288 ticks for 300 ms.
    PutVarying(track, ticks);
    track += std::string{'\x80', '\x3c', '\x00'};
    for (int note : {64, 67})
        track += std::string{'\x00', '\x80', char(note), '\x00'};
    track += std::string("\x00\xff\x2f\x00", 4);
    std::string bytes = "MThd";
    PutBig(bytes, 6, 4);
    PutBig(bytes, 0, 2);
    PutBig(bytes, 1, 2);
    PutBig(bytes, 480, 2);
    bytes += "MTrk";
    PutBig(bytes, uint32_t(track.size()), 4);
    return bytes + track;
}

std::string RmiBytes(int milliseconds)
{
    std::string midi = MidiBytes(milliseconds);
    std::string form = "RMIDdata";
    // The data length leaves out the padding byte, the outer RIFF size counts it. For 300 ms the
    // MIDI file has 70 bytes and needs none; under 134 ms it has 69 and one zero follows.
    PutLittle(form, uint32_t(midi.size()), 4);
    form += midi + std::string(midi.size() % 2, '\0');
    std::string bytes = "RIFF";
    PutLittle(bytes, uint32_t(form.size()), 4);
    return bytes + form;
}

namespace {

std::string Smf(uint32_t headerLength, uint32_t format, uint32_t tracks, const std::string& track, uint32_t trackLength)
{
    std::string bytes = "MThd";
    PutBig(bytes, headerLength, 4);
    PutBig(bytes, format, 2);
    PutBig(bytes, tracks, 2);
    PutBig(bytes, 480, 2);
    bytes += "MTrk";
    PutBig(bytes, trackLength, 4);
    return bytes + track;
}

const std::string EndOfTrack("\x00\xff\x2f\x00", 4);
// One note held for 480 ticks: 0x83 0x60 is 3 * 128 + 96.
const std::string Chord = std::string("\x00\x90\x3c\x64\x83\x60\x80\x3c\x00", 9) + EndOfTrack;

} // namespace

std::vector<DamagedMidi> DamagedMidiFiles()
{
    const std::string noteOnCut("\x00\x90\x3c", 3);
    // The byte after the delta time is below 0x80, so it is data for a status that was not given
    // yet.
    const std::string noStatus = std::string("\x00\x3c\x64", 3) + EndOfTrack;
    return {
        {"TrackLengthPastTheEnd", Smf(6, 1, 1, noteOnCut, 0xffffffff)},
        {"HeaderLengthPastTheEnd", Smf(0xffffffff, 1, 1, Chord, uint32_t(Chord.size()))},
        {"ZeroTracks", Smf(6, 1, 0, Chord, uint32_t(Chord.size()))},
        {"FewerTracksThanCounted", Smf(6, 1, 2, Chord, uint32_t(Chord.size()))},
        {"TrackCutInAnEvent", Smf(6, 0, 1, noteOnCut, uint32_t(noteOnCut.size()))},
        {"RunningStatusWithoutAStatusByte", Smf(6, 0, 1, noStatus, uint32_t(noStatus.size()))},
    };
}

bool WriteAvi(const std::string& path, int milliseconds)
{
    gst_init(nullptr, nullptr);
    // Both counts round down: 300 ms gives 9 frames and 12 blocks. Below 34 ms there is no frame
    // at all.
    const int frames = 30 * milliseconds / 1000;
    const int blocks = 44100 * milliseconds / 1000 / 1024;
    const std::string description =
        "videotestsrc num-buffers=" + std::to_string(frames) +
        " ! video/x-raw,width=64,height=48,framerate=30/1 ! jpegenc ! avimux name=mux ! filesink location=\"" + path +
        "\" audiotestsrc num-buffers=" + std::to_string(blocks) + " samplesperbuffer=1024 ! audioconvert ! mux.";
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    if (!pipeline)
        return false;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // The buffer counts end both sources, and avimux completes the file at the end of the stream,
    // so success needs EOS. An error, or 10 seconds without either message, gives false.
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool written = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // An element has to be back in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return written;
}
