#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ParameterPointers.h"
#include "dsp/DivisionTables.h"
#include "dsp/Lfo.h"
#include "dsp/StepSequencer.h"
#include "dsp/Wander.h"

#include "dsp/BbdChannelState.h"
#include "dsp/BucketBrigade.h"
#include "dsp/DelayBlockSnapshot.h"
#include "dsp/DelayLines.h"
#include "dsp/DelayTimeControl.h"
#include "dsp/DestinationModulation.h"
#include "dsp/DiffuserChain.h"
#include "dsp/EngineBlock.h"
#include "dsp/FeedbackPath.h"
#include "dsp/Motion.h"
#include "dsp/OutputStage.h"
#include "dsp/RepeatPitchStage.h"
#include "dsp/StagePassBuffers.h"
#include "dsp/SwitchRamps.h"
#include "dsp/ToneStereoStages.h"

#include <array>
#include <atomic>
#include <limits>

// The plug-in itself. It owns everything that lives as long as one instance: the parameter
// tree, the undo history, the engine state, the display data it publishes, the request flags
// between editor and audio thread and the four random sources. It never points at its editor.
//
// The display rings alone hold over half a million floats: always create it on the heap.
class KorvidAudioProcessor : public juce::AudioProcessor
{
public:
    KorvidAudioProcessor();
    ~KorvidAudioProcessor() override;

    //==============================================================================================
    // The framework's questions
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;   // double precision stays unsupported
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================================
    // The editor keeps its window size in the parameter tree's root, which a host copies or
    // replaces from its own thread while it saves or restores the state. The tree's own lock is
    // private, so the state save and restore and the editor's size reads and writes all hold
    // this one instead (never the audio thread).
    juce::CriticalSection stateTreeLock;

    //==============================================================================================
    // Undo and redo (message thread)
    bool performUndo();
    bool performRedo();

    //==============================================================================================
    // Parameter layout, ID builders and choice lists
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static juce::NormalisableRange<float> makeCentredRange (float start, float end, float centre, float interval);

    static juce::String lfoParamID (int lfoIndex, const juce::String& suffix);
    static juce::String wanderParamID (int wanderIndex, const juce::String& suffix);
    static juce::String seqParamID (int seqIndex, const juce::String& suffix);
    static juce::String modParamID (int rowIndex, const juce::String& suffix);
    static juce::String seqStepSuffix (int stepIndex);   // "Step01" .. "Step16" for 0 .. 15

    static juce::StringArray getSourceChoices();
    static juce::StringArray getDestinationChoices();
    static juce::StringArray getSyncDivisionChoices();
    static juce::StringArray getLfoDivisionChoices();
    static juce::StringArray getWanderPeriodChoices();
    static juce::StringArray getSeqRateChoices();
    static juce::StringArray getLfoWaveChoices();

    //==============================================================================================
    // Parameter access
    static float readRawParameter (juce::AudioProcessorValueTreeState&, const juce::String& paramID);
    void setParameterValue (const juce::String& paramID, float value);
    void setParameterNormalised (const juce::String& paramID, float normalised);

    //==============================================================================================
    // Delay-time text (typed into the delay fields) and note names (the editor's readout)
    static double parseDelayTimeText (const juce::String& text, double fallbackMs);
    static double noteNameToMs (const juce::String& text);
    static juce::String delayMsToNoteName (double ms);

    //==============================================================================================
    // Preset files: the state blob and nothing else (message thread). True when the state was
    // applied or the file written.
    bool loadPresetFile (const juce::File& file);
    bool savePresetFile (const juce::File& file);

    //==============================================================================================
    // Edit actions (message thread). Each one that has a name is exactly one undo step of that
    // name as soon as it returns; an index out of range does nothing: no change, no random draw,
    // no transaction. Random values come from actionRandomState only.
    void randomiseDelay();
    void randomiseDelayAndModulation();
    void initialiseAll();

    void scrambleModulationMatrix();
    void randomiseModulationMatrix();
    void randomiseWanderTiming (bool includeMode);
    void randomiseLfoTiming (bool includeMode);
    void randomiseStepSequencers();
    void randomiseSeq (int seqIndex);
    void randomiseLfo (int lfoIndex);

    // Internal sources 0..9: LFO 1-4, Wander 1-4, SEQ 1-2.
    enum class SourceKind { lfo, wander, seq };
    static SourceKind sourceKindOf (int internalSource);
    static int sourceIndexWithinKind (int internalSource);
    static juce::String sourceParamID (int internalSource, const juce::String& suffix);
    static juce::String getInternalSourceName (int internalSource);

    void clearModRow (int rowIndex);
    void assignSourceToModRow (int rowIndex, int internalSource);
    void copyOrSwapSources (int fromSource, int toSource, bool swap);
    void transferParameterValue (const juce::String& fromID, const juce::String& toID, bool swap);

    bool isLfoSynced (int lfoIndex) const;
    int getLfoWave (int lfoIndex) const;
    bool isWanderSynced (int wanderIndex) const;
    float getSeqStepDisplayValue (int seqIndex, int stepIndex) const;
    std::atomic<float>* getRawParameterPointer (const juce::String& paramID) const;

    void setSeqStep (int seqIndex, int stepIndex, float value);   // joins the open transaction
    // One stroke of the step painter, press to release, as one undo step "Paint SEQ n".
    void beginSeqPaintStroke (int seqIndex);
    void endSeqPaintStroke();
    void setSeqAutoRandomise (int seqIndex, bool on);
    bool isSeqAutoRandom (int seqIndex) const;
    void killTail (int channel);          // 0 left, any other value right
    void releaseTailKill (int channel);

    //==============================================================================================
    // Public state, read and written directly by the engine, the edit actions and the editor.
    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager { 50000, 64 };

    std::atomic<bool> stateRestored { false };
    std::atomic<bool> panicRequested { false };
    std::atomic<float> seqLiveSteps[numSeqs][numSeqSteps];
    juce::Random seqRandomState { 0x4B565351 };   // 'KVSQ', audio thread

    static constexpr int scopeSize = 8192;
    std::atomic<float> scopeLeft[scopeSize];
    std::atomic<float> scopeRight[scopeSize];
    std::atomic<int> scopeWriteIndex { 0 };

    juce::Random dspRandomState { 0x4B564E45 };          // 'KVNE', audio thread
    juce::Random modulationRandomState { 0x4B564D4F };   // 'KVMO', audio thread
    juce::Random actionRandomState { 0x4B56524E };       // 'KVRN', message thread

    std::atomic<bool> tailKilled[2] { false, false };
    std::atomic<bool> clearRequested[2] { false, false };
    std::atomic<bool> inputMuted { false };
    std::atomic<bool> outputMuted { false };

    // INIT empties both delay lines from the message thread. The next block does the clearing at
    // its start, so it never overlaps a running block.
    std::atomic<bool> delayLinesClearRequested { false };
    void requestDelayLinesClear() noexcept { delayLinesClearRequested.store (true); }

    static constexpr int historySize = 262144;
    static constexpr int coarseHistorySize = 32768;
    std::atomic<float> wetHistoryLeft[historySize];
    std::atomic<float> wetHistoryRight[historySize];
    std::atomic<int> wetHistoryWriteIndex { 0 };
    std::atomic<float> coarseHistoryLeft[coarseHistorySize];
    std::atomic<float> coarseHistoryRight[coarseHistorySize];
    std::atomic<int> coarseHistoryWriteIndex { 0 };
    float peakAccumulator[2] { 0.0f, 0.0f };
    int historySampleCounter = 0;
    float coarseMax[2] { 0.0f, 0.0f };
    int coarsePointCounter = 0;
    int samplesPerHistoryPoint = 1;
    std::atomic<double> historyRate { 240.0 };

    juce::RangedAudioParameter* destinationParameters[numModDestinations] {};

    // The destinations' conversions to and from the normalised range, redone only when what they
    // convert changes (audio thread only; engine/ModulationMatrix.cpp). NaN entries never match.
    struct DestinationConversions
    {
        juce::AudioParameterFloat* floats[numModDestinations] {};
        float raw[numModDestinations], normalised[numModDestinations];
        float modulatedFrom[numModDestinations], modulated[numModDestinations];
    };

    mutable DestinationConversions destinationConversions;
    LfoParameterPointers lfoParams[numLfos];
    WanderParameterPointers wanderParams[numWanders];
    SeqParameterPointers seqParams[numSeqs];
    ModRowParameterPointers modRowParams[numModRows];
    MainParameterPointers mainParams;

    std::atomic<float> sourceValues[numModSources];
    std::atomic<double> hostBpm { 120.0 };
    std::atomic<double> currentSampleRate { 44100.0 };
    std::atomic<double> displayDelayMs[2] { 500.0, 500.0 };

    //==============================================================================================
    // Block context: what the block driver reads from the MIDI and the play head before the
    // modulation sources run (audio thread only).
    double blockBpm = 120.0;
    bool hostPlaying = false, wasPlaying = false, playHeadValid = false;
    double ppqPosition = 0.0;
    bool ppqPositionValid = false;
    double predictedPpq = std::numeric_limits<double>::quiet_NaN();
    bool transportRestarted = false;
    float modWheelValue = 0.0f, velocityValue = 0.0f, aftertouchValue = 0.0f;
    bool noteOnInBlock = false;

    // Modulation sources, once per block: advance every source by the block and publish the
    // fourteen values (engine/ModulationSources.cpp).
    void updateModulationSources (int numSamples, const juce::AudioBuffer<float>& input) noexcept;
    void resetModulationSources() noexcept;

    // Display data (engine/DisplayData.cpp): cleared by prepareToPlay, one output sample
    // pair published per processed sample.
    void resetDisplayRings() noexcept;
    void publishOutputSample (float left, float right) noexcept;
    void publishOutputRun (const float* left, const float* right, int numSamples) noexcept;
    void accumulateHistory (float left, float right) noexcept;
    void completeHistoryPoint() noexcept;

    //==============================================================================================
    // Modulation source state (audio thread and prepareToPlay only) and its readers.
    LfoState lfoStates[numLfos];
    WanderState wanderStates[numWanders];
    SeqState seqStates[numSeqs];
    int seqLastStep[numSeqs] { -1, -1 };   // step of the previous block, -1 = none
    float inputEnvelope = 0.0f;

    float getSourceValue (int source) const noexcept;   // 0..13 in source order, else 0

    // Rates of synced sources at the current host tempo, for the editor's readouts.
    float getLfoRateHz (int division) const noexcept;
    float getWanderRateHz (int division) const noexcept;
    float getSeqRateHz (int division) const noexcept;

    //==============================================================================================
    // Display data readers (message thread; they only read).
    // Up to 2048 points per channel (at least 2; fewer asked for writes nothing) of the last
    // `seconds` of output peaks, oldest first.
    void getWetHistory (float* left, float* right, double seconds, int numPoints) const noexcept;
    // The newest min(numSamples, 8192) output samples per channel, oldest first.
    void getScopeSamples (float* left, float* right, int numSamples) const noexcept;
    double getDisplayDelayMs (int channel) const noexcept;   // 0 left, any other value right

    //==============================================================================================
    // Delay engine (engine/, over the stages of dsp/). Audio thread only, except prepareToPlay,
    // which runs while no block does.
    void clearDelayChannel (int channel) noexcept;   // 0 left, any other value right
    void clearDelayLines() noexcept;
    float onePoleCoefficient (double seconds) const noexcept;

    // Delay times in milliseconds; the sync forms read hostBpm and may run on any thread.
    double getEffectiveDelayMs (int channel, double freeMs) const noexcept;
    double getSyncDelayMs (int division) const noexcept;
    double syncDelayMsFromNormalised (float value) const noexcept;

    // Modulation matrix (engine/ModulationMatrix.cpp). getDestinationModulation is the editor's.
    void readDestinationValues (float values[numModDestinations]) const noexcept;
    void applyModulationMatrix (float values[numModDestinations]) const noexcept;
    float getModulatedValue (int destination, const float* normalisedValues) const noexcept;
    void getDestinationModulation (DestinationModulation& out) const noexcept;
    static int getDestinationIndex (const juce::String& paramID) noexcept;
    int getLinkPartner (int destination) const noexcept;

    // The engine's state, one unit per stage.
    double engineSampleRate = 44100.0;
    DelayLines delayLines;
    DelayTimeControl delayTime;
    SwitchRamps switchRamps;
    FeedbackPath feedbackPath;
    OutputStage outputStage;
    BbdChannelState bbdState[2];
    DiffuserChain diffuserLeft, diffuserRight;
    DelayBlockSnapshot previousSnapshot;
    bool stopPending = false, panicPending = false;

    // The bucket-brigade model and motion (engine/BucketBrigadeAndMotion.cpp). Both draw
    // from dspRandomState in a fixed order per sample: motion first, then the model's noise.
    BucketBrigade bucketBrigade;
    Motion motion;
    void setBucketBrigadeAndMotionBlock (const EngineBlock&) noexcept;

    // Smear, spread, crossfeed, ping-pong and tone; repeat pitch with its four shifters.
    ToneStereoStages toneStereo;
    RepeatPitchStage repeatPitch;

    // The loop that runs stage by stage (engine/StagePasses.cpp) gives exactly what the sample
    // loop gives; tests switch it off to compare the two.
    void setStagePassesEnabled (bool enabled) noexcept { stagePassesEnabled.store (enabled); }

private:
    void cacheParameterPointers();
    void resetDisplayData() noexcept;

    ModulationSourceContext makeModulationSourceContext (int numSamples) const noexcept;
    void followInputEnvelope (const juce::AudioBuffer<float>& input, int numSamples) noexcept;

    // The block driver's steps (engine/BlockDriver.cpp) and the delay-time step
    // (engine/DelayTimes.cpp).
    void scanMidi (const juce::MidiBuffer&) noexcept;
    void readPlayHead (int numSamples) noexcept;
    void readBlockSwitches (EngineBlock&) const noexcept;
    void evaluateModulation (EngineBlock&) noexcept;
    void handleTransportStop() noexcept;
    void handlePanic (const EngineBlock&) noexcept;
    void handleClearRequests() noexcept;
    void updateDelayTimes (const EngineBlock&) noexcept;
    DelayBlockSnapshot buildSnapshot (const EngineBlock&) const noexcept;
    void setBlockTargets (const EngineBlock&) noexcept;
    void processSampleBySample (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current, bool interpolate,
                                float step, float* left, float* right, int from, int to) noexcept;
    void processSample (const DelayBlockSnapshot&, RandomDraws::InlineRandom&, float& left, float& right) noexcept;
    void processInStagePasses (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current, bool interpolate,
                               float* left, float* right, int numSamples) noexcept;
    bool stagePassesAreExact (int numSamples) const noexcept;
    void runStagePasses (const DelayBlockSnapshot&, const SwitchRampValues&, float* left, float* right,
                         int numSamples) noexcept;
    void runStagePasses (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current, float step,
                         int firstSample, const SwitchRampValues&, float* left, float* right, int numSamples) noexcept;
    template <typename Snapshots>
    void runStagePasses (const Snapshots&, const SwitchRampValues&, float* left, float* right, int numSamples) noexcept;
    template <typename Snapshots>
    void readInStagePass (const Snapshots&, const SwitchRampValues&, const float* left, const float* right,
                          int numSamples) noexcept;
    template <typename Snapshots>
    void shapeInStagePass (const Snapshots&, const SwitchRampValues&, int numSamples) noexcept;
    template <typename Snapshots>
    void feedBackInStagePass (const Snapshots&, const SwitchRampValues&, int numSamples) noexcept;
    void writeInStagePass (const SwitchRampValues&, int numSamples) noexcept;
    template <typename Snapshots>
    void outputInStagePass (const Snapshots&, const SwitchRampValues&, float* left, float* right,
                            int numSamples) noexcept;
    StagePassBuffers stagePass;
    std::atomic<bool> stagePassesEnabled { true };

    // Draw sequences shared by the randomise actions, each draw taken before the parameter it
    // feeds is looked up (processor/ModulationRandomisers.cpp), and the timing copy between
    // sources of different kinds (processor/SourceTimingCopy.cpp).
    void drawLfoTiming (int lfoIndex, bool includeMode);
    void drawWanderTiming (int wanderIndex, bool includeMode);
    void drawSeqSteps (int seqIndex);
    void drawModRowRouting (int rowIndex);
    void copySourceTiming (int fromSource, int toSource);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvidAudioProcessor)
};
