// Hotspots: a box that, were it a wall, would cut another box off from
// every goal. Such a box must move out of the way before the other can be
// packed, which the distance to the goals never tells. Which squares cut
// which is worked out once per level, for every pair of squares, with the
// player's side of a box ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/board.h"

struct Hotspots {
    std::vector<int> floorIndex;  // [square], -1 for a wall
    int words;                    // a row of `cuts`, in 64-bit words
    std::vector<uint64_t> cuts;   // [floorIndex(wall) * words + ...]: bit floorIndex(box)
};

void measureHotspots(const Board& board, Hotspots* h);

inline bool cutsOff(const Hotspots& h, int wallSquare, int boxSquare) {
    int w = h.floorIndex[wallSquare], t = h.floorIndex[boxSquare];
    return (h.cuts[size_t(w) * h.words + t / 64] >> (t % 64)) & 1;
}

// The pairs the box on `square` takes part in, cutting another off or cut
// off by one, of the boxes marked in `hasBox` among `boxes`; boxes on goals
// are never counted as cut off.
int hotspotPairs(const Hotspots& h, const Board& board, const uint16_t* boxes, int count, int square);
// The boxes off goals that another box cuts off from every goal.
int cutOffBoxes(const Hotspots& h, const Board& board, const uint16_t* boxes, int count);
// For each of the boxes, how many of the others cut it off, into `cutters`;
// then cutOffBoxes of the same boxes with box `moved` taken to `to`, from
// those counts, looking at each box once rather than at every pair.
void countCutters(const Hotspots& h, const uint16_t* boxes, int count, std::vector<uint8_t>& cutters);
// cutOffBoxes from the counts of countCutters.
int cutOffCounted(const Board& board, const uint16_t* boxes, int count, const std::vector<uint8_t>& cutters);
int cutOffAfter(const Hotspots& h, const Board& board, const uint16_t* boxes, int count,
                const std::vector<uint8_t>& cutters, int moved, int to);
// The box cutting the most others off, as an index into `boxes`; -1 when
// none cuts any.
int worstHotspot(const Hotspots& h, const Board& board, const uint16_t* boxes, int count);
