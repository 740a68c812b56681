#include "held_memory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

namespace {

// Bytes allocated less bytes freed since the hooks were installed, where the count began, and its
// limit (0 while no count runs).
struct HeldHeap {
    std::atomic<int64_t> held;
    std::atomic<int64_t> start;
    std::atomic<int64_t> limit;
    std::atomic<bool> reported;
};

HeldHeap heldHeap;

// The hooks run inside the allocator: nothing here may allocate, so the report is written
// straight to stderr.
void allocated(const volatile void*, size_t size) {
    const int64_t now = heldHeap.held.fetch_add(int64_t(size)) + int64_t(size);
    const int64_t limit = heldHeap.limit.load();
    if (limit == 0 || now - heldHeap.start.load() <= limit || heldHeap.reported.exchange(true))
        return;
    char line[160];
    const int length = std::snprintf(
        line, sizeof line, "==held memory== %lld bytes held at once, over the %lld allowed\n",
        (long long)(now - heldHeap.start.load()), (long long)limit);
    [[maybe_unused]] ssize_t written = write(2, line, size_t(length));
    __sanitizer_print_stack_trace();
    std::abort();
}

void freed(const volatile void* pointer) {
    heldHeap.held.fetch_sub(int64_t(__sanitizer_get_allocated_size(const_cast<void*>(pointer))));
}

} // namespace

void startHolding(uint64_t limit) {
    static const int installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed);
    if (!installed) {
        std::fputs("the sanitizers take no more allocation hooks\n", stderr);
        std::abort();
    }
    heldHeap.start = heldHeap.held.load();
    heldHeap.limit = int64_t(limit);
}

void stopHolding() {
    heldHeap.limit = 0;
}
