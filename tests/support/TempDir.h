#pragma once
// A folder made for one test and removed with everything in it afterwards.

#include <string>
#include <sys/types.h>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() joined with a relative name.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file below the folder, making its folders; gives its full path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    std::string MakeDir(const std::string& name) const;

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
// Replaces a file's bytes.
void WriteFileOver(const std::string& path, const std::string& bytes);
// The names in a folder, sorted: to show what was left behind.
std::vector<std::string> FolderNames(const std::string& folder);
// A file's permission bits; 0 when it is not there.
mode_t Permissions(const std::string& path);
