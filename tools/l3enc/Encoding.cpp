#include "tools/l3enc/Encoding.h"

#include "tools/l3enc/LameEncoder.h"
#include "tools/l3enc/Mp3Encoder.h"
#include "tools/l3enc/OutputTarget.h"
#include "tools/l3enc/ParallelEncoder.h"
#include "tools/l3enc/ResampledStream.h"
#include "tools/l3enc/TagCopy.h"

std::unique_ptr<Encoding> OpenEncoding(const std::string& input, const std::string& output,
                                       const EncoderSettings& settings, std::vector<std::string>& warnings)
{
    SoundSource source(input);
    LameEncoder lame(source, settings, true);
    // LAME's own resampler has a filter state and a rate ratio that do not cut at frame
    // boundaries, so the chunks of an input it resamples are cut from the input resampled whole
    // first, to the rate LAME chose, given to LAME as it is.
    const int rate = lame.outputRate();
    const bool resampled = lame.resamples() && !LameEncoder(source, settings, true, rate).resamples();
    const int64_t frames = resampled ? ResampledFrames(source.frames(), source.sampleRate(), rate) : source.frames();
    // A chunk can only start where its reader lands on the very frame; the resampled stream is
    // read where it is asked.
    ChunkPlan plan = !resampled && (lame.resamples() || !source.seeksExactly())
                         ? ChunkPlan{{}, 1}
                         : PlanChunks(frames, lame.frameSize(), rate, settings.threads);
    const std::vector<unsigned char> id3Tag = settings.tags ? CopiedTag(source) : std::vector<unsigned char>{};
    // One LAME run goes on with the input opened and the LAME set up here: opening and setting up
    // both again (LAME builds its tables each time) would be a large part of a short file's run.
    if (plan.threads < 2)
        return std::make_unique<Mp3Encoder>(std::move(source), std::move(lame), output, settings, warnings, id3Tag);
    if (const std::string warning = lame.Warning(settings); !warning.empty())
        warnings.push_back(warning);
    const std::string& checked = CheckedOutput(output, source);
    return std::make_unique<ParallelEncoder>(
        input, checked, settings, std::move(plan), frames, lame.frameSize(), lame.delay(), id3Tag,
        resampled ? std::make_shared<ResampledStream>(source, checked, rate) : nullptr);
}
