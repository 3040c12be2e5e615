#pragma once

// The bucket-brigade controls of one block, as the block driver reads them: the modulated values
// (each 0..1) and the raw stage choice (0..6 for 128 .. 8192 stages).
struct BbdParameters
{
    float age = 0.35f;
    float clockRate = 0.5f;
    float bucketLoss = 0.0f;
    float noise = 0.0f;
    float saturation = 0.0f;
    float stagesChoice = 3.0f;
};

// Everything the model's per-sample step needs, derived once per block: the clock divider, the
// filter coefficients and the gains. Nothing in the sample loop is computed from a parameter.
struct BbdBlockSettings
{
    int holdSamples = 1;            // the model runs at the sample rate divided by this
    float antiAliasG = 0.0f;        // the two anti-alias stages' prewarped cutoff
    float antiAliasA = 1.0f;        // their 1 / (1 + g (g + damping)), from antiAliasG
    float drive = 1.0f;
    float makeupGain = 1.0f;
    float lowPassCoefficient = 0.0f;   // the pole of the age/clock/stage loss filter
    float lowCoefficient = 0.0f;       // the pole of the 220 Hz low part
    float lossGain = 1.0f;
    float noiseAmount = 0.0f;

    static BbdBlockSettings compute (const BbdParameters&, double sampleRate) noexcept;
};
