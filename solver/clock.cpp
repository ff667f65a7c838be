#include "solver/clock.h"

#include <atomic>

namespace {

// About what one look at the clock stands for in a search on one thread of
// a desktop machine, so that a limit in seconds keeps its rough size.
const std::chrono::nanoseconds WORK_STEP(1500000);

std::atomic<bool> workClock(false);
std::atomic<long long> steps(0);

}  // namespace

SolverTime solverNow() {
    if (!workClock.load(std::memory_order_relaxed))
        return std::chrono::steady_clock::now();
    return SolverTime(WORK_STEP * steps.fetch_add(1, std::memory_order_relaxed));
}

double solverSecondsSince(SolverTime start) { return std::chrono::duration<double>(solverNow() - start).count(); }

void useWorkClock(bool on) { workClock.store(on); }

bool stopAsked(const std::atomic<bool>& stop, const SolveRequest& request) {
    return stop.load() || (request.cancel && request.cancel->load());
}
