#pragma once
// A file replaced whole or not at all. The bytes go to an unnamed file in the target's folder,
// which gets a name only once it is complete and flushed to disk, so that until Commit the
// target stays as it was and no end of the process, not even kill -9, leaves anything behind
// (but in the instant between Commit's link and its rename, when a hidden temporary file
// stands for a moment). Where the file system makes no unnamed files, that hidden temporary
// file takes the unnamed file's part, removed on every failure.

#include <optional>
#include <string>
#include <sys/types.h>

class AtomicFile {
public:
    enum class Link {
        Follow,  // the file a symbolic link names is replaced, in its own folder; the link stays
        Replace, // a link standing at the path is replaced itself; what it names is left alone
    };

    // Refuses, raising std::system_error, what cannot be replaced: a missing folder, a target
    // that may not be written, one that is not a regular file.
    explicit AtomicFile(const std::string& path, Link link = Link::Follow);
    // Discards the bytes unless committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Raise std::system_error and discard the bytes when they cannot be written.
    void Write(const void* bytes, size_t count);
    void WriteAt(off_t offset, const void* bytes, size_t count);
    // Flushes the file to disk, gives it the mode of the file it replaces (a new file keeps what
    // the umask leaves of 0666), puts it in the target's place and flushes the folder.
    void Commit();

    // The file replaced: the path, or the file its links name.
    const std::string& target() const { return target_; }
    // The start of the temporary files' names, for removing those of writers that died.
    static std::string TemporaryPrefix(const std::string& target);

private:
    [[noreturn]] void Fail();
    void Discard();
    void LinkUnnamedFile();
    std::string target_;
    std::optional<mode_t> replacedMode_;
    int fd_ = -1;
    std::string temporary_; // the named temporary file, empty while the file is unnamed
};
