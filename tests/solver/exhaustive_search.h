// The fewest pushes and the fewest moves of a small level (a few boxes on a
// few dozen squares), found by trying every position, step by step. It
// shares nothing with the solver, so that the solver's claims of optimality
// are checked against an answer reached another way.
#pragma once

#include <string>
#include <vector>

struct ExhaustiveOptimum {
    bool solvable;
    int pushes;  // of the best solution in the metric asked for,
    int moves;   // the other count the least among those
};

// Counts are compared pushes first, then moves; with movesFirst, moves
// first, then pushes.
ExhaustiveOptimum exhaustiveOptimum(const std::vector<std::string>& rows, bool movesFirst);
