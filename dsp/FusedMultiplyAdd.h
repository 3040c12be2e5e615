#pragma once

#include <cstdint>   // defines __GLIBC__ where that is the library

// A function marked with KORVID_FMA_CLONES is compiled twice: once for processors with fused
// multiply-add (nearly every x86-64 processor made since 2013) and once for all others, and the
// library picks one for the processor it runs on when it loads (GCC's function multiversioning:
// a call from unmarked code goes through an indirect jump, so it marks functions that work over
// a run of samples, or that only marked ones call, which call their own version directly). Fused, a multiply and the add that takes its product are one instruction, rounded
// once: recursive filters and envelopes, chains of exactly that, take fewer steps from one
// sample to the next.
//
// The two versions differ in their last bits, and so may a fused expression inlined in two
// different callers. A marked function must therefore be the one compiled form of its stage that
// every path of the engine runs: the sample loop and the stage passes then still agree bit for
// bit. The choice at load time rests on the GNU C library's indirect functions; with other
// compilers, libraries and targets the mark is empty and the code is compiled once.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__GLIBC__)
 #define KORVID_FMA_CLONES __attribute__ ((target_clones ("fma", "default")))
#else
 #define KORVID_FMA_CLONES
#endif
