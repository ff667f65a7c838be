// Sets of boxes lost by themselves: with only those boxes on the board and
// the player on a given side of them, no pushes take them all onto goals.
// Taking boxes away only frees the others' pushes, so any position that
// holds every box of such a set, its player on that side, is lost too. The
// positions a planner's finisher proves lost (plan/finish.h) come down to
// sets of two to four boxes, and the same few come again and again; kept,
// they leave out every later position holding one of them without a
// search. Each planner keeps only the sets its own finisher finds: shared
// among a level's planners, the others' sets would come in when the
// threads' timing had them come, and each planner's course would turn with
// them from run to run.
#pragma once

#include <cstdint>
#include <vector>

struct LostSets {
    int words;                      // of a side: a bit for every square
    std::vector<uint16_t> boxes;    // every set's squares, sorted, one set after another
    std::vector<uint32_t> first;    // [set]: where its squares begin; one more at the end
    std::vector<uint64_t> sides;    // [set * words]: the squares of the player's side
    std::vector<std::vector<uint32_t>> byLowest;  // [square]: the sets whose lowest box stands there
};

// Enough for the sets of the hardest levels seen; more are not kept.
const uint32_t MOST_LOST_SETS = 4096;

void startLostSets(LostSets& l, int squares);
uint32_t lostSetCount(const LostSets& l);
// Keeps the set of boxes `boxes` (`count` of them, sorted), lost with the
// player anywhere on `side` (`sideCount` squares); false when no more are kept.
bool keepLostSet(LostSets& l, const uint16_t* boxes, int count, const uint16_t* side, int sideCount);
// Whether the position of boxes `boxes` (sorted), its player reaching
// `player`, holds a set kept.
bool holdsLostSet(const LostSets& l, const uint16_t* boxes, int count, int player);
uint64_t lostSetBytes(const LostSets& l);
