#include "solver/push/workers.h"

#include <chrono>
#include <utility>

namespace {

// Whether a job of the worker's ring waits for it: the one it waits for,
// since the search fills a ring in the order the worker takes it.
bool handedOut(Workers& w, int worker) {
    for (int k = 0; k < JOBS_A_WORKER; ++k)
        if (w.jobs[size_t(worker) * JOBS_A_WORKER + k].state.load(std::memory_order_seq_cst) == JOB_PENDING)
            return true;
    return false;
}

// Wakes the worker if it sleeps with a job handed out. The job's store,
// the worker's going to sleep and the looks at each are in one order
// (seq_cst), so either this sees it asleep or it sees the job; whoever
// clears its flag tells it, once. Taking its lock makes sure it is
// waiting by the time it is told; telling it after the lock is given back
// spares it waking only to wait for the lock.
void wakeIfHanded(Workers& w, int worker) {
    Rest& rest = w.rests[worker];
    if (!rest.asleep.load(std::memory_order_seq_cst) || !handedOut(w, worker))
        return;
    if (!rest.asleep.exchange(false, std::memory_order_seq_cst))
        return;
    rest.lock.lock();
    rest.lock.unlock();
    rest.woken.notify_one();
}

// Waking a sleeper costs a system call, under Wine a round trip to the
// Wine server, and the search is the thread all the workers wait for; a
// search that wakes them goes slower, which leaves them waiting longer and
// sleeping more. So the workers awake wake the others, and the search only
// when none is.
void wakeOthers(Workers& w, int worker) {
    for (int other = 0; other < int(w.rests.size()); ++other)
        if (other != worker)
            wakeIfHanded(w, other);
}

// Hands out positions to the worker's free jobs, in the order of its ring;
// false when none was open.
bool handOut(Search& s, Workers& w, int worker, uint64_t* turn, uint64_t* expansions, int* pending) {
    bool open = true;
    int handed = 0;
    for (;;) {
        Job& job = w.jobs[size_t(worker) * JOBS_A_WORKER + w.toFill[worker]];
        if (job.state.load(std::memory_order_relaxed) != JOB_FREE)
            break;
        uint32_t index = takeNext(s.open, *s.table, turn, *expansions);
        if (index == NONE) {
            open = false;
            break;
        }
        job.node = index;
        job.state.store(JOB_PENDING, std::memory_order_seq_cst);
        w.toFill[worker] = (w.toFill[worker] + 1) % JOBS_A_WORKER;
        ++handed;
        ++*pending;
        ++*expansions;
    }
    if (handed > 0 && w.awake.load(std::memory_order_seq_cst) == 0)
        wakeIfHanded(w, worker);
    return open;
}

// Stores what the worker's done jobs bring back, in the order of its ring;
// false once the search has its end.
bool storeDone(Search& s, Workers& w, int worker, int* pending, bool* busy) {
    for (;;) {
        Job& job = w.jobs[size_t(worker) * JOBS_A_WORKER + w.toStore[worker]];
        if (job.state.load(std::memory_order_acquire) != JOB_DONE)
            return true;
        storeChildren(s, job.children);
        job.state.store(JOB_FREE, std::memory_order_relaxed);
        w.toStore[worker] = (w.toStore[worker] + 1) % JOBS_A_WORKER;
        --*pending;
        *busy = true;
        if (s.solution != NONE || s.table->full)
            return false;
    }
}

// Waits for the job to be handed out, or the search to be over. While the
// search runs a job mostly comes within microseconds, far sooner than a
// sleeper is woken, so a worker spins a little before it sleeps; it
// sleeps mostly when the search has stopped handing out, as while it
// takes its turns from the end. The last awake to sleep leaves no sleeper
// with a job behind: it counts itself out first, then looks.
bool awaitJob(Workers& w, int worker, Job& job) {
    const auto SPIN = std::chrono::microseconds(50);
    auto spinUntil = std::chrono::steady_clock::now() + SPIN;
    for (uint32_t tries = 1;; ++tries) {
        if (job.state.load(std::memory_order_acquire) == JOB_PENDING)
            return true;
        if (w.over.load(std::memory_order_relaxed))
            return false;
        if (tries % 64 == 0) {
            wakeOthers(w, worker);
            if (std::chrono::steady_clock::now() >= spinUntil)
                break;
        }
    }
    w.awake.fetch_sub(1, std::memory_order_seq_cst);
    wakeOthers(w, worker);
    Rest& rest = w.rests[worker];
    {
        std::unique_lock<std::mutex> guard(rest.lock);
        rest.asleep.store(true, std::memory_order_seq_cst);
        while (job.state.load(std::memory_order_seq_cst) != JOB_PENDING && !w.over.load(std::memory_order_relaxed)) {
            rest.woken.wait(guard);
            rest.asleep.store(true, std::memory_order_seq_cst);  // a waker clears it
        }
        rest.asleep.store(false, std::memory_order_relaxed);
    }
    w.awake.fetch_add(1, std::memory_order_seq_cst);
    return job.state.load(std::memory_order_acquire) == JOB_PENDING;
}

// A worker's turns: the positions put in its jobs, in the order of its
// ring, until the search is over.
void lendWorker(Workers& w, int worker) {
    Search& copy = w.copies[worker];
    w.awake.fetch_add(1, std::memory_order_seq_cst);
    w.ready[worker].store(true, std::memory_order_release);
    for (int k = 0;; k = (k + 1) % JOBS_A_WORKER) {
        Job& job = w.jobs[size_t(worker) * JOBS_A_WORKER + k];
        if (!awaitJob(w, worker, job))
            return;
        workOut(copy, job.node);
        std::swap(copy.pending, job.children);
        job.state.store(JOB_DONE, std::memory_order_release);
        // One kept busy never waits, so it looks for sleepers here too.
        wakeOthers(w, worker);
    }
}

struct WorkersRun {
    Search* search;
    Workers* workers;
    StageEnd end;
};

void runOnThread(void* context, int index) {
    WorkersRun& run = *static_cast<WorkersRun*>(context);
    if (index > 0) {
        lendWorker(*run.workers, index - 1);
        return;
    }
    StageEnd end;
    run.end = storeStart(*run.search, &end) ? runWorkers(*run.search) : end;
    Workers& w = *run.workers;
    w.over.store(true);
    for (Rest& rest : w.rests) {
        std::lock_guard<std::mutex> guard(rest.lock);
        rest.woken.notify_one();
    }
}

}  // namespace

// With nothing else to do the search takes its turns from the end, or
// once those are over works a position out itself, as it does until a
// worker has come.
StageEnd runWorkers(Search& s) {
    Workers& w = *s.workers;
    int workers = int(w.copies.size());
    uint64_t turn = 0, expansions = 0, nextCheck = 128;
    double nextReport = elapsed(s) + 0.5;
    int pending = 0;  // positions with the workers
    for (;;) {
        bool busy = false, none = false, came = false;
        for (int i = 0; i < workers; ++i) {
            if (!w.ready[i].load(std::memory_order_acquire))
                continue;
            came = true;
            if (!storeDone(s, w, i, &pending, &busy))
                return s.solution != NONE ? STAGE_SOLVED : STAGE_STOPPED;
            if (none)
                continue;
            int before = pending;
            none = !handOut(s, w, i, &turn, &expansions, &pending);
            busy = busy || pending != before;
        }
        // A queue found empty proves nothing while positions are pending,
        // nor once a worker later in the round has brought some back: the
        // end is only an empty queue with nothing pending.
        if (pending == 0 && (none || !came)) {
            if (!workOutNext(s, &turn, &expansions))
                return STAGE_EXHAUSTED;
            if (!came)
                stepFromEnd(s, PULLS_PER_PUSH);
        } else if (!busy && s.backwardTurns) {
            stepFromEnd(s, PULLS_A_TURN);
        } else if (!busy) {
            // Every worker has work waiting in its ring, so the search can
            // work a position out itself meanwhile, rather than spin.
            workOutNext(s, &turn, &expansions);
        }
        if (s.solution != NONE)
            return STAGE_SOLVED;
        if (s.table->full)
            return STAGE_STOPPED;
        if (expansions >= nextCheck) {
            nextCheck = expansions + 128;
            if (timeToStop(s, &nextReport))
                return STAGE_STOPPED;
        }
    }
}

StageEnd runWithWorkers(Search& search, int workers) {
    if (workers == 0)
        return runSearch(search);
    Workers w;
    w.copies.assign(workers, search);
    for (Search& copy : w.copies)
        copy.lookUp = false;
    w.ready = std::vector<std::atomic<bool>>(workers);
    for (std::atomic<bool>& ready : w.ready)
        ready.store(false);
    w.jobs = std::vector<Job>(size_t(workers) * JOBS_A_WORKER);
    for (Job& job : w.jobs)
        job.state.store(JOB_FREE);
    w.toFill.assign(workers, 0);
    w.toStore.assign(workers, 0);
    w.rests = std::vector<Rest>(workers);
    w.awake.store(0);
    w.over.store(false);
    search.workers = &w;
    WorkersRun run = {&search, &w, STAGE_STOPPED};
    search.request->runTogether(workers + 1, runOnThread, &run);
    search.workers = nullptr;
    for (const Search& copy : w.copies)
        search.macroPushes += copy.macroPushes;
    return run.end;
}
