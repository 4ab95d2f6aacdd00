#include "tools/winplay3/TagReader.h"

#include "platform/rtl/FolderPath.h"

#include <gst/pbutils/pbutils.h>

#include <strings.h>
#include <sys/stat.h>

namespace {

// A file that does not end its discovery in this time is taken as having no tags.
constexpr GstClockTime DiscoveryBound = 5 * GST_SECOND;

std::string TagText(const GstTagList* tags, const char* tag)
{
    // GStreamer hands over an allocated copy, which is freed once it is in the string.
    gchar* text = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, tag, &text))
        return {};
    std::string result = text;
    g_free(text);
    return result;
}

// Each artist a tag names, in order: a file may name several, one value each.
std::vector<std::string> TagTexts(const GstTagList* tags, const char* tag)
{
    std::vector<std::string> texts;
    const guint count = tags ? gst_tag_list_get_tag_size(tags, tag) : 0;
    for (guint i = 0; i < count; ++i) {
        gchar* text = nullptr;
        if (gst_tag_list_get_string_index(tags, tag, i, &text) && *text)
            texts.emplace_back(text);
        g_free(text);
    }
    return texts;
}

// Only regular files are read: a FIFO or a device would block the discovery for good. MIDI files
// carry no tags and their parser is not trusted with a damaged one off the player's own checks.
bool WorthReading(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const std::string extension = ExtensionOf(path);
    for (const char* midi : {".mid", ".midi", ".rmi"})
        if (strcasecmp(extension.c_str(), midi) == 0)
            return false;
    return true;
}

Tags Discover(GstDiscoverer* discoverer, const std::string& path)
{
    Tags tags;
    gchar* uri = WorthReading(path) ? gst_filename_to_uri(path.c_str(), nullptr) : nullptr;
    if (!uri)
        return tags;
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, nullptr);
    g_free(uri);
    if (!info)
        return tags;
    if (gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
        const GstTagList* list = gst_discoverer_info_get_tags(info);
        tags.artists = TagTexts(list, GST_TAG_ARTIST);
        tags.title = TagText(list, GST_TAG_TITLE);
        tags.album = TagText(list, GST_TAG_ALBUM);
        const GstClockTime duration = gst_discoverer_info_get_duration(info);
        if (GST_CLOCK_TIME_IS_VALID(duration) && duration > 0)
            tags.duration = static_cast<int64_t>(duration / GST_MSECOND);
    }
    gst_discoverer_info_unref(info);
    return tags;
}

} // namespace

// thread_ is the last member, so the lock, the stack and the flag exist before Run uses them.
TagReader::TagReader() : thread_([this] { Run(); }) {}

TagReader::~TagReader()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    wake_.notify_one();
    // Waits for a discovery under way; jobs still on the stack are dropped, as Next tests ending_
    // first.
    thread_.join();
}

void TagReader::Request(int index, const std::string& path)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The index stays in the set after its job is done, so an entry is read at most once, even
        // if its path differs later.
        if (!asked_.insert(index).second)
            return;
        waiting_.push_back({index, path});
    }
    wake_.notify_one();
}

bool TagReader::Next(Job& job)
{
    std::unique_lock<std::mutex> hold(lock_);
    // The condition is tested under the lock, so a wake-up sent before the wait begins is not
    // lost.
    wake_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
    if (ending_)
        return false;
    job = std::move(waiting_.back());
    waiting_.pop_back();
    return true;
}

void TagReader::Run()
{
    gst_init(nullptr, nullptr);
    GstDiscoverer* discoverer = gst_discoverer_new(DiscoveryBound, nullptr);
    if (!discoverer)
        return;
    for (Job job; Next(job);) {
        const Tags tags = Discover(discoverer, job.path);
        QMetaObject::invokeMethod(
            this,
            [this, index = job.index, tags] {
                if (OnRead)
                    OnRead(index, tags);
            },
            Qt::QueuedConnection);
    }
    g_object_unref(discoverer);
}
