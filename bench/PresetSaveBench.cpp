#include "processor/KorvidAudioProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>

// Saving a preset over an existing one, as the browser's SAVE does on the message thread: the
// state blob written whole into a new file beside the old one, synced to the disk, renamed over
// it, and the folder synced. The framework's replace-with-data, which syncs nothing and does not
// check its write, stands beside it as the price of that safety. Both write into a folder under
// TMPDIR (the system's temporary folder when unset): point it at the disk that matters.
namespace
{
    void savePresetFile (benchmark::State& state)
    {
        const TemporaryHome home;
        const auto file = home.path().getChildFile ("Bench.korvid");
        KorvidAudioProcessor processor;

        for (auto _ : state)
            if (! processor.savePresetFile (file))
                state.SkipWithError ("the save failed");
    }

    void frameworkReplaceWithDataWithoutSync (benchmark::State& state)
    {
        const TemporaryHome home;
        const auto file = home.path().getChildFile ("Bench.korvid");
        KorvidAudioProcessor processor;
        juce::MemoryBlock blob;

        for (auto _ : state)
        {
            processor.getStateInformation (blob);
            if (! file.replaceWithData (blob.getData(), blob.getSize()))
                state.SkipWithError ("the write failed");
        }
    }
}

// The sync waits for the disk, not the processor: wall-clock time is what the user waits.
BENCHMARK (savePresetFile)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (frameworkReplaceWithDataWithoutSync)->Unit (benchmark::kMillisecond)->UseRealTime();
