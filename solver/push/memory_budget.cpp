#include "solver/push/memory_budget.h"

#include "solver/prune/deadlock.h"
#include "solver/solver.h"
#include "solver/shares.h"

namespace {

// Tables of the search forward that grow with the board, its own and the
// board's besides, counted for each square, and the frozen sets' reaches.
const uint64_t FORWARD_BYTES_A_SQUARE = 120 + FROZEN_SETS_KEPT * sizeof(uint64_t);
const uint64_t BACKWARD_BYTES_A_SQUARE = 16;
const uint64_t MATCHING_BYTES_A_PAIR = 16;  // a box and a goal, in each matching

}  // namespace

uint64_t solverMostMemory() { return sizeof(void*) == 4 ? SOLVER_MOST_MEMORY_32_BIT : ~uint64_t(0); }

uint64_t shareOfSearch(uint64_t memoryBytes, int searches) { return memoryBytes / searches; }

uint64_t forwardShare(uint64_t memoryBytes) { return memoryBytes / FORWARD_MEMORY_PART; }

uint64_t backwardShare(uint64_t memoryBytes) { return memoryBytes - forwardShare(memoryBytes); }

uint64_t corralAnswerBytes(uint64_t memoryBytes, int copies) { return memoryBytes / CORRAL_MEMORY_PART / copies; }

uint64_t forwardFixedBytes(const Board& board, int boxCount, int goalCount, uint64_t ownBytes, int copies) {
    uint64_t own = uint64_t(board.squares) * FORWARD_BYTES_A_SQUARE +
                   uint64_t(boxCount) * goalCount * MATCHING_BYTES_A_PAIR + ownBytes;
    return board.distance.size() * 2 + board.anySide.size() * 2 + own * copies;
}

uint64_t backwardFixedBytes(const Board& board) { return uint64_t(board.squares) * BACKWARD_BYTES_A_SQUARE; }
