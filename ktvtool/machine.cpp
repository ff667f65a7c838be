#include "machine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <new>
#else
#include <signal.h>
#include <unistd.h>
#endif

#ifdef _WIN32

uint64_t machineMemory() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

int machineCores() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

bool errorsGoToTerminal() { return _isatty(_fileno(stderr)) != 0; }

namespace {
std::atomic<bool>* interruptFlag;

BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    interruptFlag->store(true);
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    return TRUE;
}
}  // namespace

void catchInterrupt(std::atomic<bool>* interrupted) {
    interruptFlag = interrupted;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// The C runtime's heap takes one lock for every thread, and the solver's
// threads take and give back small blocks all the time: on it they wait
// for each other where glibc gives each thread an arena of its own. Here
// each thread takes its blocks from a shelf picked by its id: blocks up to
// 1 KiB given back are kept there for the next to ask, and what the shelf
// lacks comes from a heap of the shelf's own, behind the shelf's lock, which
// two threads seldom want at once. The largest blocks (the solver's tables)
// go to the C runtime's heap. Written by hand, as Debian packages no
// allocator for MinGW-w64.
namespace {

const size_t STEP = 16;  // sizes kept: 16, 32, ... 1024 bytes
const size_t SIZES = 64;
const size_t SHELVES = 64;
// Bytes a shelf keeps; a 32-bit program, with 2 GiB in all, keeps less.
const size_t MOST_KEPT = size_t(sizeof(void*) == 8 ? 16 : 4) << 20;
const size_t LARGEST_FROM_SHELF = size_t(1) << 20;

struct Kept {
    Kept* next;
};

struct alignas(64) Shelf {
    std::atomic<bool> taken;
    HANDLE heap;  // made on first use; used only by who has taken the shelf
    size_t bytes;
    Kept* kept[SIZES];
};
Shelf shelves[SHELVES];  // constant-initialised: ready before any constructor asks for memory

// A block carries before it its size and the shelf whose heap it comes from,
// in 16 bytes on both builds, so that what follows stays as aligned as the
// heap's own blocks. A size of SIZES is one not kept; a shelf of SHELVES is
// the C runtime's heap.
struct BlockHead {
    uint32_t size;
    uint32_t shelf;
    uint64_t unused;
};

void take(Shelf& shelf) {
    for (unsigned tries = 1; shelf.taken.exchange(true, std::memory_order_acquire); ++tries) {
        while (shelf.taken.load(std::memory_order_relaxed)) {
            if (tries % 64 == 0)
                SwitchToThread();  // its holder may be waiting for this processor
            else
                YieldProcessor();
        }
    }
}

void giveBack(Shelf& shelf) { shelf.taken.store(false, std::memory_order_release); }

// Windows numbers threads in fours.
size_t myShelf() { return (GetCurrentThreadId() >> 2) % SHELVES; }

}  // namespace

void* operator new(size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(BlockHead))
        throw std::bad_alloc();
    size_t size = bytes == 0 ? 0 : (bytes - 1) / STEP, number = SHELVES;
    if (size < SIZES)
        bytes = (size + 1) * STEP;
    else
        size = SIZES;
    BlockHead* head = nullptr;
    if (bytes <= LARGEST_FROM_SHELF) {
        number = myShelf();
        Shelf& shelf = shelves[number];
        take(shelf);
        if (size < SIZES && shelf.kept[size]) {
            Kept* block = shelf.kept[size];
            shelf.kept[size] = block->next;
            shelf.bytes -= bytes;
            giveBack(shelf);
            return block;
        }
        if (!shelf.heap)
            shelf.heap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);
        if (shelf.heap)
            head = static_cast<BlockHead*>(HeapAlloc(shelf.heap, 0, sizeof(BlockHead) + bytes));
        giveBack(shelf);
    }
    if (!head) {
        number = SHELVES;
        head = static_cast<BlockHead*>(malloc(sizeof(BlockHead) + bytes));
        if (!head)
            throw std::bad_alloc();
    }
    head->size = uint32_t(size);
    head->shelf = uint32_t(number);
    return head + 1;
}

void operator delete(void* block) noexcept {
    if (!block)
        return;
    BlockHead* head = static_cast<BlockHead*>(block) - 1;
    size_t size = head->size, number = head->shelf;
    if (size < SIZES) {
        Shelf& shelf = shelves[myShelf()];
        take(shelf);
        bool kept = shelf.bytes + (size + 1) * STEP <= MOST_KEPT;
        if (kept) {
            Kept* first = static_cast<Kept*>(block);
            first->next = shelf.kept[size];
            shelf.kept[size] = first;
            shelf.bytes += (size + 1) * STEP;
        }
        giveBack(shelf);
        if (kept)
            return;
    }
    if (number == SHELVES) {
        free(head);
        return;
    }
    Shelf& owner = shelves[number];
    take(owner);
    HeapFree(owner.heap, 0, head);
    giveBack(owner);
}

// The other forms of new and delete in the C++ runtime come down to these.
void operator delete(void* block, size_t) noexcept { operator delete(block); }

#else

uint64_t machineMemory() {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

int machineCores() {
    unsigned cores = std::thread::hardware_concurrency();
    return cores ? int(cores) : 1;
}

bool errorsGoToTerminal() { return isatty(fileno(stderr)) != 0; }

namespace {
std::atomic<bool>* interruptFlag;

void onInterrupt(int) {
    interruptFlag->store(true);
    signal(SIGINT, SIG_DFL);
}
}  // namespace

void catchInterrupt(std::atomic<bool>* interrupted) {
    static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
    interruptFlag = interrupted;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

#endif

void runInParallel(int count, void (*work)(void*, int), void (*watch)(void*), void* context) {
    // Woken by the last to end, so that a level solved at once is not kept
    // waiting for the next look at the progress.
    std::mutex lock;
    std::condition_variable ended;
    int running = count;
    auto end = [&] {
        std::lock_guard<std::mutex> guard(lock);
        if (--running == 0)
            ended.notify_one();
    };
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (int i = 0; i < count; ++i) {
        try {
            threads.emplace_back([&, i] {
                work(context, i);
                end();
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one runs here, and those after it
            // start once it is over, which the solver allows for.
            work(context, i);
            end();
        }
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!ended.wait_for(guard, std::chrono::milliseconds(100), [&] { return running == 0; })) {
            guard.unlock();
            watch(context);
            guard.lock();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    watch(context);
}
