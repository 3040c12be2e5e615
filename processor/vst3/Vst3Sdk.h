#pragma once

// The VST3 interfaces bundled with the framework, as declarations only: their interface IDs are
// defined once, in the framework's VST3 wrapper that is linked into the same module.
#include <juce_core/juce_core.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
