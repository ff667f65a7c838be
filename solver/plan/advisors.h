// The planner's advisors. Each looks at a position and the moves worked
// out of it and proposes at most one of them, which then costs the planner
// nothing where every other move costs one; none proposes a move that packs
// fewer boxes than the position has packed. Each is a small function of its
// own, so a test can ask one advisor about a position of its making. The
// features the advisors compare moves by live here too, as the planner
// ranks its cells by the same order.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/floor_cuts.h"
#include "solver/board/position.h"
#include "solver/plan/hotspots.h"
#include "solver/plan/packing.h"

// A position's features: boxes on goals out of the plan's order, which
// must move again; boxes packed in its order; parts of the player's floor;
// links between rooms (board/rooms.h) a box stands in, up to MOST_LINKS; boxes
// another box cuts off from every goal (plan/hotspots.h); boxes off goals
// no push reaches, where a planner variant counts them.
struct Features {
    uint8_t outOfPlan, packed, parts, links, cutOff, stuck;
};
const int MOST_LINKS = 15;

// The order features rank positions and cells in: fewer boxes out of plan,
// then more packed, then fewer parts, then fewer links blocked, then fewer
// boxes cut off, then fewer out of any push's reach.
bool better(const Features& x, const Features& y);

// A move worked out of a position: box `box` (an index into its boxes)
// taken to `to`, its last push in direction `last`, leaving the player's
// floor at its lowest square `player`; the features it leads to, and the
// boxes it frees (pushesOpened).
struct Candidate {
    uint8_t box, last;
    uint16_t to, player;
    Features features;
    uint8_t opened;
};

// Whether the box on `square` can be pushed at all, reached(s) telling
// whether the player reaches square s: the player reaches the side behind
// it, and the square ahead is free and not dead. Asked of every box of
// every move worked out, so it stops at the first push.
template <class Reached>
bool pushable(const Layout& l, int square, Reached reached) {
    const Board& b = *l.board;
    for (int d = 0; d < 4; ++d) {
        int ahead = square + b.offset[d], behind = square - b.offset[d];
        if (!b.wall[ahead] && !l.hasBox[ahead] && !b.dead[ahead] && reached(behind))
            return true;
    }
    return false;
}
// The boxes other than box `moved` that could not be pushed at all before a
// move and can be after it, `before` holding whether each was pushable in the
// position moved from, the layout as the move leaves it and `floor` the
// player's floor after it.
int pushesOpened(const Layout& l, const uint16_t* boxes, int moved, const std::vector<uint8_t>& before,
                 const FloorPiece& floor);

// What the advisors are shown: the position laid out on `layout` (its boxes
// marked in hasBox; an advisor that tries a move puts the boxes back as they
// were), the plan and the hotspots of the level, and the moves.
struct Advising {
    Layout* layout;
    const PackingPlan* plan;
    const Hotspots* hotspots;
    const uint16_t* boxes;  // the position's, layout->boxCount of them
    Features now;           // the position's own
    const std::vector<Candidate>* moves;
};

// The advisors, each a bit of a planner variant's set.
enum Advisor {
    ADVISE_PACKING,
    ADVISE_CONNECTIVITY,
    ADVISE_OUT_OF_PLAN,
    ADVISE_HOTSPOT,
    ADVISE_EXPLORER,
    ADVISE_OPENER,
    ADVISE_ROOMS,
    ADVISORS
};
const unsigned FIRST_ADVISORS = (1u << ADVISE_PACKING) | (1u << ADVISE_CONNECTIVITY) |
                                (1u << ADVISE_OUT_OF_PLAN) | (1u << ADVISE_HOTSPOT);

// Each advisor's move, as an index into the moves, or NO_ADVICE.
const int NO_ADVICE = -1;

// The first parking square the plan wants filled before its next goal,
// while one is empty and a box can go there; else the next goal filled.
int packingAdvice(const Advising& a);
// The move joining the most of the player's floor.
int connectivityAdvice(const Advising& a);
// A box off a goal it took out of the plan's turn.
int outOfPlanAdvice(const Advising& a);
// The box cutting the most others off from the goals, moved where it cuts
// fewest.
int hotspotAdvice(const Advising& a);
// The move that makes a push possible of the most boxes that had none: a
// box no one could touch is worth reaching before the plan needs it.
int explorerAdvice(const Advising& a);
// The box blocking the most pushes of others, by standing where they would
// go or where the player would push them from, or a box beside it, moved
// where the fewest pushes are blocked, without cutting the player's floor.
int openerAdvice(const Advising& a);
// The move opening the most links between rooms, of a planner that counts
// them among the features.
int roomsAdvice(const Advising& a);
// The advisor `which`'s move.
int adviceOf(Advisor which, const Advising& a);

// Marks in `advised` ([move]: 1 advised) what the advisors in `advisors`
// (bit Advisor) propose; of a position with one or two moves, the first is
// advised too, so a narrow passage costs nothing to walk through.
void advise(const Advising& a, unsigned advisors, std::vector<uint8_t>& advised);
