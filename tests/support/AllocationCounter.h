#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is open, through a
// replacement of the global allocation functions (compiled into the processor test executable).
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const noexcept;

private:
    std::size_t startCount;
};
