#include "tests/results/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators live alone in this file, so that no caller sees their bodies. Every
// plain form is replaced, so that each allocation is freed by its own kind.
namespace {

std::atomic<int> allocationCount = 0;

void* allocate(size_t size) {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrAbort(size_t size) {
    void* pointer = allocate(size);
    if (pointer == nullptr) {
        std::abort();
    }
    return pointer;
}

}  // namespace

int getAllocationCount() {
    return allocationCount;
}

void* operator new(size_t size) {
    return allocateOrAbort(size);
}
void* operator new[](size_t size) {
    return allocateOrAbort(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* pointer) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    std::free(pointer);
}
