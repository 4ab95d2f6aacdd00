/*
 * Holds the entries and finds the playable ones on either side of an index. An entry is unplayable
 * exactly when its reason is not empty. Indexes are not checked, so apart from the two searches,
 * callers must pass 0 to count() - 1.
 */
#include "tools/winplay3/PlayList.h"

#include "platform/rtl/FolderPath.h"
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
    entries_.reserve(paths.size());
    for (std::string& path : paths)
        entries_.push_back({std::move(path), {}, {}, false});
}

void PlayList::MarkUnplayable(int index, const std::string& reason)
{
    // An empty reason would leave the entry playable, since the reason is its only mark.
    entries_[index].reason = reason.empty() ? "cannot be played" : reason;
}

void PlayList::setTags(int index, Tags tags)
{
    Entry& entry = entries_[index];
    // What playing found stays when the tags do not say.
    if (tags.duration < 0)
        tags.duration = entry.tags.duration;
    entry.tags = std::move(tags);
    entry.tagsRead = true;
}

std::string PlayList::title(int index) const
{
    // Artists "A" and "B" with title "T" give "A, B – T". Artists without a title are not shown;
    // the file name stands alone.
    const Tags& tags = entries_[index].tags;
    if (tags.title.empty() || tags.artists.empty())
        return trackTitle(index);
    std::string artists;
    for (const std::string& artist : tags.artists)
        artists += (artists.empty() ? "" : ", ") + artist;
    return artists + " \u2013 " + tags.title;
}

std::string PlayList::trackTitle(int index) const
{
    const Tags& tags = entries_[index].tags;
    return tags.title.empty() ? FileNameOf(entries_[index].path) : tags.title;
}

int PlayList::NextPlayable(int index) const
{
    // The search starts after index, so -1 finds the first playable entry of the list.
    for (int i = index + 1; i < count(); ++i)
        if (!unplayable(i))
            return i;
    return -1;
}

int PlayList::PreviousPlayable(int index) const
{
    // From 0 or -1 the loop does not run, and the result is -1.
    for (int i = index - 1; i >= 0; --i)
        if (!unplayable(i))
            return i;
    return -1;
}
