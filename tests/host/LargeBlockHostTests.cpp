#include "HostTransport.h"
#include "RawVst3Module.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Hosts may send blocks longer than the maximum they announced. The module hands such a block to
// the framework's wrapper in slices of at most that maximum; what comes out must be what the
// same host would have heard in blocks of the announced size.

namespace
{
    constexpr double rate = 44100.0;
    constexpr int preparedBlock = 512;

    struct Stereo
    {
        explicit Stereo (size_t length) : left (length, 0.0f), right (length, 0.0f) {}
        std::vector<float> left, right;
    };

    void setHosted (juce::AudioPluginInstance& instance, std::initializer_list<std::pair<const char*, float>> settings)
    {
        for (const auto& [id, value] : settings)
        {
            auto* parameter = KorvidHost::findParameter (instance, id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (value);
        }
    }

    // 100 ms (4410 samples) on both sides, fully wet, a single repeat.
    void setPlainEcho (juce::AudioPluginInstance& instance)
    {
        setHosted (instance, { { "timingMode", 0.0f }, { "feedbackL", 0.0f }, { "feedbackR", 0.0f },
                               { "mixL", 1.0f }, { "mixR", 1.0f } });

        for (const auto* id : { "delayL", "delayR" })
        {
            auto* delay = KorvidHost::findParameter (instance, id);
            ASSERT_NE (delay, nullptr);
            delay->setValueNotifyingHost (delay->getValueForText ("100"));
        }
    }

    // Runs the input through the instance in consecutive blocks, cycling through the sizes given.
    Stereo render (juce::AudioPluginInstance& instance, const Stereo& input, const std::vector<int>& blockSizes,
                   HostTransport* transport = nullptr)
    {
        const auto total = static_cast<int> (input.left.size());
        Stereo output (input.left.size());
        juce::AudioBuffer<float> buffer (2, total);
        juce::MidiBuffer midi;

        for (int start = 0, b = 0; start < total; ++b)
        {
            const int n = std::min (blockSizes[static_cast<size_t> (b) % blockSizes.size()], total - start);
            buffer.setSize (2, n, false, false, true);
            buffer.copyFrom (0, 0, input.left.data() + start, n);
            buffer.copyFrom (1, 0, input.right.data() + start, n);

            if (transport != nullptr)
                transport->samples = start;

            instance.processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, output.left.begin() + start);
            std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, output.right.begin() + start);
            start += n;
        }

        return output;
    }

    // The blocks a host keeping to the prepared maximum sends for the same stretch of audio.
    std::vector<int> cutToPrepared (int blockSize)
    {
        std::vector<int> pieces;

        for (int left = blockSize; left > 0; left -= preparedBlock)
            pieces.push_back (std::min (left, preparedBlock));

        return pieces;
    }
}

// Impulses on both sides of the slice and block edges: each echo stands exactly 4410 samples
// later at the impulse's level, and nothing else sounds. Blocks within the maximum go through as
// they are; longer ones are sliced. Destroying the instance afterwards must not crash.
TEST (HostedLargeBlocks, EchoLandsOnTheDelayTimeAcrossSliceBoundaries)
{
    // Offsets from a block start: the edges of the second slice, of the 4096 block, of the last
    // 5000 slice and of the 5000 block.
    const int offsets[] = { 1023, 1024, 2047, 4095, 4096, 4607, 4608, 4999, 5000, 8191 };
    constexpr int delaySamples = 4410;

    for (const int blockSize : { 256, 512, 4096, 5000 })
    {
        auto instance = KorvidHost::load (rate, preparedBlock);
        ASSERT_NE (instance, nullptr);
        setPlainEcho (*instance);
        instance->prepareToPlay (rate, preparedBlock);

        // First a stretch of silence, in which the settings' ramps from their defaults settle.
        const int lead = (10000 / blockSize + 1) * blockSize;
        Stereo input (static_cast<size_t> (lead + 8192 + delaySamples + 100));
        std::vector<float> expected (input.left.size(), 0.0f);

        for (const int offset : offsets)
        {
            const auto at = static_cast<size_t> (lead + offset);
            input.left[at] = input.right[at] = 0.5f;
            expected[at + delaySamples] = 0.5f;
        }

        const auto output = render (*instance, input, { blockSize });
        instance->releaseResources();
        instance.reset();

        for (size_t i = static_cast<size_t> (lead); i < expected.size(); ++i)
        {
            ASSERT_NEAR (output.left[i], expected[i], 1.0e-5f) << "block " << blockSize << ", sample " << i;
            ASSERT_NEAR (output.right[i], expected[i], 1.0e-5f) << "block " << blockSize << ", sample " << i;
        }
    }
}

// A busy patch: a sine through repeats, with an LFO locked to the host's transport moving the
// left mix. Every slice must see the transport where a host block starting there would: the
// long blocks give, sample for sample, the output of the same blocks cut to the prepared size.
TEST (HostedLargeBlocks, SoundLikeTheSameAudioInPreparedBlocks)
{
    constexpr size_t length = 60000;
    Stereo input (length);

    for (size_t i = 0; i < length; ++i)
    {
        input.left[i] = 0.25f * static_cast<float> (std::sin (0.0627 * static_cast<double> (i)));
        input.right[i] = 0.25f * static_cast<float> (std::sin (0.0391 * static_cast<double> (i)));
    }

    for (const int blockSize : { 4096, 5000 })
    {
        std::vector<Stereo> runs;

        for (const auto& blocks : { cutToPrepared (blockSize), std::vector<int> { blockSize } })
        {
            auto instance = KorvidHost::load (rate, preparedBlock);
            ASSERT_NE (instance, nullptr);
            setHosted (*instance, { { "mod1Enabled", 1.0f }, { "mod1Source", 1.0f / 14.0f },
                                    { "mod1Destination", 7.0f / 31.0f }, { "mod1Depth", 1.0f },
                                    { "mixL", 0.2f } });

            HostTransport transport (rate);
            instance->setPlayHead (&transport);
            instance->prepareToPlay (rate, preparedBlock);
            runs.push_back (render (*instance, input, blocks, &transport));
            instance->releaseResources();
        }

        const auto& prepared = runs[0];
        const auto& sliced = runs[1];
        float largestGap = 0.0f, largestSwing = 0.0f;

        for (size_t i = 0; i < length; ++i)
        {
            ASSERT_TRUE (std::isfinite (sliced.left[i]) && std::isfinite (sliced.right[i])) << i;
            largestGap = std::max ({ largestGap, std::abs (sliced.left[i] - prepared.left[i]),
                                     std::abs (sliced.right[i] - prepared.right[i]) });
            largestSwing = std::max (largestSwing, std::abs (prepared.left[i]));
        }

        EXPECT_LT (largestGap, 1.0e-6f) << "block " << blockSize;
        EXPECT_GT (largestSwing, 0.1f) << "block " << blockSize;
    }
}

//==================================================================================================
// What a host sees of the module itself.

namespace
{
    using namespace Steinberg;
    using RawVst3::queryFrom;
    using Vst3Binary = RawVst3::ModuleFixture;
}

// The framework's own factory stays inside the module: a host cannot reach the component
// without the proxy. Class records outside the list are refused, not read.
TEST_F (Vst3Binary, ExportsOneFactoryAndKeepsTheFrameworksInside)
{
    EXPECT_EQ (dlsym (handle, "korvidFrameworkPluginFactory"), nullptr);

    PClassInfo info {};
    EXPECT_EQ (factory->getClassInfo (2, &info), kInvalidArgument);
    EXPECT_EQ (factory->getClassInfo (-1, &info), kInvalidArgument);

    auto* factory3 = queryFrom<IPluginFactory3> (factory);
    ASSERT_NE (factory3, nullptr);
    PClassInfoW unicode {};
    EXPECT_EQ (factory3->getClassInfoUnicode (0, &unicode), kResultOk);
    EXPECT_EQ (factory3->getClassInfoUnicode (7, &unicode), kInvalidArgument);
    factory3->release();
}

// The component and its processor are one object to the host; the framework's other interfaces
// (the connection point the edit controller is found through, unit info) are still offered.
TEST_F (Vst3Binary, ComponentIsOneObjectThatStillOffersTheFrameworksInterfaces)
{
    auto* component = createComponent();
    ASSERT_NE (component, nullptr);

    auto* processor = queryFrom<Vst::IAudioProcessor> (component);
    ASSERT_NE (processor, nullptr);
    auto* identityFromComponent = queryFrom<FUnknown> (component);
    auto* identityFromProcessor = queryFrom<FUnknown> (processor);
    auto* baseFromProcessor = queryFrom<IPluginBase> (processor);
    auto* connection = queryFrom<Vst::IConnectionPoint> (component);
    auto* units = queryFrom<Vst::IUnitInfo> (component);

    EXPECT_EQ (identityFromComponent, identityFromProcessor);
    EXPECT_EQ (baseFromProcessor, static_cast<IPluginBase*> (component));
    EXPECT_NE (connection, nullptr);
    EXPECT_NE (units, nullptr);
    EXPECT_EQ (queryFrom<Vst::IEditController> (component), nullptr);

    for (FUnknown* reference : std::initializer_list<FUnknown*> { processor, identityFromComponent, identityFromProcessor,
                                                                  baseFromProcessor, connection, units })
        if (reference != nullptr)
            reference->release();

    component->terminate();
    EXPECT_EQ (component->release(), 0u);
}

// Blocks that cannot be handed on safely are refused: a negative length untouched, a long block
// with more buses than the proxy can slice, or one after a setup without room for a sample,
// answered with silence.
TEST_F (Vst3Binary, RefusesBlocksItCannotHandOnSafely)
{
    struct Case { int32 maxSamplesPerBlock, numBuses, numSamples; tresult expected; bool silenced; };
    const Case cases[] = {
        { preparedBlock, 1, -1, kInvalidArgument, false },
        { preparedBlock, 17, 4096, kResultFalse, true },
        { 0, 1, preparedBlock, kResultFalse, true },
    };

    for (const auto& c : cases)
    {
        auto* component = createComponent();
        ASSERT_NE (component, nullptr);
        auto* processor = queryFrom<Vst::IAudioProcessor> (component);
        ASSERT_NE (processor, nullptr);

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, c.maxSamplesPerBlock, rate };
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);

        constexpr int room = 4096;
        std::vector<float> samples (2 * room, 0.5f);
        float* channels[] = { samples.data(), samples.data() + room };
        std::vector<Vst::AudioBusBuffers> buses (static_cast<size_t> (c.numBuses));
        for (auto& bus : buses)
        {
            bus.numChannels = 2;
            bus.channelBuffers32 = channels;
        }

        Vst::ProcessData data;
        data.numSamples = c.numSamples;
        data.numInputs = data.numOutputs = c.numBuses;
        data.inputs = data.outputs = buses.data();
        EXPECT_EQ (processor->process (data), c.expected) << c.numBuses << " buses, " << c.numSamples << " samples";

        const auto untouched = std::count (samples.begin(), samples.end(), 0.5f);
        EXPECT_EQ (untouched, c.silenced ? 2 * (room - c.numSamples) : 2 * room) << c.numBuses << " buses, " << c.numSamples << " samples";

        processor->setProcessing (false);
        component->setActive (false);
        processor->release();
        component->terminate();
        component->release();
    }
}
