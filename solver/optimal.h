// The best solution of a level, proved: fewest pushes or fewest moves, the
// other count the least among those. A quick search runs first, so that a
// limit reached still leaves a solution to give and, as a ceiling, spares
// the proof every position dearer than it.
#pragma once

#include <string>
#include <vector>

#include "solver/exact_search.h"
#include "solver/solver.h"

SolveResult solveOptimally(const std::vector<std::string>& rows, const SolveRequest& request, SolveMetric metric);
