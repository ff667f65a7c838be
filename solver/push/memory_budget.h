// The one budget that shares out the memory given to a level. It counts the
// tables of the prunings too, so it stands with the search on pushes, above
// them, rather than beside the table it sizes.
#pragma once

#include <cstdint>

#include "solver/board/board.h"

// A level's searches run one after another, or several at once, each with
// an even share; a search that takes turns with a search from the end gives
// it the rest beyond its own part (shares.h). Each search copies its small
// tables for every worker lent to it.
uint64_t shareOfSearch(uint64_t memoryBytes, int searches);
uint64_t forwardShare(uint64_t memoryBytes);
uint64_t backwardShare(uint64_t memoryBytes);
// What the answers kept about corrals may take in each copy: their part of
// the search's memory (shares.h), shared among the copies.
uint64_t corralAnswerBytes(uint64_t memoryBytes, int copies);
// The tables of a fixed size of a search forward: the board's own, and its
// small tables, `ownBytes` beyond those measured by the square, in each copy.
uint64_t forwardFixedBytes(const Board& board, int boxCount, int goalCount, uint64_t ownBytes, int copies);
// The same of a search from the end, which has one copy.
uint64_t backwardFixedBytes(const Board& board);
