#pragma once

// The running state of one channel's bucket-brigade model. The DC blocker and the limiter of the
// line input (the feedback path) keep their state here too, since they run only while the model
// is engaged. All zero after preparation and after a panic.
struct BbdChannelState
{
    float heldSample = 0.0f;
    float lowPassState = 0.0f;
    float lowState = 0.0f;
    float lowBoostPart = 0.0f;
    float stage1State1 = 0.0f, stage1State2 = 0.0f;
    float stage2State1 = 0.0f, stage2State2 = 0.0f;
    float compressorEnvelope = 0.0f;
    float expanderEnvelope = 0.0f;
    float dcPreviousInput = 0.0f, dcState = 0.0f;
    float lineLimiterEnvelope = 0.0f;
    int holdCounter = 0;
};
