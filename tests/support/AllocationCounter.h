#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is open, through a
// replacement of the global allocation functions (compiled into the processor and host test
// executables). A counter given a filter counts only the allocations the filter accepts; the
// filter is asked inside each allocation, and what it allocates itself is not counted.
class AllocationCounter
{
public:
    using Filter = bool (*)();

    explicit AllocationCounter (Filter filter = nullptr);
    ~AllocationCounter();

    std::size_t count() const noexcept;

private:
    std::size_t startCount;
    Filter enclosingFilter;
};
