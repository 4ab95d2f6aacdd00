#include "platform/rtl/AtomicFile.h"

#include "platform/rtl/FolderPath.h"
#include "platform/rtl/FollowLinks.h"
#include "platform/rtl/ReplaceCalls.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// The umask takes its part when the file is made, as for any new file.
constexpr mode_t NewFileMode = 0666;
constexpr int MostNamesTried = 100;
constexpr std::string_view TemporarySuffix = ".tmp-";
constexpr size_t RandomLength = 6;

[[noreturn]] void Raise(int error) { throw std::system_error(error, std::generic_category()); }

std::string RandomLetters()
{
    static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::string letters(RandomLength, ' ');
    for (char& letter : letters)
        letter = Letters[random() % Letters.size()];
    return letters;
}

// Hands writeOnce (the bytes left, their count, how many are written) the rest of the bytes until
// all are written, going on after an interruption; false, with errno set, on an error.
template <typename WriteOnce>
bool WriteWhole(const void* bytes, size_t count, WriteOnce writeOnce)
{
    const char* const first = static_cast<const char*>(bytes);
    for (size_t done = 0; done < count;) {
        const ssize_t written = writeOnce(first + done, count - done, done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Tries make on fresh names that start with prefix until one is not taken. Empty, with errno
// set, when none could be made.
template <typename Make>
std::string UniqueName(const std::string& prefix, Make make)
{
    for (int tried = 0; tried < MostNamesTried; ++tried) {
        std::string name = prefix + RandomLetters();
        if (make(name))
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The replacement takes the permissions of the file it replaces; nothing when there is none, or
// only a link that is itself replaced. A file that may not be written is refused as writing it
// in place would be, and so is anything but a regular file: a save never puts a file in the
// place of a device, a pipe or a folder.
std::optional<mode_t> ModeOfReplaced(const std::string& target)
{
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        Raise(errno);
    }
    if (S_ISLNK(info.st_mode))
        return std::nullopt;
    if (S_ISDIR(info.st_mode))
        Raise(EISDIR);
    if (!S_ISREG(info.st_mode))
        Raise(EACCES);
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Raise(errno);
    close(fd);
    return info.st_mode & 07777;
}

bool MakesNoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The rename is on disk once its folder is. A folder that may be written but not read cannot be
// opened to flush it; the rename stands all the same.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool synced = ReplaceSystemCalls().fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    close(fd);
    if (!synced)
        Raise(error);
}

} // namespace

AtomicFile::AtomicFile(const std::string& path, Link link)
    : target_(link == Link::Follow ? FollowLinks(path) : path), replacedMode_(ModeOfReplaced(target_))
{
    const ReplaceCalls& calls = ReplaceSystemCalls();
    fd_ = calls.open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
    if (fd_ >= 0)
        return;
    if (!MakesNoUnnamedFiles(errno))
        Raise(errno);
    temporary_ = UniqueName(JoinFolder(FolderOf(target_), TemporaryPrefix(target_)), [&](const std::string& name) {
        fd_ = calls.open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, NewFileMode);
        return fd_ >= 0;
    });
    if (temporary_.empty())
        Raise(errno);
}

AtomicFile::~AtomicFile() { Discard(); }

std::string AtomicFile::TemporaryPrefix(const std::string& target)
{
    // Hidden, so that the file list does not show a save in progress; a name too long for the
    // dot and the suffix goes without it.
    const std::string name = FileNameOf(target);
    const bool fits = 1 + name.size() + TemporarySuffix.size() + RandomLength <= NAME_MAX;
    return (fits ? "." + name : std::string()) + std::string(TemporarySuffix);
}

void AtomicFile::Write(const void* bytes, size_t count)
{
    if (!WriteWhole(bytes, count, [this](const char* next, size_t left, size_t) {
            return ReplaceSystemCalls().write(fd_, next, left);
        }))
        Fail();
    // The disk starts writing what is written so far, so the flush in Commit has less left to
    // wait for. Only a hint: a failure still shows at the flush.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void AtomicFile::WriteAt(off_t offset, const void* bytes, size_t count)
{
    if (!WriteWhole(bytes, count, [this, offset](const char* next, size_t left, size_t done) {
            return pwrite(fd_, next, left, offset + static_cast<off_t>(done));
        }))
        Fail();
}

void AtomicFile::Commit()
{
    const ReplaceCalls& calls = ReplaceSystemCalls();
    if ((replacedMode_ && fchmod(fd_, *replacedMode_) != 0) || calls.fsync(fd_) != 0)
        Fail();
    if (temporary_.empty())
        LinkUnnamedFile();
    if (close(std::exchange(fd_, -1)) != 0 || calls.rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail();
    temporary_.clear();
    SyncFolder(FolderOf(target_));
}

// A link cannot take the place of a file, so the complete file gets a temporary name, which the
// rename then puts in the target's place. Through /proc any user may link an open file; where
// /proc is missing, a privileged process may link the descriptor itself.
void AtomicFile::LinkUnnamedFile()
{
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd_);
    temporary_ = UniqueName(JoinFolder(FolderOf(target_), TemporaryPrefix(target_)), [&](const std::string& name) {
        return linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
               (errno == ENOENT && linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0);
    });
    if (temporary_.empty())
        Fail();
}

void AtomicFile::Fail()
{
    const int error = errno;
    Discard();
    Raise(error);
}

void AtomicFile::Discard()
{
    if (fd_ >= 0)
        close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}
