#include "tools/l3enc/Encoding.h"

#include "tools/l3enc/LameEncoder.h"
#include "tools/l3enc/Mp3Encoder.h"
#include "tools/l3enc/OutputTarget.h"
#include "tools/l3enc/ParallelEncoder.h"
#include "tools/l3enc/TagCopy.h"

std::unique_ptr<Encoding> OpenEncoding(const std::string& input, const std::string& output,
                                       const EncoderSettings& settings, std::vector<std::string>& warnings)
{
    const SoundSource source(input);
    const LameEncoder lame(source, settings, true);
    // Resampling has a filter state and a rate ratio that do not cut at frame boundaries; a
    // chunk can only start where its reader lands on the very frame.
    ChunkPlan plan = lame.resamples() || !source.seeksExactly()
        ? ChunkPlan{{}, 1}
        : PlanChunks(source.frames(), lame.frameSize(), source.sampleRate(), settings.threads);
    const std::vector<unsigned char> id3Tag = settings.tags ? CopiedTag(source) : std::vector<unsigned char>{};
    if (plan.threads < 2)
        return std::make_unique<Mp3Encoder>(input, output, settings, warnings, id3Tag);
    if (const std::string warning = lame.Warning(settings); !warning.empty())
        warnings.push_back(warning);
    return std::make_unique<ParallelEncoder>(input, CheckedOutput(output, source), settings, std::move(plan),
                                             source.frames(), lame.frameSize(), lame.delay(), id3Tag);
}
