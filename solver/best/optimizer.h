// Shortening a solution found fast, without making it worse: fewer moves
// (or pushes) in the metric asked for, or as many and fewer of the other.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "solver/verify.h"

struct OptimizeResult {
    Replay given;          // the solution given, replayed; nothing else is set when it fails
    std::string solution;  // the shorter one, or the one given when none was found
    int pushes = 0;
    int moves = 0;
    double seconds = 0;
};

// Works until it finds nothing shorter, the time is up or *cancel is set.
OptimizeResult optimizeSolution(const std::vector<std::string>& rows, const std::string& moves, SolveMetric metric,
                                double seconds, const std::atomic<bool>* cancel);
