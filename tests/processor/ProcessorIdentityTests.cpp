/*
 * Checks what a newly built KorvidAudioProcessor tells its host and holds in its public fields,
 * then how its undo history behaves. Each test builds its own processor, so edits and history
 * never carry over from one test to the next. No test prepares the processor or feeds it audio, so
 * the values read are those left by construction or by the calls in the test itself. The undo
 * tests go through performUndo and performRedo, whose false return marks the end of the history.
 */
#include "processor/KorvidAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Set = juce::AudioChannelSet;

    // A disabled set still adds a bus, one without channels, which is a different case from the
    // default layout that has no buses at all.
    juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }
}

TEST (ProcessorIdentity, AcceptsOnlyStereoInAndStereoOut)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();

    struct Case { const char* name; juce::AudioProcessor::BusesLayout layout; bool accepted; };
    const Case cases[] = {
        { "stereo / stereo", layoutOf (Set::stereo(), Set::stereo()), true },
        { "mono / stereo", layoutOf (Set::mono(), Set::stereo()), false },
        { "stereo / mono", layoutOf (Set::stereo(), Set::mono()), false },
        { "mono / mono", layoutOf (Set::mono(), Set::mono()), false },
        { "disabled input", layoutOf (Set::disabled(), Set::stereo()), false },
        { "stereo / 5.1", layoutOf (Set::stereo(), Set::create5point1()), false },
        { "no buses", juce::AudioProcessor::BusesLayout(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor->isBusesLayoutSupported (c.layout), c.accepted) << c.name;

    // The bus pointers are used unchecked, so the constructor has to have created one bus in each
    // direction.
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);
}

TEST (ProcessorIdentity, AnswersTheFrameworksQuestions)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();

    EXPECT_EQ (processor->getName(), "Korvid");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
    EXPECT_TRUE (processor->hasEditor());

    // Feedback goes to zero on both sides to show that the reported tail does not shrink with it:
    // it stays at exactly 30 seconds.
    processor->setParameterValue ("feedbackL", 0.0f);
    processor->setParameterValue ("feedbackR", 0.0f);
    EXPECT_EQ (processor->getTailLengthSeconds(), 30.0);
}

TEST (ProcessorIdentity, OneNamedProgramThatNeverChanges)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();

    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // Index 3 is out of range with a single program, so the request has to leave the current index
    // at 0.
    processor->setCurrentProgram (3);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    processor->changeProgramName (0, "Renamed");
    // VST3 hosts refuse a program without a name.
    EXPECT_EQ (processor->getProgramName (0), "Default");
}

TEST (ProcessorIdentity, FreshProcessorPublishesItsConstructionValues)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();

    for (const auto& value : processor->sourceValues)
        EXPECT_EQ (value.load(), 0.0f);

    for (const auto& sequencer : processor->seqLiveSteps)
        for (const auto& step : sequencer)
            EXPECT_EQ (step.load(), 0.5f);

    EXPECT_EQ (processor->hostBpm.load(), 120.0);
    EXPECT_EQ (processor->currentSampleRate.load(), 44100.0);
    EXPECT_EQ (processor->displayDelayMs[0].load(), 500.0);
    EXPECT_EQ (processor->displayDelayMs[1].load(), 500.0);
    EXPECT_EQ (processor->historyRate.load(), 240.0);
    // 44100 / 240 is about 184, so this 1 is a starting value and not the quotient of the two
    // rates above.
    EXPECT_EQ (processor->samplesPerHistoryPoint, 1);

    // The list holds pointers because atomics cannot be copied.
    for (const auto* flag : { &processor->stateRestored, &processor->panicRequested, &processor->inputMuted,
                              &processor->outputMuted, &processor->tailKilled[0], &processor->tailKilled[1],
                              &processor->clearRequested[0], &processor->clearRequested[1] })
        EXPECT_FALSE (flag->load());

    // These reads need arrays of at least 8192, 262144 and 32768 entries, so the indexes have to
    // follow if an array is made smaller.
    EXPECT_EQ (processor->scopeLeft[8191].load(), 0.0f);
    EXPECT_EQ (processor->wetHistoryRight[262143].load(), 0.0f);
    EXPECT_EQ (processor->coarseHistoryLeft[32767].load(), 0.0f);
}

TEST (ProcessorUndo, UndoAndRedoOnlyWhenThereIsSomething)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();
    EXPECT_FALSE (processor->performUndo());
    EXPECT_FALSE (processor->performRedo());

    // The transaction gives the edit a step of its own, which one performUndo takes back.
    processor->undoManager.beginNewTransaction ("Test edit");
    processor->setParameterValue ("feedbackL", 0.8f);
    processor->parameters.copyState();   // writes the pending change into the tree, and so the history

    EXPECT_TRUE (processor->performUndo());
    // 0.46 is the value feedbackL had before the edit; the tolerance absorbs float rounding.
    EXPECT_NEAR (processor->parameters.getRawParameterValue ("feedbackL")->load(), 0.46f, 1.0e-6f);
    EXPECT_FALSE (processor->performUndo());

    EXPECT_TRUE (processor->performRedo());
    EXPECT_NEAR (processor->parameters.getRawParameterValue ("feedbackL")->load(), 0.8f, 1.0e-6f);
    EXPECT_FALSE (processor->performRedo());
}

// Steps as large as a randomise of the whole patch: a default juce::UndoManager keeps such steps
// only within its budget of 30000 units and its minimum of 30 steps, so the history's own
// capacity is what keeps 64 of them.
TEST (ProcessorUndo, HistoryKeepsAtLeastSixtyFourTransactionsHoweverLarge)
{
    const auto processor = std::make_unique<KorvidAudioProcessor>();
    auto& history = processor->undoManager;

    processor->randomiseDelayAndModulation();
    // Read straight after the first randomise, so that call must already have written its changes
    // into the history. Steps have to exceed 1000 units: much smaller ones would fit a default
    // history 64 times over and prove nothing.
    const int oneStep = history.getNumberOfUnitsTakenUpByStoredCommands();
    ASSERT_GT (30 * oneStep, 30000) << "thirty steps pass a default history's budget";

    // Counts from 1 because one randomise is already done, which makes 70 in all. Each must be a
    // transaction of its own, or a single undo would take back several.
    for (int i = 1; i < 70; ++i)
        processor->randomiseDelayAndModulation();

    int undone = 0;
    while (processor->performUndo())
        ++undone;

    // The oldest six of the 70 may have been dropped.
    EXPECT_GE (undone, 64);
}
