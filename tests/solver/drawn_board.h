// A board drawn in a test as rows of text, read and measured as the solver
// would, and its squares named by the row and column of those rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/board/board.h"
#include "solver/board/floor_cuts.h"

typedef std::vector<std::string> Rows;

inline Board measured(const Rows& rows) {
    Board board;
    std::string problem;
    EXPECT_TRUE(readBoard(rows, &board, &problem)) << problem;
    measureBoard(&board);
    return board;
}

// The board has a wall all round the rows it was read from.
inline int squareAt(const Board& board, int row, int column) { return (row + 1) * board.width + column + 1; }
