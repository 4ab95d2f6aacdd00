#include "tools/l3enc/TagCopy.h"

#include "platform/rtl/ProgramModule.h"
#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/InputFile.h"
#include "tools/l3enc/TagModule.h"

#include <algorithm>

namespace {

bool Has(const SoundSource& source, const char* chunk) { return !source.ChunkSizes(chunk).empty(); }

// A WAVE or AIFF file holds its tags in chunks of their own: one with none of them, or with
// only an empty LIST (its type alone, as some writers leave it), has no tag to read. Files of
// the other kinds are read.
bool MayHoldTags(const SoundSource& source)
{
    switch (source.format() & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX: {
        const std::vector<int64_t> lists = source.ChunkSizes("LIST");
        return Has(source, "id3 ") || Has(source, "ID3 ") ||
               std::any_of(lists.begin(), lists.end(), [](int64_t size) { return size > 4; });
    }
    case SF_FORMAT_AIFF: return Has(source, "id3 ") || Has(source, "ID3 ");
    default: return true;
    }
}

TRenderTag* TagModule()
{
    std::string failure;
    const void* entry =
        LoadProgramModule({SONVALE_TAG_MODULE_INSTALLED, SONVALE_TAG_MODULE_BUILT}, RenderTagSymbol, failure);
    if (!entry)
        throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (its tag reader did not load: " + failure + ")");
    return *static_cast<TRenderTag* const*>(entry);
}

} // namespace

std::vector<unsigned char> CopiedTag(const SoundSource& source)
{
    if (!MayHoldTags(source))
        return {};
    TRenderTag* const renderTag = TagModule();
    struct stat status;
    return renderTag(OpenInputFile(source.path(), status), source.format());
}
