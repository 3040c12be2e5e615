/*
 * Replaces the global operator new and delete so that heap allocations can be counted per thread.
 * The replaced forms of new tally first and then take memory from the C heap. A counter notes the
 * thread's tally when it opens and reports the difference, so the tally is never reset. Counters
 * on one thread must close in reverse order of opening, since each puts back the filter it found.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local std::size_t allocationsOnThisThread = 0;
    thread_local int openCounters = 0;
    thread_local AllocationCounter::Filter activeFilter = nullptr;
    thread_local bool filtering = false;

    void countAllocation()
    {
        if (openCounters == 0 || filtering)
            return;

        if (activeFilter != nullptr)
        {
            // A filter that allocates re-enters this function; the flag makes that inner call
            // return early instead of recursing without end.
            filtering = true;
            const bool counts = activeFilter();
            filtering = false;

            if (! counts)
                return;
        }

        ++allocationsOnThisThread;
    }

    void* allocate (std::size_t size)
    {
        countAllocation();

        // malloc may return null for zero bytes, which would be taken for exhaustion here.
        if (void* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        countAllocation();

        const auto align = static_cast<std::size_t> (alignment);
        // Rounds up to a multiple of the alignment: 20 bytes at 32 give 51 / 32 * 32 = 32.
        const auto rounded = (size + align - 1) / align * align;

        if (void* memory = std::aligned_alloc (align, rounded == 0 ? align : rounded))
            return memory;

        throw std::bad_alloc();
    }
}

AllocationCounter::AllocationCounter (Filter filter)
    : startCount (allocationsOnThisThread), enclosingFilter (activeFilter)
{
    ++openCounters;
    // The innermost filter alone decides, for enclosing counters too; a null one counts
    // everything.
    activeFilter = filter;
}

AllocationCounter::~AllocationCounter()
{
    --openCounters;
    activeFilter = enclosingFilter;
}

std::size_t AllocationCounter::count() const noexcept { return allocationsOnThisThread - startCount; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// free takes memory from both malloc and aligned_alloc, so the forms below can ignore size and
// alignment.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
