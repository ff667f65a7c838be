#include "solver/push/search.h"

#include <algorithm>

#include "solver/clock.h"
#include "solver/push/memory_budget.h"
#include "solver/shares.h"

namespace {

// How a push went on: no further than a corridor, or through a bay (only
// when asked `viaBay`) to a position kept, or to one dropped as lost.
enum PushEnd { PUSH_PLAIN, PUSH_THROUGH_BAY, PUSH_BAY_LOST };

// The bound of the child laid out, its box `boxIndex` moved to `to` with the
// player last on side `side`; with cells, its features too. The bound stays
// -1 when the search has the child already.
void measureChild(Search& s, Child& c, const uint16_t* moved, int boxIndex, int to, int side) {
    if (s.lookUp && findNode(*s.table, c.hash, c.player, moved) != NONE)
        return;
    c.bound = repairedCost(*s.board, s.parentMatch, s.childMatch, boxIndex, to, side);
    if (c.bound < BIG && roomDeadlock(s, s.roomDead, moved, to, c.from, c.player))
        c.bound = BIG;
    if (hasCells(s.open) && c.bound < BIG) {
        c.packed = packedBoxes(s.macros, moved, s.boxCount);
        c.parts = floorParts(s);
    }
}

// Works out the push into s.pending, unless it loses the level.
PushEnd workOutPush(Search& s, uint32_t parent, int boxIndex, int d, bool viaBay) {
    const Board& b = *s.board;
    const Node& p = nodeAt(*s.table, parent);
    const uint16_t* boxes = s.stored.data();  // the parent's, read by workOut
    int from = boxes[boxIndex], to = from + b.offset[d];
    int run = 1;
    if (s.useMacros) {
        run = corridorRun(s, from, d, s.keepPushes, &to);
        if (run > 1)
            ++s.macroPushes;
    }
    shiftBox(s, from, to);
    int last = d;  // the direction of the move's last push
    bool throughBay = false;
    if (viaBay && s.useMacros && s.macros.bayOf[to] >= 0 && bayPath(s, s.macros, to, (d + 2) % 4)) {
        throughBay = true;
        int end = to;
        for (uint8_t e : s.macros.pathTaken)
            end += b.offset[e];
        shiftBox(s, to, end);
        to = end;
        last = s.macros.pathTaken.back();
        run += int(s.macros.pathTaken.size());
        ++s.macroPushes;
    }
    PushEnd end = throughBay ? PUSH_THROUGH_BAY : PUSH_PLAIN;
    if (freezeDeadlock(s, s.freeze, to, s.boxCount == s.goalCount, to - b.offset[last])) {
        shiftBox(s, to, from);
        return throughBay ? PUSH_BAY_LOST : PUSH_PLAIN;
    }
    Children& out = s.pending;
    size_t at = out.boxes.size();
    out.boxes.resize(at + s.boxCount);
    uint16_t* moved = &out.boxes[at];
    moveBox(boxes, s.boxCount, boxIndex, to, moved);
    Child c = {};
    c.parent = parent;
    c.player = walkChild(s, to - b.offset[last]);
    c.hash = movedHash(s.keys, p.hash, p.player, from, to, c.player);
    c.from = uint16_t(from);
    c.direction = uint8_t(d);
    c.throughBay = throughBay;
    c.run = run;
    c.bound = -1;
    c.path = uint32_t(out.paths.size());
    measureChild(s, c, moved, boxIndex, to, (last + 2) % 4);
    if (c.bound >= BIG) {
        out.boxes.resize(at);  // no goal for some box: lost
    } else {
        if (throughBay) {
            c.pathLength = uint32_t(s.macros.pathTaken.size());
            out.paths.insert(out.paths.end(), s.macros.pathTaken.begin(), s.macros.pathTaken.end());
        }
        out.list.push_back(c);
    }
    shiftBox(s, to, from);
    return end;
}

// A shorter way, or one with fewer detours, to a position known.
void relaxKnown(Search& s, const Child& c, uint32_t known, const uint8_t* path) {
    const Node p = nodeAt(*s.table, c.parent);
    int depth = p.depth + c.run;
    Node& n = nodeAt(*s.table, known);
    if (hasCells(s.open)) {
        int detours = p.detours + detour(s.open, p, cellPacked(s.open, n), cellParts(s.open, n), n.bound);
        if (detours < n.detours) {
            n.detours = uint16_t(detours);
            // Its entry in the cell no longer matches: it needs another.
            if (!n.closed && depth >= n.depth)
                pushCell(s.open, *s.table, known);
        }
    }
    if (takeShorterWay(n, depth, c.parent, c.from, c.direction)) {
        n.run = uint8_t(c.throughBay ? 0 : c.run);
        if (c.throughBay)
            noteBayMove(s.macros, *s.table, known, c.direction, c.run, path, int(c.pathLength));
        pushOpen(s.open, *s.table, known);
    }
}

// Stores a push worked out, or the shorter way it found to a position known.
void storeChild(Search& s, const Child& c, const uint16_t* boxes, const uint8_t* path) {
    uint32_t known = findNode(*s.table, c.hash, c.player, boxes);
    if (known != NONE) {
        relaxKnown(s, c, known, path);
        return;
    }
    if (c.bound < 0)
        return;  // known when worked out, and the table forgets nothing: never here
    const Node p = nodeAt(*s.table, c.parent);
    int depth = p.depth + c.run;
    if (beyondRecord(*s.table, depth, c.bound))
        return;
    Node child = movedNode(c.hash, c.parent, c.player, depth, int(c.bound), c.from, c.direction);
    child.run = uint8_t(c.throughBay ? 0 : c.run);
    if (hasCells(s.open)) {
        child.cell = cellFor(s.open, *s.table, c.packed, c.parts);
        child.detours = uint16_t(p.detours + detour(s.open, p, c.packed, c.parts, int(c.bound)));
    }
    uint32_t index = addNode(*s.table, child, boxes);
    if (index == NONE)
        return;
    if (c.throughBay)
        noteBayMove(s.macros, *s.table, index, c.direction, c.run, path, int(c.pathLength));
    if (s.backward)
        s.metBackward = findNode(s.backward->table, c.hash, c.player, boxes);
    if (s.metBackward != NONE || (c.bound == 0 && !s.request->fewestPushes && allOnGoals(*s.board, boxes, s.boxCount)))
        s.solution = index;
    else {
        pushOpen(s.open, *s.table, index);
        if (s.open.novel)
            pushNovel(s.open, *s.table, index, boxes, s.boxCount, int(c.bound));
    }
}

bool meetsForward(void* context, uint64_t hash, uint16_t player, const uint16_t* boxes) {
    Search& s = *static_cast<Search*>(context);
    uint32_t known = findNode(*s.table, hash, player, boxes);
    if (known != NONE)
        s.solution = known;
    return known != NONE;
}

// The search on its own thread, with no workers.
StageEnd runWithoutWorkers(Search& s) {
    uint64_t turn = 0;
    double nextReport = elapsed(s) + 0.5;
    for (uint64_t expansions = 0;;) {
        uint32_t index = takeNext(s.open, *s.table, &turn, expansions);
        if (index == NONE)
            return STAGE_EXHAUSTED;
        if (s.request->fewestPushes && nodeAt(*s.table, index).bound == 0 &&
            allOnGoals(*s.board, readBoxes(*s.table, index, s.stored), s.boxCount)) {
            s.solution = index;
            return STAGE_SOLVED;
        }
        workOut(s, index);
        storeChildren(s, s.pending);
        stepFromEnd(s, PULLS_PER_PUSH);
        if (s.solution != NONE)
            return STAGE_SOLVED;
        // The clock now and then, but a count of positions at once: a small
        // search that a planner asks of a position is no bigger than asked.
        if (s.table->full || (s.stopAtPositions > 0 && s.table->nodeCount >= s.stopAtPositions))
            return STAGE_STOPPED;
        if ((++expansions & 127) == 0 && timeToStop(s, &nextReport))
            return STAGE_STOPPED;
    }
}

}  // namespace

bool storeStart(Search& s, StageEnd* end) {
    const Board& b = *s.board;
    const uint16_t* boxes = b.boxes.data();
    Node root = {};
    putBoxes(s, boxes, s.boxCount);
    root.player = walkChild(s, b.player);
    for (int i = 0; i < s.boxCount; ++i)
        fillRow(b, s.parentMatch, i, boxes[i], playerSide(b, boxes[i], s.childReach, s.childStamp));
    startMatching(s.parentMatch);
    long long bound = matchingCost(s.parentMatch);
    *end = STAGE_EXHAUSTED;
    if (bound < BIG && hasCells(s.open))
        root.cell = cellFor(s.open, *s.table, packedBoxes(s.macros, boxes, s.boxCount), floorParts(s));
    liftBoxes(s, boxes, s.boxCount);
    if (bound >= BIG)
        return false;
    root.hash = positionHash(s.keys, boxes, s.boxCount, root.player);
    root.parent = NONE;
    root.bound = uint16_t(bound);
    *end = STAGE_STOPPED;
    if (addNode(*s.table, root, boxes) == NONE)
        return false;
    // Solved from the start: a planner's finisher asks this of a few of a
    // position's boxes, which may all stand on goals already, and the
    // search itself only looks for the end among the positions it makes.
    if (allOnGoals(b, boxes, s.boxCount)) {
        s.solution = 0;
        *end = STAGE_SOLVED;
        return false;
    }
    pushOpen(s.open, *s.table, 0);
    return true;
}

void workOut(Search& s, uint32_t index) {
    const Board& b = *s.board;
    const uint16_t* boxes = readBoxes(*s.table, index, s.stored);
    int player = nodeAt(*s.table, index).player;
    putBoxes(s, boxes, s.boxCount);
    walkReach(s, player);
    for (int i = 0; i < s.boxCount; ++i)
        fillRow(b, s.parentMatch, i, boxes[i], playerSide(b, boxes[i], s.reach, s.reachStamp));
    startMatching(s.parentMatch);
    choosePushes(s, s.freeze, s.corrals, boxes, player, s.moves);
    // A box that can go into its bay now goes there first: the other
    // pushes wait until no box can, unless every push is kept.
    auto intoBay = [&](uint16_t move) {
        int box = boxes[move / 4];
        return s.useMacros && s.macros.bayOf[box + b.offset[move % 4]] >= 0 && s.macros.bayOf[box] < 0;
    };
    auto push = [&](uint16_t move) {
        PushEnd end = workOutPush(s, index, move / 4, move % 4, true);
        if (end != PUSH_PLAIN && s.keepPushes)
            workOutPush(s, index, move / 4, move % 4, false);
        return end == PUSH_THROUGH_BAY && !s.keepPushes;
    };
    bool intoBays = false;
    for (size_t k = 0; k < s.moves.size(); ++k)
        if (intoBay(s.moves[k]))
            intoBays = push(s.moves[k]) || intoBays;
    for (size_t k = 0; k < s.moves.size() && !intoBays; ++k)
        if (!intoBay(s.moves[k]))
            push(s.moves[k]);
    liftBoxes(s, boxes, s.boxCount);
}

void storeChildren(Search& s, Children& children) {
    for (const Child& c : children.list) {
        prefetchBucket(*s.table, c.hash);
        if (s.backward)
            prefetchBucket(s.backward->table, c.hash);
    }
    for (size_t k = 0; k < children.list.size() && s.solution == NONE && !s.table->full; ++k) {
        const Child& c = children.list[k];
        storeChild(s, c, &children.boxes[k * s.boxCount], children.paths.data() + c.path);
    }
    children.list.clear();
    children.boxes.clear();
    children.paths.clear();
}

void prepareSearch(Search& s, const Board& board, const SearchSettings& settings) {
    const SolveRequest& request = *settings.request;
    int workers = settings.workers;
    s.request = &request;
    s.table = settings.table;
    s.start = settings.start;
    s.stop = settings.stop;
    s.useMacros = settings.useMacros;
    s.keepPushes = settings.keepPushes;
    s.startedAt = settings.startedAt;
    s.stopAt = settings.stopAt;
    s.stopAtPositions = settings.stopAtPositions;
    s.positionsBefore = settings.positionsBefore;
    startLayout(s, board);
    startTable(*s.table, board, s.boxCount, request.memoryBytes);
    s.macroPushes = 0;
    s.solution = NONE;
    s.backward = nullptr;
    s.backwardTurns = false;
    s.metBackward = NONE;
    s.workers = nullptr;
    s.lookUp = true;
    makeKeys(s.keys, board.squares);
    startFreeze(s.freeze, board.squares);
    startCorrals(s.corrals, board.squares, s.boxCount, corralAnswerBytes(request.memoryBytes, workers + 1));
    startRoomDeadlocks(s.roomDead, board);
    startMatchingTables(s.parentMatch, s.boxCount, s.goalCount);
    startMatchingTables(s.childMatch, s.boxCount, s.goalCount);
    startMacros(s.macros, board, !request.fewestPushes);
    // Pushes made plus three times the bound, and the same with twenty
    // times: the first is thorough, the second reaches deep quickly where a
    // level has room; each solves levels the other does not.
    const int weights[QUEUES] = {request.fewestPushes ? 1 : 3, 20};
    startOpenLists(s.open, weights, request.fewestPushes ? 1 : 2, !request.fewestPushes, s.boxCount);
    if (!request.fewestPushes)
        startNovelty(s.open, board);
    s.table->fixedBytes = forwardFixedBytes(board, s.boxCount, s.goalCount,
                                          corralBytes(s.corrals) + roomDeadlockBytes(s.roomDead), workers + 1);
}

StageEnd runSearch(Search& s) {
    StageEnd end;
    if (!storeStart(s, &end))
        return end;
    return runWithoutWorkers(s);
}

void releaseSearch(Search& s) {
    releaseTable(*s.table);
    releaseOpenLists(s.open);
}

void stepFromEnd(Search& s, int count) {
    // A search from the end that filled its memory, ran out, or had its
    // share of the time, is still there to be met.
    if (s.backwardTurns && s.solution == NONE && !stepBackward(*s.backward, count, meetsForward, &s)) {
        s.metBackward = s.backward->met;
        s.backwardTurns = false;
    }
}

bool workOutNext(Search& s, uint64_t* turn, uint64_t* expansions) {
    uint32_t index = takeNext(s.open, *s.table, turn, *expansions);
    if (index == NONE)
        return false;
    workOut(s, index);
    storeChildren(s, s.pending);
    ++*expansions;
    return true;
}

double elapsed(const Search& s) {
    return solverSecondsSince(s.start);
}

bool timeToStop(Search& s, double* nextReport) {
    double now = elapsed(s);
    uint64_t stored = s.table->nodeCount;
    if ((s.stopAt > 0 && now >= s.stopAt) || (s.stopAtPositions > 0 && stored >= s.stopAtPositions) ||
        stopAsked(*s.stop, *s.request))
        return true;
    if ((s.stopAt > 0 && now >= s.startedAt + (s.stopAt - s.startedAt) * BACKWARD_GROWS_SHARE) ||
        (s.stopAtPositions > 0 && stored >= s.stopAtPositions * BACKWARD_GROWS_SHARE))
        s.backwardTurns = false;
    if (now >= *nextReport && s.request->progress) {
        SolveProgress progress = {s.positionsBefore + s.table->nodeCount, tableBytes(*s.table), now};
        s.request->progress(s.request->progressContext, progress);
        *nextReport = now + 0.5;
    }
    return false;
}

void solutionPushes(Search& s, std::vector<std::pair<int, int>>* pushed) {
    const Board& b = *s.board;
    std::vector<uint32_t> path;
    pathBack(*s.table, s.solution, &path);
    std::reverse(path.begin(), path.end());
    pushed->clear();
    for (uint32_t i : path) {
        const Node& n = nodeAt(*s.table, i);
        int box = n.from;
        if (n.run) {
            for (int k = 0; k < n.run; ++k, box += b.offset[n.direction])
                pushed->push_back({box, n.direction});
            continue;
        }
        const BayMove& move = bayMoveOf(s.macros, i);
        for (uint32_t k = 0; k < move.count; ++k) {
            int d = s.macros.directions[move.first + k];
            pushed->push_back({box, d});
            box += b.offset[d];
        }
    }
    if (s.metBackward != NONE)
        pushesToEnd(*s.backward, s.metBackward, pushed);
}

std::string spellSolution(Search& s, int* pushes) {
    std::vector<std::pair<int, int>> pushed;
    solutionPushes(s, &pushed);
    *pushes = int(pushed.size());
    return spellPushes(*s.board, pushed);
}
