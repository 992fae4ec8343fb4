#pragma once

#include <cstddef>

namespace engine::testing_support {

// Counts the heap allocations made through operator new since it was created, for the paths the
// frame loop runs every frame and must run without allocating. Linking HeapCounter.cpp replaces
// the global operator new and delete of the test program.
class HeapCounter {
public:
    HeapCounter();
    std::size_t Allocations() const;

private:
    std::size_t _start;
};

}  // namespace engine::testing_support
