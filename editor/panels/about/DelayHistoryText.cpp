/*
 * Holds the text of a reference page as one constant and hands it out as a string. The essay sits
 * in a raw string literal, so its line breaks, indents and brackets are kept as typed, and only
 * the closing bracket with the delimiter word ends it. The first heading follows the opening
 * bracket directly, so the text does not start with a blank line. Nothing here is calculated or
 * looked up: the figures and mode names are part of the prose, so a change to the note chart or to
 * the delay-time modes has to be carried into the essay by hand.
 */
#include "DelayHistoryText.h"

// Written for this panel: six sections, each under a heading in capitals, separated by blank
// lines. Plain ASCII, so the framework's string takes it as it stands.
static const char* const delayHistoryEssay = R"essay(A SHORT HISTORY OF DELAY EFFECTS
The first studio echoes were made on moving magnetic media. A tape machine records a sound with one head and plays it back with another a few centimetres further along the tape path, and the distance between the two, divided by the speed of the tape, is the delay. Engineers soon fed part of the playback signal back to the record head, so every echo was recorded again and the repeats died away one by one: that return path is the feedback control of every delay since. Machines built for echo added several playback heads, each tapping the same tape at its own distance, for rhythmic patterns of repeats. Because the delay is a length of tape, changing the tape speed changes both the delay time and, while the speed moves, the pitch of what is already on the tape. Tape also stretches and wears, and the motor and capstan never turn quite evenly: the slow and fast wobbles of speed called wow and flutter became part of the sound that players came to love. Other designers wrote the signal onto a spinning magnetic drum instead, which wore less than a tape loop and kept its timing steadier.
In the 1970s the bucket-brigade chip brought echo to small pedals and keyboards. It passes samples of the signal from one capacitor to the next on a clock; a longer delay needs a slower clock, so the filters around the chip must cut more of the treble to hide the clock noise, and each repeat through the line comes back darker and a little more distorted than the one before. A compander squeezed the signal before the chip and expanded it afterwards to keep the hiss down, and its breathing is part of that sound too. From the late 1970s into the 1980s digital delays stored the signal as numbers in memory: long, clean times, repeats that stay bright, and modulation and hold functions that tape could not offer. Memory was expensive at first, so the earliest units traded bandwidth for delay time, and their longest settings sounded duller than their short ones. Modern software delays such as Korvid can model all of these, sync their times to the host's tempo, move them with modulation sources, and show what the repeats are doing as they happen.

THE MAGNETIC-DRUM ECHO
The first picture shows a magnetic-drum echo. Instead of a tape loop, a metal drum coated with magnetic material turns past heads arranged around its rim: one records, the others play back at different points of the turn, and a felt pad or an erase head clears the surface before it comes round again. Choosing heads, alone or together, sets the pattern of repeats; the steady drum gives an even, slightly soft echo with little flutter. Because the heads sit at fixed places around the drum, their delays keep the same ratios to each other whatever the speed of the motor.

THE MULTI-HEAD TAPE ECHO
The second picture shows a 1970s tape echo with several playback heads. A closed loop of tape runs past an erase head, a record head and a row of playback heads to the capstan; a selector combines the heads into rhythmic patterns, and units of this kind often carried a spring reverb as well. Turning the repeat-rate control changes the tape speed, so the echoes already on the tape slide in pitch as the time changes. That glide is the model for Korvid's REPITCH mode.

THE RACK-MOUNT DIGITAL DELAY
The third picture shows a 1980s rack-mount digital delay. It converts the signal to numbers, holds them in memory and shows the delay time on its display. A low-frequency oscillator can sweep the time for chorus, flanging and vibrato, and a hold function freezes the memory so a captured phrase repeats for as long as you like, much as Korvid's FREEZE does. Units of this kind became fixtures of studio racks, where their precise, repeatable times made echoes that locked to the tempo of a song.

TIME, FREQUENCY AND MUSICAL NOTE
A delay time and a frequency are two views of the same number. A delay of t milliseconds repeats t milliseconds apart, and a wave whose period is t milliseconds has the frequency:
    Hz = 1000 / ms
    ms = 1000 / Hz
In equal temperament every semitone multiplies the frequency by the twelfth root of two, with A4 tuned to 440 Hz. So C2 is 65.406 Hz, a period of 15.289 ms; A2 is 110 Hz, 9.0909 ms; A4 is 440 Hz, 2.2727 ms. Very short delays with high feedback ring at the pitch whose period they match, which is how a delay can be tuned to a note. Halving a delay time raises that pitch by an octave, doubling it lowers the pitch by an octave, and tripling it lowers the pitch by an octave and a fifth. The free delay-time field accepts all three forms: typing 65 gives 65 ms, 65Hz gives the period of 65 Hz (15.385 ms), and C2 gives the period of that note (15.289 ms). The NOTE / Hz / ms chart on the other page lists every note from C0 to B8.

DELAY-TIME CHANGE BEHAVIOUR
When the delay time changes, the audio already in the delay line has to be handled somehow, and Korvid offers three ways. JUMP moves to the new read position at once, with a crossfade of about 10 ms so that no click is heard; the pitch stays put. REPITCH glides the read position to the new time as a tape machine changing speed would, so the repeats bend in pitch while the time moves and settle at the new time. FADE crossfades between the old and the new read positions over about 30 ms, a softer change without any pitch movement.)essay";

// The worked figures in the essay come from ms = 1000 / Hz: 1000 / 65.406 is 15.289 for C2, 1000 /
// 110 is 9.0909 for A2, and 1000 / 65 is 15.385 for a typed 65Hz. Periods are rounded as the note
// chart rounds them, to three decimals from 10 ms up and four below, so a reader who compares the
// two pages finds the same numbers. Tripling a delay divides the frequency by 3, which is 2 times
// 1.5: an octave and then a fifth.
juce::String getDelayHistoryText()
{
    // The conversion from a char pointer happens here, so each call builds a separate string that
    // belongs to the caller, and the constant itself is not changed. The constructor used expects
    // 7-bit characters: a curly quote, a long dash or an accented letter pasted into the essay
    // would trip its assertion in a debug build and could show up as wrong characters. Text beyond
    // ASCII would have to go through juce::String::fromUTF8 instead.
    return delayHistoryEssay;
}
