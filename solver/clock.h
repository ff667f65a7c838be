// The solver's clock. Its stages, planners and finishers share out a
// level's time, so two runs on a machine busy in different ways make
// different choices and print different solutions. A reproducible run counts
// time in work instead: each look at the clock moves it on by one step, so
// the same work on one thread makes the same choices every time.
#pragma once

#include <atomic>
#include <chrono>

#include "solver/solver.h"

typedef std::chrono::steady_clock::time_point SolverTime;

SolverTime solverNow();

// Seconds from start to now, on the solver's clock.
double solverSecondsSince(SolverTime start);

// Process-wide, set before any search starts; the work clock is only
// reproducible when one thread searches.
void useWorkClock(bool on);

// Whether the level's caller or another search asked every search to end:
// every engine asks it as often as it looks at the clock.
bool stopAsked(const std::atomic<bool>& stop, const SolveRequest& request);
