#include "machine.h"

#include <atomic>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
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

namespace {
struct Job {
    void (*work)(void*, int);
    void* context;
    int index;
};
DWORD WINAPI runJob(void* parameter) {
    Job* job = static_cast<Job*>(parameter);
    job->work(job->context, job->index);
    return 0;
}
}  // namespace

void runInParallel(int count, void (*work)(void*, int), void (*watch)(void*), void* context) {
    std::vector<Job> jobs(count);
    std::vector<HANDLE> threads;
    for (int i = 0; i < count; ++i) {
        jobs[i] = {work, context, i};
        HANDLE thread = CreateThread(nullptr, 0, runJob, &jobs[i], 0, nullptr);
        if (thread)
            threads.push_back(thread);
        else
            work(context, i);  // no thread to be had: this one runs here
    }
    for (HANDLE thread : threads) {
        while (WaitForSingleObject(thread, 100) == WAIT_TIMEOUT)
            watch(context);
        CloseHandle(thread);
    }
    watch(context);
}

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

void runInParallel(int count, void (*work)(void*, int), void (*watch)(void*), void* context) {
    // Woken by the last worker to end, so that a level solved at once is
    // not kept waiting for the next look at the progress.
    std::mutex lock;
    std::condition_variable ended;
    int running = count;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            work(context, i);
            std::lock_guard<std::mutex> guard(lock);
            if (--running == 0)
                ended.notify_one();
        });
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

#endif
