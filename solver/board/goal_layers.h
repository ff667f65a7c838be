// The order the goals of a level can be filled in, found once from the
// board: the search on pushes counts the boxes packed in that order for its
// open lists, and the packing plan sorts the goals by it.
#pragma once

#include <vector>

#include "solver/board/board.h"

struct GoalLayers {
    // The order of the goals: 0 for the goals filled last.
    std::vector<int> goalLayer;
    std::vector<int> layerSize, layerFilled;
};

void layGoals(GoalLayers& layers, const Board& board);
