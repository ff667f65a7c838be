// Every share of a level's time, memory and threads that the engines hand
// out, one row each with its reason, so that a change to one is made in
// sight of the others. A share of time is a fraction of the time it comes
// out of; one of memory or threads is a divisor, as those are counted whole.
// The number of searches a level runs at once is SOLVER_THREADS (solver.h).
#pragma once

#include <cstdint>

// Time.

// On one thread the hasty search runs first, for this part of the level's
// time and of its positions, and the keeping search has the rest: the hasty
// one is the quicker on most levels, and where it alone solves one it
// mostly takes seconds.
const int HASTY_FIRST_PART = 5;
// A keeping search that starts again runs whole for this part of the
// level's time first, for the levels it solves only after long.
const int KEEPING_WHOLE_PART = 2;
// And from then on it starts again every RESTART_SHARE of the level's time:
// some levels it solves early in a few of its orders and seldom late in
// any, so more short tries are worth more than one long one.
const double RESTART_SHARE = 2.0 / 15;
// The search from the end grows for this share of its stage's time (or
// positions) at most: its positions are several times cheaper, but while it
// grows it takes most of the time, and from then on it is only there to be
// met.
const double BACKWARD_GROWS_SHARE = 1.0 / 3;
// The packing plan's share of a planner's time: the plan only steers the
// planner, which needs the rest to follow it.
const double PLAN_SHARE = 1.0 / 6;
// The share of a planner's time its finishers, searches on pushes, may take
// in all, so that it goes on planning where they find nothing.
const double FINISH_SHARE = 0.5;
// The quick search's share of the time of a search for the best solution:
// most levels it solves in far less, and what it finds bounds the proof.
const double QUICK_SHARE = 0.1;
// A pack's first pass, many levels side by side on a few threads each and
// no planners, for this share of each level's time: most levels it answers
// in well under a second, and those left have the rest of their time one
// at a time with the whole machine, so little is taken from them.
const double PACK_FIRST_PASS_SHARE = 1.0 / 30;

// Memory.

// A search that takes turns with a search from the end gives it the rest of
// its memory beyond this part: they meet about half way.
const int FORWARD_MEMORY_PART = 2;
// The planners' part of a level's memory. They store whole moves, far fewer
// positions than the searches on pushes, and forget the dearer of the moves
// waiting in their cells when memory runs short; but what they forget they
// search again, so a smaller part costs them more positions, and their
// longest searches fill what they are given. The searches on pushes keep
// the rest, about what they hold at their peak on the largest levels within
// the default time.
const int PLANNERS_MEMORY_PART = 4;
// What a planner's finishers may take of its memory, at most FINISH_BYTES:
// room for the positions asked, with their tables of a fixed size.
const int FINISH_MEMORY_PART = 4;
const uint64_t FINISH_BYTES = uint64_t(32) << 20;
// The answers kept about corrals, shared among a search's copies: they save
// searching a corral met again, but the positions need the memory more.
const int CORRAL_MEMORY_PART = 32;

// Threads.

// A planner for every this many threads beyond the searches' own, one at
// least: the searches on pushes keep most of their workers.
const int THREADS_A_PLANNER = 3;
// The fewest workers lent to a search: a search with workers only hands out
// positions and stores them, so a single worker would only take its place.
const int FEWEST_WORKERS = 2;
