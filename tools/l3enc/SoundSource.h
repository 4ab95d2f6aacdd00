#pragma once
// A sound file (WAVE, AIFF, FLAC, Ogg Vorbis or Opus) read as interleaved float samples, whatever
// its sample format.

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class SoundSource {
public:
    // Raises EncodeError for a missing or unreadable file, a path that is not a regular file (or
    // a link to one), a file that is no sound file it can read or one of another kind, or one
    // with more than two channels. Every open, each chunk's too, is checked the same way and
    // never waits.
    explicit SoundSource(const std::string& path);

    const std::string& path() const { return path_; }
    int channels() const { return info_.channels; }
    int sampleRate() const { return info_.samplerate; }
    int64_t frames() const { return info_.frames; }
    // libsndfile's container | sample format.
    int format() const { return info_.format; }
    // Whether a Seek lands on the very sample asked for, so chunks can start anywhere.
    bool seeksExactly() const;
    // The data sizes of the file's chunks of a four-letter id, in WAVE and AIFF files; none in
    // files of other kinds.
    std::vector<int64_t> ChunkSizes(const char* id) const;
    // The file itself, whatever path or link named it.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    // Moves to a frame, so the next Read starts there.
    void Seek(int64_t frame);
    // Reads up to count frames into samples; 0 at the end.
    int64_t Read(float* samples, int64_t count);

private:
    std::string path_;
    SF_INFO info_{};
    dev_t device_ = 0;
    ino_t inode_ = 0;
    struct Close {
        void operator()(SNDFILE* file) const { sf_close(file); }
    };
    std::unique_ptr<SNDFILE, Close> file_;
};
