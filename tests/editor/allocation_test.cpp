// A long editing run must not touch the heap: the counting allocator below
// replaces the program-wide one in this test binary only (under a
// sanitizer, the sanitizer's allocator counts for it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "editor/commands.h"
#include "editor/pointer.h"
#include "resources/resource_ids.h"
#include "tests/recording_platform.h"

static bool counting;
static long allocations;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under a sanitizer the heap is the sanitizer's own: a malloc of ours
// would hand it blocks it never made. It counts through its hooks instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

static void countAllocation(const volatile void*, size_t) {
    if (counting)
        ++allocations;
}

static void ignoreFree(const volatile void*) {}
#else
extern "C" void* __libc_malloc(size_t size);

extern "C" void* malloc(size_t size) {
    if (counting)
        ++allocations;
    return __libc_malloc(size);
}

void* operator new(size_t size) {
    if (counting)
        ++allocations;
    void* block = __libc_malloc(size ? size : 1);
    if (!block)
        abort();
    return block;
}

void operator delete(void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
#endif

TEST(Allocation, NothingIsAllocatedWhileEditing) {
    startProgram();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    ASSERT_NE(0, __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree));
#endif
    counting = true;
    runCommand(ID_WORLD_CREATE);
    for (int round = 0; round < 3; ++round) {
        for (unsigned short y = 170; y <= 480; y += 3)
            pointerDown(80, y);
        for (unsigned short y = 0; y <= 660; y += 7)
            for (unsigned short x = 160; x <= 790; x += 9) {
                pointerDown(80, 180 + (x + y) % 300);  // every slot, the character's too
                pointerDown(x, y);
            }
        recording.listSelection[WIDTH_LIST] = round * 5;
        recording.listSelection[HEIGHT_LIST] = 16 - round * 5;
        runCommand(ID_MATRIX_APPLY);
        runCommand(ID_WORLD_SAVE);  // refused, or its dialog cancelled
        runCommand(ID_WORLD_CLOSE);
        pointerDown(80, 300);
        runCommand(ID_MATRIX_APPLY);
        runCommand(ID_WORLD_CREATE);
    }
    runCommand(ID_APP_ABOUT);
    runCommand(ID_APP_HELP);
    counting = false;
    EXPECT_GT(recording.eventCount, 10000);
    EXPECT_EQ(0, allocations);
}
