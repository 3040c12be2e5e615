/*
 * Checks that initialiseAll, called while another thread is running processBlock, empties the
 * delay lines and leaves the processor usable. The fixture fills the lines from the test's own
 * thread; SilentAudioThread then feeds in silence and records a peak per block, so what is heard
 * comes from the lines. The test compares the peaks before and after the call, joins the thread
 * and only then sends an impulse through. processBlock thus never runs on two threads at once.
 */
#include "EditActionFixture.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int maxBlocks = 4000;   // about 21 s of audio, far more than any test waits

    float peakOf (const juce::AudioBuffer<float>& buffer)
    {
        float peak = 0.0f;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float sample = buffer.getSample (channel, i);
                // std::max would drop a NaN here, because every ordering comparison with it is
                // false. Infinity survives all later samples and makes any upper limit on the peak
                // fail.
                peak = std::isfinite (sample) ? std::max (peak, std::abs (sample)) : std::numeric_limits<float>::infinity();
            }

        return peak;
    }

    // A host's audio thread: blocks of silence one after the other, the peak of each kept by
    // its number. Everything it needs is allocated before it starts.
    class SilentAudioThread
    {
    public:
        explicit SilentAudioThread (KorvidAudioProcessor& processorToRun)
            : processor (processorToRun), peaks (maxBlocks)
        {
            // Started in the body, when every member that run() uses has been built and peaks has
            // its full size.
            thread = std::thread ([this] { run(); });
        }

        ~SilentAudioThread() { stop(); }

        void stop()
        {
            // Both the test and the destructor may call this; the second call finds nothing to
            // join. The destructor's call matters when an ASSERT leaves the test early, since
            // destroying a joinable std::thread ends the program.
            running = false;

            if (thread.joinable())
                thread.join();
        }

        int blocksDone() const { return completed.load(); }

        void waitForBlocks (int count) const
        {
            // Also ends when the thread has used up its blocks, so a caller that depends on the
            // count has to check blocksDone afterwards.
            while (completed.load() < count && running.load())
                std::this_thread::yield();
        }

        float peakOfBlocks (int first, int end) const
        {
            float peak = 0.0f;

            for (int block = first; block < end; ++block)
                peak = std::max (peak, peaks[(size_t) block].load());

            return peak;
        }

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            for (int block = 0; block < maxBlocks && running.load(); ++block)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                // The peak goes in before the count, so a reader that sees n blocks completed
                // finds peaks 0 to n - 1 filled.
                peaks[(size_t) block].store (peakOf (buffer));
                completed.store (block + 1);
            }

            running = false;
        }

        KorvidAudioProcessor& processor;
        std::vector<std::atomic<float>> peaks;
        std::atomic<int> completed { 0 };
        std::atomic<bool> running { true };
        std::thread thread;
    };

    class InitWhileAudioRuns : public EditActionTest
    {
    protected:
        // Long, loud repeats: what is in the lines would still be heard seconds later.
        void fillTheLinesWithEchoes()
        {
            processor->prepareToPlay (sampleRate, blockSize);
            arrange ({ { "feedbackL", 0.9f }, { "feedbackR", 0.9f }, { "mixL", 1.0f }, { "mixR", 1.0f },
                       { "delayL", 300.0f }, { "delayR", 400.0f } });

            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            const float phaseStep = juce::MathConstants<float>::twoPi * 440.0f / (float) sampleRate;

            // 40 blocks of a 440 Hz tone, then 20 of silence.
            for (int block = 0, sample = 0; block < 60; ++block)
            {
                for (int i = 0; i < blockSize; ++i, ++sample)
                {
                    const float tone = block < 40 ? 0.5f * std::sin (phaseStep * (float) sample) : 0.0f;
                    buffer.setSample (0, i, tone);
                    buffer.setSample (1, i, tone);
                }

                processor->processBlock (buffer, midi);
            }
        }

        // An impulse through the processor as it stands: where the first repeat on the left lands.
        int firstLeftRepeatAfterImpulse()
        {
            // About 28800 samples, which the loop rounds up to 113 blocks. The repeat expected at
            // 21000 falls inside and the next one, at 42000, does not, so the loudest is also the
            // first.
            const int length = (int) (sampleRate * 0.6);
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            int loudest = -1;
            float loudestLevel = 0.0f;

            for (int start = 0; start < length; start += blockSize)
            {
                buffer.clear();
                if (start == 0)
                    buffer.setSample (0, 0, 1.0f);

                processor->processBlock (buffer, midi);

                for (int i = 0; i < blockSize; ++i)
                {
                    const float level = std::abs (buffer.getSample (0, i));
                    EXPECT_TRUE (std::isfinite (level));
                    // Leaves out the direct impulse at sample 0. The strict comparison keeps the
                    // earliest of equal levels, and -1 stays if nothing is heard.
                    if (start + i > 100 && level > loudestLevel)
                    {
                        loudestLevel = level;
                        loudest = start + i;
                    }
                }
            }

            return loudest;
        }
    };
}

TEST_F (InitWhileAudioRuns, TheLinesFallSilentAndTheProcessorGoesOnWorking)
{
    fillTheLinesWithEchoes();
    const auto randomAfterAudio = processor->actionRandomState.getSeed();

    SilentAudioThread audio (*processor);
    audio.waitForBlocks (20);
    ASSERT_GT (audio.peakOfBlocks (0, 20), 0.05f);   // the repeats are there

    processor->initialiseAll();
    // Blocks count from 0, so with 37 done, block 37 may have begun before INIT finished; 38 is
    // the first that cannot have.
    const int afterInit = audio.blocksDone() + 1;   // the first block that began after INIT
    audio.waitForBlocks (afterInit + 400);          // 2 s: several passes of both lines
    audio.stop();

    ASSERT_GE (audio.blocksDone(), afterInit + 400);
    EXPECT_LT (audio.peakOfBlocks (afterInit, audio.blocksDone()), 1.0e-6f);
    EXPECT_EQ (processor->actionRandomState.getSeed(), randomAfterAudio);

    // INIT's own left delay is 437.5 ms.
    EXPECT_NEAR (firstLeftRepeatAfterImpulse(), (int) std::lround (0.4375 * sampleRate), 2);
}
