#include "solver/plan/advisors.h"

bool better(const Features& x, const Features& y) {
    if (x.outOfPlan != y.outOfPlan)
        return x.outOfPlan < y.outOfPlan;
    if (x.packed != y.packed)
        return x.packed > y.packed;
    if (x.parts != y.parts)
        return x.parts < y.parts;
    if (x.links != y.links)
        return x.links < y.links;
    if (x.cutOff != y.cutOff)
        return x.cutOff < y.cutOff;
    return x.stuck < y.stuck;
}

int pushesOpened(const Layout& l, const uint16_t* boxes, int moved, const std::vector<uint8_t>& before,
                 const FloorPiece& floor) {
    int opened = 0;
    for (int i = 0; i < l.boxCount; ++i)
        if (i != moved && before[i] == 0)
            opened += pushable(l, boxes[i], [&](int s) { return inPiece(floor, *l.board, s); });
    return opened;
}

namespace {

// Whether move k is to be preferred to the advisor's choice so far.
bool betterChoice(const std::vector<Candidate>& c, int k, int chosen) {
    return chosen == NO_ADVICE || better(c[k].features, c[chosen].features);
}

// Whether a box on `square` off a goal could be pushed in direction d but
// for a box ahead of it or behind it.
bool blockedPush(const Board& b, const std::vector<uint8_t>& hasBox, int square, int d) {
    int ahead = square + b.offset[d], behind = square - b.offset[d];
    if (b.goal[square] || b.wall[ahead] || b.wall[behind] || b.dead[ahead])
        return false;
    return hasBox[ahead] || hasBox[behind];
}

// The pushes blocked so, of every box, box `moved` counted on `to`.
int blockedPushes(const Layout& l, const uint16_t* boxes, int moved, int to) {
    int blocked = 0;
    for (int i = 0; i < l.boxCount; ++i)
        for (int d = 0; d < 4; ++d)
            blocked += blockedPush(*l.board, l.hasBox, i == moved ? to : boxes[i], d);
    return blocked;
}

// The box blocking the most pushes of others, as an index into `boxes`, -1
// when none blocks any.
int worstBlocker(const Layout& l, const uint16_t* boxes) {
    const Board& b = *l.board;
    int worst = -1, most = 0;
    for (int i = 0; i < l.boxCount; ++i) {
        int blocks = 0;
        for (int d = 0; d < 4; ++d) {
            int pushed = boxes[i] + b.offset[d];
            if (!l.hasBox[pushed])
                continue;
            // The box on `pushed` goes away from this one, or towards it.
            blocks += blockedPush(b, l.hasBox, pushed, d) + blockedPush(b, l.hasBox, pushed, (d + 2) % 4);
        }
        if (blocks > most) {
            most = blocks;
            worst = i;
        }
    }
    return worst;
}

// The move leaving the fewest of what `count` counts, fewer than the
// position has; of those, the one leading to better features.
int fewestOf(const Advising& a, uint8_t Features::*count) {
    const std::vector<Candidate>& c = *a.moves;
    int fewest = NO_ADVICE;
    for (size_t k = 0; k < c.size(); ++k) {
        const Features& f = c[k].features;
        if (f.packed < a.now.packed || f.*count >= a.now.*count)
            continue;
        if (fewest == NO_ADVICE || f.*count < c[fewest].features.*count ||
            (f.*count == c[fewest].features.*count && better(f, c[fewest].features)))
            fewest = int(k);
    }
    return fewest;
}

}  // namespace

int packingAdvice(const Advising& a) {
    const std::vector<Candidate>& c = *a.moves;
    int packing = NO_ADVICE;
    // The plan parks boxes before the next goal for a reason (the goal
    // would shut them out): only the first parking square still empty is
    // wanted, as the plan filled them in this order.
    if (a.now.packed < int(a.plan->parkBefore.size()))
        for (uint16_t park : a.plan->parkBefore[a.now.packed]) {
            if (a.layout->hasBox[park])
                continue;
            for (size_t k = 0; k < c.size(); ++k)
                if (c[k].to == park && c[k].features.packed >= a.now.packed && betterChoice(c, int(k), packing))
                    packing = int(k);
            break;
        }
    if (packing != NO_ADVICE)
        return packing;
    for (size_t k = 0; k < c.size(); ++k)
        if (c[k].features.packed > a.now.packed && betterChoice(c, int(k), packing))
            packing = int(k);
    return packing;
}

int connectivityAdvice(const Advising& a) { return fewestOf(a, &Features::parts); }

int outOfPlanAdvice(const Advising& a) {
    const std::vector<Candidate>& c = *a.moves;
    int clearing = NO_ADVICE;
    for (size_t k = 0; k < c.size(); ++k) {
        const Features& f = c[k].features;
        if (f.packed >= a.now.packed && f.outOfPlan < a.now.outOfPlan && betterChoice(c, int(k), clearing))
            clearing = int(k);
    }
    return clearing;
}

int hotspotAdvice(const Advising& a) {
    const std::vector<Candidate>& c = *a.moves;
    const Board& b = *a.layout->board;
    int count = a.layout->boxCount;
    int hotspot = worstHotspot(*a.hotspots, b, a.boxes, count);
    if (hotspot < 0)
        return NO_ADVICE;
    int pairs = hotspotPairs(*a.hotspots, b, a.boxes, count, a.boxes[hotspot]), fewest = pairs;
    int moving = NO_ADVICE;
    for (size_t k = 0; k < c.size(); ++k) {
        if (c[k].box != hotspot || c[k].features.packed < a.now.packed)
            continue;
        // The pairs are counted with the box still on the square it leaves,
        // so the pair that square makes with where it goes is taken off.
        int after = hotspotPairs(*a.hotspots, b, a.boxes, count, c[k].to) -
                    (cutsOff(*a.hotspots, a.boxes[hotspot], c[k].to) && !b.goal[c[k].to]);
        if (after < fewest || (after == fewest && moving != NO_ADVICE && better(c[k].features, c[moving].features))) {
            fewest = after;
            moving = int(k);
        }
    }
    return fewest < pairs ? moving : NO_ADVICE;
}

int explorerAdvice(const Advising& a) {
    const std::vector<Candidate>& c = *a.moves;
    int exploring = NO_ADVICE;
    for (size_t k = 0; k < c.size(); ++k) {
        if (c[k].opened == 0 || c[k].features.packed < a.now.packed)
            continue;
        if (exploring == NO_ADVICE || c[k].opened > c[exploring].opened ||
            (c[k].opened == c[exploring].opened && better(c[k].features, c[exploring].features)))
            exploring = int(k);
    }
    return exploring;
}

int openerAdvice(const Advising& a) {
    const std::vector<Candidate>& c = *a.moves;
    Layout& l = *a.layout;
    const Board& b = *l.board;
    int blocker = worstBlocker(l, a.boxes);
    if (blocker < 0)
        return NO_ADVICE;
    int fewest = blockedPushes(l, a.boxes, -1, 0), opening = NO_ADVICE;
    for (size_t k = 0; k < c.size(); ++k) {
        int from = a.boxes[c[k].box], to = c[k].to;
        bool near = c[k].box == blocker;
        for (int d = 0; d < 4; ++d)
            near = near || from == a.boxes[blocker] + b.offset[d];
        if (!near || c[k].features.packed < a.now.packed || c[k].features.parts > a.now.parts)
            continue;
        shiftBox(l, from, to);
        int blocked = blockedPushes(l, a.boxes, c[k].box, to);
        shiftBox(l, to, from);
        if (blocked < fewest || (blocked == fewest && opening != NO_ADVICE && better(c[k].features, c[opening].features))) {
            fewest = blocked;
            opening = int(k);
        }
    }
    return opening;
}

int roomsAdvice(const Advising& a) { return fewestOf(a, &Features::links); }

// In the order of Advisor.
int (*const ADVISOR[ADVISORS])(const Advising& a) = {
    packingAdvice, connectivityAdvice, outOfPlanAdvice, hotspotAdvice, explorerAdvice, openerAdvice, roomsAdvice,
};

int adviceOf(Advisor which, const Advising& a) { return ADVISOR[which](a); }

void advise(const Advising& a, unsigned advisors, std::vector<uint8_t>& advised) {
    const std::vector<Candidate>& c = *a.moves;
    advised.assign(c.size(), 0);
    for (int which = 0; which < ADVISORS; ++which) {
        if (!(advisors & (1u << which)))
            continue;
        int k = adviceOf(Advisor(which), a);
        if (k != NO_ADVICE)
            advised[k] = 1;
    }
    if (c.size() <= 2 && !c.empty())
        advised[0] = 1;
}
