/*
 * Routes plain operator new and delete through malloc and free while adding each request to one
 * running total, which a HeapCounter samples at construction and subtracts later, so overlapping
 * counters do not disturb each other.
 */
#include "tests/support/HeapCounter.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

void* Allocate(std::size_t size) noexcept {
    ++allocations;
    // malloc may return null for zero bytes, which AllocateOrThrow would mistake for exhausted
    // memory.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

namespace engine::testing_support {

HeapCounter::HeapCounter() : _start(allocations) {}

std::size_t HeapCounter::Allocations() const {
    // Frees do not lower the total: with a start of 120 and a total of 123, the result is 3 even
    // if those blocks are gone.
    return allocations - _start;
}

}  // namespace engine::testing_support

// Every plain form is replaced, so that memory from one form is never freed by another.
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
