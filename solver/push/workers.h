// Workers lent to a search. Each has a ring of jobs: the search puts a
// position taken from its open lists in a free job, the worker works out
// its pushes there, and the search stores them and frees the job. Only the
// search writes the table, and a worker only reads positions already in
// it, never the hash's buckets; so nobody waits for anybody, and the
// positions pending with the workers are the only ones taken out of the
// search's order. A worker with no job sleeps rather than spin.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "solver/push/search.h"

enum JobState { JOB_FREE, JOB_PENDING, JOB_DONE };
const int JOBS_A_WORKER = 8;

struct Job {
    std::atomic<int> state;
    uint32_t node;
    Children children;
};

// Where a worker with no job sleeps, to be woken by a job handed out or
// the search's end.
struct Rest {
    std::mutex lock;
    std::condition_variable woken;
    std::atomic<bool> asleep{false};  // set by the sleeper, cleared by whoever wakes it
};

struct Workers {
    std::vector<Search> copies;  // of the search's own small tables, one a worker
    // Whether each worker has come: a thread lent may start late, or, when
    // none could be had, only once the search is over.
    std::vector<std::atomic<bool>> ready;
    std::vector<Job> jobs;             // [worker * JOBS_A_WORKER + k]
    std::vector<int> toFill, toStore;  // each ring's next job, for the search
    std::vector<Rest> rests;           // one a worker
    std::atomic<int> awake;            // workers come and not asleep
    std::atomic<bool> over;
};

// Runs a prepared search, on `workers` threads of the caller's as well when
// there are any.
StageEnd runWithWorkers(Search& search, int workers);
// The search's side, once its start is stored: it hands positions out and
// stores what comes back.
StageEnd runWorkers(Search& s);
