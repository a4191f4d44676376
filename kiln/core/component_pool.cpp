// The allocator of components. Objects, their transforms and their components
// are made one after the other, so from the general heap a type's components
// lie far apart and a frame pass over them waits on memory at every step.
// Pools by size class keep each type's components packed in large blocks.
// Freed slots are reused, never handed back; a game's component count is
// bounded, so the pools stay as big as its busiest moment.
//
// Under AddressSanitizer the general heap is used, so that a use after free
// of a component is still caught.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "kiln/core/component.h"

#if defined(__SANITIZE_ADDRESS__)
#define KILN_COMPONENT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KILN_COMPONENT_POOLS 0
#endif
#endif
#ifndef KILN_COMPONENT_POOLS
#define KILN_COMPONENT_POOLS 1
#endif

namespace kiln {

#if KILN_COMPONENT_POOLS

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

struct FreeSlot {
    FreeSlot* next;
};

class SizeClassPool {
public:
    void* Take(std::size_t slotBytes) {
        std::lock_guard lock(mutex_);
        if (!free_) Grow(slotBytes);
        FreeSlot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    void Give(void* memory) {
        std::lock_guard lock(mutex_);
        auto* slot = static_cast<FreeSlot*>(memory);
        slot->next = free_;
        free_ = slot;
    }

private:
    // Threads the new block's slots in address order, so consecutive
    // allocations are neighbours.
    void Grow(std::size_t slotBytes) {
        const std::size_t count = kBlockBytes / slotBytes;
        blocks_.push_back(std::make_unique<std::byte[]>(count * slotBytes));
        std::byte* base = blocks_.back().get();
        for (std::size_t i = count; i-- > 0;) {
            auto* slot = reinterpret_cast<FreeSlot*>(base + i * slotBytes);
            slot->next = free_;
            free_ = slot;
        }
    }

    std::mutex mutex_;
    FreeSlot* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// Never destroyed: components of static objects may be freed after main.
SizeClassPool* Pools() {
    static auto* pools = new SizeClassPool[kClassCount];
    return pools;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    return Pools()[index].Take((index + 1) * kGranule);
}

void Component::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(memory);
        return;
    }
    Pools()[ClassOf(size)].Give(memory);
}

#else

void* Component::operator new(std::size_t size) {
    return ::operator new(size);
}
// The plain form: clang declares the sized global delete only with
// -fsized-deallocation, and the sanitizers check the size anyway.
void Component::operator delete(void* memory, std::size_t) noexcept {
    ::operator delete(memory);
}

#endif

}  // namespace kiln
