#include "HostTransport.h"
#include "RawVst3Module.h"
#include "processor/ExpectedParameters.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <execinfo.h>
#include <link.h>

// The hosted plug-in's process calls never touch the heap: neither the processor nor the
// framework's wrapper around it, whose per-block work the processor-level tests cannot see. The
// test executable exports its allocation functions, so the loaded module's calls reach the
// counter as well.

namespace
{
    constexpr double rate = 48000.0;
    constexpr int preparedBlock = 512;

    // Where the loaded module's code lies. An allocation with one of its frames on the call stack
    // is the plug-in's; the host's own (the framework's hosting sizes its bus lists in the first
    // block) is not.
    struct CodeRange
    {
        std::uintptr_t start = 0, end = 0;
        bool holds (const void* address) const noexcept
        {
            const auto at = reinterpret_cast<std::uintptr_t> (address);
            return at >= start && at < end;
        }
    };

    CodeRange moduleCode;

    bool findModuleCode()
    {
        moduleCode = {};
        dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void*)
        {
            if (! juce::String (info->dlpi_name).endsWith ("/Korvid.so"))
                return 0;

            for (int h = 0; h < info->dlpi_phnum; ++h)
            {
                const auto& segment = info->dlpi_phdr[h];

                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
                {
                    const auto start = info->dlpi_addr + segment.p_vaddr;
                    moduleCode.start = moduleCode.start == 0 ? start : std::min (moduleCode.start, start);
                    moduleCode.end = std::max (moduleCode.end, start + segment.p_memsz);
                }
            }

            return 1;
        }, nullptr);

        // The first backtrace loads the unwinder; that is done here, not inside an allocation.
        void* frame = nullptr;
        backtrace (&frame, 1);
        return moduleCode.end > moduleCode.start;
    }

    bool madeByTheModule()
    {
        void* frames[64];
        const int depth = backtrace (frames, 64);
        return std::any_of (frames, frames + depth, [] (const void* frame) { return moduleCode.holds (frame); });
    }

    // The parameter changes a host sends with one block, as normalised values.
    using Changes = std::vector<std::pair<const char*, float>>;

    // Every switch and every choice stepped through its states, one block a state, the switches
    // turned on one after another and left on so that the later blocks run with all of them, then
    // every continuous parameter moved, then every switch turned off again.
    std::vector<Changes> everySwitchAndChoiceInTurn()
    {
        using Kind = ExpectedParameters::Kind;
        std::vector<Changes> blocks;
        juce::Random random (22);

        for (const auto& row : ExpectedParameters::rows)
            if (row.kind == Kind::Bool)
                blocks.push_back ({ { row.id, 1.0f } });

        for (const auto& row : ExpectedParameters::rows)
            if (row.kind == Kind::Choice)
                for (int choice = 0; choice < row.numChoices; ++choice)
                    blocks.push_back ({ { row.id, static_cast<float> (choice) / static_cast<float> (row.numChoices - 1) } });

        Changes continuous;

        for (const auto& row : ExpectedParameters::rows)
            if (row.kind == Kind::Float || row.kind == Kind::Int)
                continuous.emplace_back (row.id, random.nextFloat());

        for (size_t first = 0; first < continuous.size(); first += 8)
            blocks.emplace_back (continuous.begin() + static_cast<long> (first),
                                 continuous.begin() + static_cast<long> (std::min (first + 8, continuous.size())));

        for (const auto& row : ExpectedParameters::rows)
            if (row.kind == Kind::Bool)
                blocks.push_back ({ { row.id, 0.0f } });

        return blocks;
    }

    // Notes, a controller and a pitch bend spread over the block.
    void addMidi (juce::MidiBuffer& midi, int block, int numSamples)
    {
        const auto note = 48 + block % 24;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), numSamples / 2);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 97) % 16384), numSamples / 2);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), numSamples - 1);
    }

    void fillWithSine (juce::AudioBuffer<float>& buffer, juce::int64 start)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto phase = 2.0 * juce::MathConstants<double>::pi * 220.0 * static_cast<double> (start + i) / rate;
            buffer.setSample (0, i, 0.3f * static_cast<float> (std::sin (phase)));
            buffer.setSample (1, i, 0.3f * static_cast<float> (std::cos (phase)));
        }
    }

    using HostedModule = RawVst3::ModuleFixture;
}

// Blocks from one sample to beyond the prepared maximum (which the module hands on in slices),
// each with MIDI and parameter changes from the host, with the transport playing, moving and
// stopping, over every switch and choice: no allocation in any process call, the first included.
TEST (HostedProcessAllocations, NoProcessCallAllocatesWithMidiParameterChangesAndEverySwitch)
{
    auto instance = KorvidHost::load (rate, preparedBlock);
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (findModuleCode());

    HostTransport transport (rate);
    instance->setPlayHead (&transport);
    instance->prepareToPlay (rate, preparedBlock);

    const int blockSizes[] = { 1, 17, 64, 511, 512, 4096 };
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    size_t allocations = 0;
    std::vector<int> allocatingBlocks;
    const auto blocks = everySwitchAndChoiceInTurn();

    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const auto block = static_cast<int> (b);

        for (const auto& [id, value] : blocks[b])
        {
            auto* parameter = KorvidHost::findParameter (*instance, id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (value);
        }

        const int numSamples = blockSizes[b % std::size (blockSizes)];
        buffer.setSize (2, numSamples, false, false, true);
        fillWithSine (buffer, transport.samples);
        midi.clear();
        addMidi (midi, block, numSamples);
        transport.playing = block % 7 != 6;

        size_t made = 0;
        {
            const AllocationCounter counter (madeByTheModule);
            instance->processBlock (buffer, midi);
            made = counter.count();
        }

        allocations += made;
        if (made > 0 && allocatingBlocks.size() < 10)
            allocatingBlocks.push_back (block);

        transport.samples += numSamples;
    }

    instance->releaseResources();

    EXPECT_EQ (allocations, 0u) << "over " << blocks.size() << " blocks; the first that allocated: "
                                << ::testing::PrintToString (allocatingBlocks);
}

// The count above means something only if the module's allocations reach the counter and are
// told from the host's: creating a component is the module's work alone, and allocates; the
// host's own allocations are not the module's.
TEST_F (HostedModule, TheAllocationCounterSeesTheModulesOwnAllocationsOnly)
{
    ASSERT_TRUE (findModuleCode());
    size_t made = 0, madeByTheHost = 0;
    Steinberg::Vst::IComponent* component = nullptr;
    {
        const AllocationCounter counter (madeByTheModule);
        component = createComponent();
        made = counter.count();
        const auto hostList = std::make_unique<std::vector<int>> (16);
        madeByTheHost = counter.count() - made;
    }

    ASSERT_NE (component, nullptr);
    EXPECT_GT (made, 0u);
    EXPECT_EQ (madeByTheHost, 0u);

    component->terminate();
    component->release();
}
