#include "tools/winplay3/PlayList.h"

#include "platform/rtl/ListFile.h"

std::vector<std::string> ReadListFile(const std::string& path)
{
    std::vector<std::string> paths;
    ListFileReader file(path);
    while (!file.Eof())
        paths.push_back(file.ReadItem());
    file.Close();
    return paths;
}

PlayList::PlayList(std::vector<std::string> paths)
{
    for (std::string& path : paths)
        entries_.push_back({std::move(path), {}});
}

void PlayList::MarkUnplayable(int index, const std::string& reason)
{
    entries_[index].reason = reason.empty() ? "cannot be played" : reason;
}

int PlayList::NextPlayable(int index) const
{
    for (int i = index + 1; i < count(); ++i)
        if (!unplayable(i))
            return i;
    return -1;
}

int PlayList::PreviousPlayable(int index) const
{
    for (int i = index - 1; i >= 0; --i)
        if (!unplayable(i))
            return i;
    return -1;
}
