/*
 * Opens a sound file through libsndfile and refuses, each with its own exit code, content it
 * cannot read, other kinds and more than two channels. The object then owns one handle whose
 * position Seek and Read share: Read goes on where the last call stopped. Both raise EncodeError
 * with libsndfile's reason when the handle fails them.
 */
#include "tools/l3enc/SoundSource.h"

#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/InputFile.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// The kinds whose length and seeking were checked sample by sample.
bool IsTaken(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_FLAC: return true;
    // Ogg holds several codecs, so here the sample format decides as well as the container.
    case SF_FORMAT_OGG:
        return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS || (format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS;
    default: return false;
    }
}

} // namespace

SoundSource::SoundSource(const std::string& path) : path_(path)
{
    struct stat status = {};
    // SF_TRUE hands the descriptor to libsndfile, which closes it along with the handle.
    file_.reset(sf_open_fd(OpenInputFile(path, status), SFM_READ, &info_, SF_TRUE));
    device_ = status.st_dev;
    inode_ = status.st_ino;
    // With no handle to ask, sf_strerror(nullptr) gives the reason of the failed open.
    if (!file_)
        throw EncodeError(ExitCode::NotSound, "input is not a sound file the encoder can read: " + path + " (" +
                                                  sf_strerror(nullptr) + ")");
    if (!IsTaken(info_.format))
        throw EncodeError(ExitCode::OtherKind,
                          "input is a sound file of a kind the encoder does not read "
                          "(it reads WAVE, AIFF, FLAC, Ogg Vorbis and Opus): " +
                              path);
    if (info_.channels > 2)
        throw EncodeError(ExitCode::TooManyChannels, "input has " + std::to_string(info_.channels) +
                                                         " channels, only mono and stereo can be encoded: " + path);
}

bool SoundSource::seeksExactly() const
{
    // libsndfile's Vorbis seek lands near the frame asked for, not on it.
    return (info_.format & SF_FORMAT_SUBMASK) != SF_FORMAT_VORBIS;
}

std::vector<int64_t> SoundSource::ChunkSizes(const char* id) const
{
    SF_CHUNK_INFO wanted{};
    std::snprintf(wanted.id, sizeof wanted.id, "%s", id);
    // "LIST" gives 4: the terminating zero is not part of the id.
    wanted.id_size = static_cast<unsigned>(std::strlen(wanted.id));
    std::vector<int64_t> sizes;
    // The iterator becomes null after the last match, so a file without such a chunk gives an
    // empty list.
    for (SF_CHUNK_ITERATOR* chunk = sf_get_chunk_iterator(file_.get(), &wanted); chunk;
         chunk = sf_next_chunk_iterator(chunk)) {
        SF_CHUNK_INFO found{};
        if (sf_get_chunk_size(chunk, &found) == SF_ERR_NO_ERROR)
            sizes.push_back(found.datalen);
    }
    return sizes;
}

void SoundSource::Seek(int64_t frame)
{
    if (sf_seek(file_.get(), frame, SEEK_SET) != frame)
        throw EncodeError(ExitCode::InputUnreadable,
                          "input file cannot be read: " + path_ + " (" + sf_strerror(file_.get()) + ")");
}

int64_t SoundSource::Read(float* samples, int64_t count)
{
    // samples needs room for count times channels() floats: 1152 stereo frames fill 2304.
    const sf_count_t read = sf_readf_float(file_.get(), samples, count);
    // A short read alone is just the end of the sound; only a recorded error makes it a failure.
    if (read < count && sf_error(file_.get()) != SF_ERR_NO_ERROR)
        throw EncodeError(ExitCode::InputUnreadable,
                          "input file cannot be read: " + path_ + " (" + sf_strerror(file_.get()) + ")");
    return read;
}
