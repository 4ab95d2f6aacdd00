#include "platform/rtl/ListFile.h"

#include "platform/rtl/FolderPath.h"

#include <utility>

namespace {

constexpr std::string_view ExtendedHeader = "#EXTM3U";

} // namespace

ListFileReader::ListFileReader(const std::string& path) : file_(path), folder_(FullFolderPath(FolderOf(path))) {}

// Reads ahead past directives, so that the end shows before a last directive is read as an item.
bool ListFileReader::Eof()
{
    while (!next_ && !file_.Eof()) {
        std::string line = file_.ReadLine();
        if (std::exchange(firstLine_, false))
            extended_ = line.starts_with(ExtendedHeader);
        if (extended_ && line.starts_with('#'))
            continue;
        // A relative entry names a file beside the list; an empty line names none.
        if (!line.empty() && !line.starts_with('/'))
            line = JoinFolder(folder_, line);
        next_ = std::move(line);
    }
    return !next_;
}

std::string ListFileReader::ReadItem()
{
    Eof();
    return std::exchange(next_, std::nullopt).value_or(std::string());
}
