#include "solver/plan/planner.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "solver/board/lower_bound.h"
#include "solver/board/rooms.h"
#include "solver/board/table.h"
#include "solver/clock.h"
#include "solver/plan/advisors.h"
#include "solver/plan/finish.h"
#include "solver/plan/hotspots.h"
#include "solver/plan/moves.h"
#include "solver/plan/shut_goals.h"
#include "solver/prune/corral.h"
#include "solver/prune/deadlock.h"
#include "solver/prune/lost_sets.h"
#include "solver/prune/room_deadlock.h"
#include "solver/push/memory_budget.h"
#include "solver/push/open_lists.h"
#include "solver/verify.h"
#include "solver/shares.h"

// Every variant weighs the links between rooms, which cost nothing where
// they do not help. The explorer and the opener each lose more levels than
// they gain where every variant hears them, so each is heard by one: the
// explorer by the one that only ever goes round the cells, the opener by
// the one with boxes out of plan left uncounted. That last one alone also
// leaves the boxes no push reaches uncounted and keeps the strict rule on
// goals shut in: some levels are solved only that way, others only the
// other. Handing the best positions to a search on pushes (plan/finish.h)
// halves a planner's own pace on the hardest levels, so only the first and
// the last do.
const unsigned HEARD = FIRST_ADVISORS | 1u << ADVISE_ROOMS;
const PlannerVariant PLANNER_VARIANT[PLANNER_VARIANTS] = {
    // plan from  boxes out  every other  boxes no   goals shut  advisors heard                 best positions
    // the pulls  of plan    turn to the  push       in by                                      handed to a
    //            counted    best cell    reaches                                               finisher
    {true,        true,      true,        true,      SHUT_MORE,  HEARD,                         true},
    {true,        true,      false,       true,      SHUT_MORE,  HEARD | 1u << ADVISE_EXPLORER, false},
    {false,       false,     true,        true,      SHUT_MORE,  HEARD,                         false},
    {true,        false,     true,        false,     SHUT_ANY,   HEARD | 1u << ADVISE_OPENER,   true},
};

int plannerThreads(int spare) { return std::max(1, std::min(PLANNER_VARIANTS, spare / THREADS_A_PLANNER)); }

namespace {

// The positions the search from the end may take for the packing plan.
const uint64_t PLAN_NODES = 200000;

// A move waiting in a cell: box `box` of position `parent` taken to `to`,
// its last push in direction `last`, leaving the player's floor at
// `player`; the path's accumulated cost, and the features it leads to.
struct WaitingMove {
    uint32_t parent;
    uint16_t to, player;
    uint16_t cost;
    uint8_t box, last;
    Features features;  // of the position it leads to
};

// Cheapest first; of equal cost, the one leading to better features.
bool laterThan(const WaitingMove& x, const WaitingMove& y) {
    if (x.cost != y.cost)
        return x.cost > y.cost;
    return better(y.features, x.features);
}

// In a deque, which grows a block at a time and gives blocks back as it
// empties (push/open_lists.h): the moves waiting are most of a planner's memory
// on the largest levels, and a heap on a deque, slower than on a vector, is
// about 1 % of a planner's time beside working out the moves.
struct PlanCell {
    Features features;
    std::deque<WaitingMove> waiting;  // a heap, cheapest on top
};

struct Planner : Layout {
    const PlannerRun* run;
    uint64_t peakBytes;  // its tables' and its finisher's together, at their peak
    PackingPlan plan;
    Hotspots hotspots;
    Table table;
    std::vector<uint16_t> movedTo;   // [node]: where its move took the box
    Keys keys;
    BoxWalk walk;
    Freeze freeze;
    Corrals corrals;
    ShutGoals shut;
    bool shutting;  // moves that shut a goal in are left out
    RoomDeadlocks roomDead;  // and the rooms whose links are a feature
    Matching parentMatch, childMatch;
    std::vector<uint16_t> pushes;     // the first pushes worth making
    std::vector<uint8_t> canPush;     // [box]: pushable in the position worked out
    std::vector<uint8_t> cutters;     // [box]: the others cutting it off there (countCutters)
    std::vector<Candidate> candidates;
    std::vector<uint16_t> child;
    std::deque<PlanCell> cells;
    std::unordered_map<uint64_t, int> cellOfKey;  // by features: see cellFor
    size_t nextCell;
    uint32_t solution;
    int mostPacked;
    Finisher finisher;
    LostSets lost;  // the sets of boxes lost by themselves its finisher found
    std::vector<uint16_t> lostSet;
    std::vector<std::pair<int, int>> finish;  // the pushes from the solution's position to the end
};

int cellFor(Planner& p, const Features& f) {
    uint64_t key = uint64_t(f.outOfPlan) << 32 | uint64_t(f.packed) << 24 | uint64_t(f.parts) << 16 |
                   uint64_t(f.links) << 8 | f.cutOff | uint64_t(f.stuck) << 40;
    auto found = p.cellOfKey.emplace(key, int(p.cells.size()));
    if (found.second) {
        p.cells.push_back(PlanCell{f, {}});
        p.table.openBytes += sizeof(PlanCell) + DEQUE_BYTES + 4 * sizeof(uint64_t);
    }
    return found.first->second;
}

// The cell of the best features on the position's path: a move that makes
// things worse leaves its position in its parent's cell rather than opening
// a new one.
int cellOfChild(Planner& p, int parentCell, const Features& f) {
    if (better(f, p.cells[parentCell].features))
        return cellFor(p, f);
    return parentCell;
}

// The features of the position laid out: its boxes `boxes`, `onGoals` of
// them on goals, its floor in `parts` parts, `cutOff` boxes cut off,
// reached(s) telling whether the player reaches square s.
template <class Reached>
Features featuresOf(Planner& p, const uint16_t* boxes, int onGoals, int parts, int cutOff, Reached reached) {
    int packed = packedInOrder(p.plan, p.hasBox);
    int links = std::min(blockedLinks(p.roomDead.rooms, p.hasBox), MOST_LINKS);
    Features f = {uint8_t(p.run->variant.outOfPlan ? onGoals - packed : 0), uint8_t(packed), uint8_t(parts),
                  uint8_t(links), uint8_t(cutOff), 0};
    for (int i = 0; p.run->variant.stuckBoxes && i < p.boxCount; ++i)
        f.stuck += !p.board->goal[boxes[i]] && !pushable(p, boxes[i], reached);
    return f;
}

// The features of the position laid out with its player's floor walked
// (childReach); p.cutters are left counted for its boxes, for its moves'.
Features walkedFeatures(Planner& p, const uint16_t* boxes, int onGoals) {
    countCutters(p.hotspots, boxes, p.boxCount, p.cutters);
    return featuresOf(p, boxes, onGoals, floorParts(p), cutOffCounted(*p.board, boxes, p.boxCount, p.cutters),
                      [&](int s) { return p.childReach[s] == p.childStamp; });
}

int boxesOnGoals(const Board& b, const uint16_t* boxes, int count) {
    int on = 0;
    for (int i = 0; i < count; ++i)
        on += b.goal[boxes[i]];
    return on;
}

// With its memory nearly used up, each cell forgets the dearer half of the
// moves waiting in it: the planner proves nothing by its moves, and the
// cheap ones are where it goes next. The cheaper half is only parted from
// the dearer, not sorted: sorting millions of moves would stand a planner
// still for seconds each time.
void forgetDearMoves(Planner& p) {
    for (PlanCell& cell : p.cells) {
        std::deque<WaitingMove>& heap = cell.waiting;
        size_t before = heap.size();
        std::nth_element(heap.begin(), heap.begin() + long(before / 2), heap.end(),
                         [](const WaitingMove& x, const WaitingMove& y) { return laterThan(y, x); });
        heap.resize(before / 2);
        heap.shrink_to_fit();
        std::make_heap(heap.begin(), heap.end(), laterThan);
        p.table.openBytes -= (before - heap.size()) * sizeof(WaitingMove);
    }
}

// Whether the planner is to forget moves now, its memory nearly used up
// and much of it by the moves waiting.
bool forgetsNow(const Planner& p) {
    uint64_t memory = p.run->memoryBytes;
    return tableBytes(p.table) > memory / 10 * 9 && p.table.openBytes > memory / 5;
}

void wait(Planner& p, int cell, const WaitingMove& move) {
    std::deque<WaitingMove>& heap = p.cells[cell].waiting;
    if (forgetsNow(p))
        forgetDearMoves(p);
    heap.push_back(move);
    std::push_heap(heap.begin(), heap.end(), laterThan);
    p.table.openBytes += sizeof(WaitingMove);
}

// Which rule leaves out the move of box `i` of the position `node` (its
// boxes `boxes`, laid out with the box moved) to `to`, the player left on
// the floor whose lowest square is `lowest`, its last push in direction
// `last`; its position then in p.child. Rules that prove a position lost
// come first, so a move they leave out is never blamed on one that only
// steers.
LeftOut leftOut(Planner& p, const Node& node, const uint16_t* boxes, int i, int to, int lowest, int last,
                int mayStayShut) {
    const Board& b = *p.board;
    if (freezeDeadlock(p, p.freeze, to, p.boxCount == p.goalCount, lowest))
        return LEFT_FROZEN;
    if (!matchingHolds(b, p.parentMatch, p.childMatch, i, to, (last + 2) % 4))
        return LEFT_UNMATCHED;
    moveBox(boxes, p.boxCount, i, to, p.child.data());
    if (p.shutting && b.goal[to] && shutGoalCount(p.shut, b, p.hasBox, p.child.data(), p.boxCount) > mayStayShut)
        return LEFT_SHUTS_GOALS;
    uint64_t hash = movedHash(p.keys, node.hash, node.player, boxes[i], to, lowest);
    if (findNode(p.table, hash, uint16_t(lowest), p.child.data()) != NONE)
        return LEFT_KNOWN;
    if (roomDeadlock(p, p.roomDead, p.child.data(), to, boxes[i], lowest))
        return LEFT_ROOM_DEADLOCK;
    return KEPT;
}

// Works out the moves of a position stored into p.candidates, for the
// advisors in `advisors` to judge, and leaves its boxes laid out. A
// position lost to a corral has none. Its own features are returned.
Features workOutMoves(Planner& p, uint32_t index, unsigned advisors) {
    const Board& b = *p.board;
    Node node = nodeAt(p.table, index);
    const uint16_t* boxes = readBoxes(p.table, index, p.stored);
    putBoxes(p, boxes, p.boxCount);
    // The goals a packing move may leave shut in.
    bool counting = p.shutting && p.run->variant.shutGoals == SHUT_MORE;
    int mayStayShut = counting ? shutGoalCount(p.shut, b, p.hasBox, boxes, p.boxCount) : 0;
    walkChild(p, node.player);
    int onGoals = boxesOnGoals(b, boxes, p.boxCount);
    Features now = walkedFeatures(p, boxes, onGoals);
    walkReach(p, node.player);
    choosePushes(p, p.freeze, p.corrals, boxes, node.player, p.pushes);
    std::vector<unsigned> first(p.boxCount, 0);
    for (uint16_t push : p.pushes)
        first[push / 4] |= 1u << (push % 4);
    for (int i = 0; i < p.boxCount; ++i)
        fillRow(b, p.parentMatch, i, boxes[i], -1);
    startMatching(p.parentMatch);
    bool exploring = advisors & (1u << ADVISE_EXPLORER);
    for (int i = 0; exploring && i < p.boxCount; ++i)
        p.canPush[i] = uint8_t(pushable(p, boxes[i], [&](int s) { return p.reach[s] == p.reachStamp; }));
    p.candidates.clear();
    for (int i = 0; i < p.boxCount; ++i) {
        if (!first[i])
            continue;
        int from = boxes[i];
        boxMoves(p, p.walk, from, first[i], node.player, [&](int to, int lowest, int last, const FloorPiece& floor) {
            if (leftOut(p, node, boxes, i, to, lowest, last, mayStayShut) != KEPT)
                return;
            Features f = featuresOf(p, p.child.data(), onGoals - b.goal[from] + b.goal[to],
                                    std::min(partsWith(p.walk.cuts, b, to), MOST_PARTS),
                                    cutOffAfter(p.hotspots, b, boxes, p.boxCount, p.cutters, i, to),
                                    [&](int s) { return inPiece(floor, b, s); });
            int opened = exploring ? pushesOpened(p, boxes, i, p.canPush, floor) : 0;
            Candidate c = {uint8_t(i), uint8_t(last), uint16_t(to), uint16_t(lowest), f, uint8_t(std::min(opened, 255))};
            p.candidates.push_back(c);
        });
    }
    return now;
}

// Works out the moves of a position stored, and sets them waiting in its
// cell.
void expand(Planner& p, uint32_t index) {
    Node node = nodeAt(p.table, index);
    Features now = workOutMoves(p, index, p.run->variant.advisors);
    const uint16_t* boxes = p.stored.data();  // read by workOutMoves
    std::vector<uint8_t> advised;
    Advising asked = {&p, &p.plan, &p.hotspots, boxes, now, &p.candidates};
    advise(asked, p.run->variant.advisors, advised);
    liftBoxes(p, boxes, p.boxCount);
    for (size_t k = 0; k < p.candidates.size(); ++k) {
        const Candidate& c = p.candidates[k];
        int cost = std::min(int(node.detours) + (advised[k] ? 0 : 1), 0xFFFF);
        WaitingMove move = {index, c.to, c.player, uint16_t(cost), c.box, c.last, c.features};
        wait(p, node.cell, move);
    }
}

double secondsTaken(const Planner& p) {
    return solverSecondsSince(p.run->start);
}

// What is left of the level's time for a search the planner asks for: 0
// where the level has no limit, below 0 once it is up.
double secondsLeft(const Planner& p) {
    return p.run->request->seconds > 0 ? p.run->request->seconds - secondsTaken(p) : 0;
}

// Whether the position a move makes is one for the search on pushes: one
// that packs more than its cell and as many as any so far, while those
// searches have taken less than their share of the time and the planner's
// tables leave room for theirs. A run limited by a count of positions
// instead of the clock must store the same positions each time, so there
// the share is one of positions.
bool finishes(const Planner& p, const WaitingMove& move, const Node& parent) {
    if (!p.run->variant.finishing)
        return false;
    if (move.features.packed <= p.cells[parent.cell].features.packed || move.features.packed < p.mostPacked)
        return false;
    // The finisher's memory is the planner's own, lent while the planner's
    // tables leave room for it: set aside from the start, it would leave a
    // planner whose solution lies deep in its memory too little to get
    // there.
    if (tableBytes(p.table) + finisherBytes(p.run->memoryBytes) > p.run->memoryBytes)
        return false;
    if (p.run->request->seconds <= 0)
        return p.finisher.positions <= uint64_t(FINISH_PER_PLANNED * FINISH_SHARE / (1 - FINISH_SHARE)) * p.table.nodeCount;
    double now = secondsTaken(p);
    return p.finisher.seconds <= now * FINISH_SHARE && now < p.run->request->seconds;
}

// Keeps the set of boxes that makes the position of the move just made
// lost, as its finisher proved it.
void learnLost(Planner& p, const WaitingMove& move) {
    double seconds = secondsLeft(p);
    if (p.run->request->seconds > 0 && seconds <= 0)
        return;
    shrinkLost(p.finisher, p.child.data(), p.boxCount, move.player, move.to, seconds, p.run->stop, &p.lostSet);
    putBoxes(p, p.lostSet.data(), int(p.lostSet.size()));
    Floor side = walkFloor(*p.board, p.hasBox, p.line, move.player, p.reach, ++p.reachStamp);
    liftBoxes(p, p.lostSet.data(), int(p.lostSet.size()));
    uint64_t before = lostSetBytes(p.lost);
    keepLostSet(p.lost, p.lostSet.data(), int(p.lostSet.size()), p.line.data(), side.size);
    p.table.fixedBytes += lostSetBytes(p.lost) - before;
}

// Makes the move: stores its position and works out its moves, unless a
// search on pushes settles it first. False when the table is full.
bool makeMove(Planner& p, const WaitingMove& move) {
    const Board& b = *p.board;
    Node parent = nodeAt(p.table, move.parent);
    const uint16_t* boxes = readBoxes(p.table, move.parent, p.stored);
    int from = boxes[move.box];
    moveBox(boxes, p.boxCount, move.box, move.to, p.child.data());
    uint64_t hash = movedHash(p.keys, parent.hash, parent.player, from, move.to, move.player);
    if (findNode(p.table, hash, move.player, p.child.data()) != NONE)
        return true;
    // A move into a lost set is left out only here, once taken, and still
    // worked out and weighed with the others before: left out there, it was
    // a move the advisors no longer saw, and their next choices in its place
    // sent the planner another way, from which it found the solution less
    // often.
    if (holdsLostSet(p.lost, p.child.data(), p.boxCount, move.player))
        return true;
    Node n = movedNode(hash, move.parent, move.player, std::min(int(parent.depth) + 1, 0xFFFF), 0, from,
                       move.last);
    n.detours = move.cost;
    n.cell = uint16_t(cellOfChild(p, parent.cell, move.features));
    p.mostPacked = std::max(p.mostPacked, int(move.features.packed));
    uint32_t index = addNode(p.table, n, p.child.data());
    if (index == NONE)
        return false;
    p.movedTo.push_back(move.to);
    p.table.openBytes += 2;
    if (allOnGoals(b, p.child.data(), p.boxCount)) {
        p.solution = index;
        return true;
    }
    if (finishes(p, move, parent)) {
        uint64_t positions = std::min(FINISH_POSITIONS, FINISH_PER_PLANNED * p.table.nodeCount);
        // Within the level's time: a search of its positions takes a second or two.
        double seconds = secondsLeft(p);
        FinishAnswer answer =
            finishFrom(p.finisher, p.child.data(), p.boxCount, move.player, positions, seconds, p.run->stop, &p.finish);
        if (answer == FINISH_LOST)
            learnLost(p, move);
        p.peakBytes = std::max(p.peakBytes, tableBytes(p.table) + p.finisher.peakBytes);
        if (answer == FINISH_SOLVED)
            p.solution = index;
        if (answer != FINISH_UNKNOWN)
            return true;
    }
    expand(p, index);
    return true;
}

// Odd turns take the cells in turn, even ones the best cell with moves;
// or every turn the next cell, for a variant that never rushes ahead.
int cellForTurn(Planner& p, uint64_t turn) {
    int count = int(p.cells.size());
    if (!p.run->variant.bestCellTurns || turn % 2 == 1) {
        for (int k = 0; k < count; ++k) {
            int cell = int((p.nextCell + k) % count);
            if (!p.cells[cell].waiting.empty()) {
                p.nextCell = cell + 1;
                return cell;
            }
        }
        return -1;
    }
    int best = -1;
    for (int cell = 0; cell < count; ++cell)
        if (!p.cells[cell].waiting.empty() &&
            (best < 0 || better(p.cells[cell].features, p.cells[best].features)))
            best = cell;
    return best;
}

bool timeIsUp(const Planner& p) {
    const SolveRequest& r = *p.run->request;
    double now = secondsTaken(p);
    return (r.seconds > 0 && now >= r.seconds) || (r.positions > 0 && p.table.nodeCount >= r.positions) ||
           stopAsked(*p.run->stop, r);
}

void startPlanner(Planner& p, const PlannerRun& run) {
    const Board& b = *run.board;
    p.run = &run;
    startLayout(p, b);
    measureHotspots(b, &p.hotspots);
    startFinisher(p.finisher, b, finisherBytes(run.memoryBytes), run.request->cancel);
    startLostSets(p.lost, b.squares);
    p.peakBytes = 0;
    p.finish.clear();
    startTable(p.table, b, p.boxCount, run.memoryBytes);
    makeKeys(p.keys, b.squares);
    startBoxWalk(p.walk, b.squares);
    startFreeze(p.freeze, b.squares);
    startShutGoals(p.shut, b.squares);
    p.shutting = true;
    startCorrals(p.corrals, b.squares, p.boxCount, corralAnswerBytes(run.memoryBytes, 1));
    startRoomDeadlocks(p.roomDead, b);
    startMatchingTables(p.parentMatch, p.boxCount, p.goalCount);
    startMatchingTables(p.childMatch, p.boxCount, p.goalCount);
    p.child.assign(p.boxCount, 0);
    p.canPush.assign(p.boxCount, 0);
    p.cellOfKey.clear();
    p.nextCell = 0;
    p.solution = NONE;
    p.mostPacked = 0;
    p.table.fixedBytes = forwardFixedBytes(b, p.boxCount, p.goalCount, corralBytes(p.corrals), 1) +
                         uint64_t(b.squares) * 4 * 8 + p.hotspots.cuts.size() * 8 +
                         p.roomDead.rooms.roomOf.size() * 2 * sizeof(int);
    p.table.fixedBytes += roomDeadlockBytes(p.roomDead) + lostSetBytes(p.lost);
}

bool storeRoot(Planner& p) {
    const Board& b = *p.board;
    putBoxes(p, b.boxes.data(), p.boxCount);
    Node root = {};
    root.player = walkChild(p, b.player);
    Features f = walkedFeatures(p, b.boxes.data(), boxesOnGoals(b, b.boxes.data(), p.boxCount));
    liftBoxes(p, b.boxes.data(), p.boxCount);
    root.hash = positionHash(p.keys, b.boxes.data(), p.boxCount, root.player);
    root.parent = NONE;
    root.cell = uint16_t(cellFor(p, f));
    if (addNode(p.table, root, b.boxes.data()) == NONE)
        return false;
    p.movedTo.push_back(0);
    return true;
}

// The solution's pushes, move by move, found again on each move's position.
bool spell(Planner& p, std::string* text, int* pushCount) {
    std::vector<uint32_t> path;
    pathBack(p.table, p.solution, &path);
    std::reverse(path.begin(), path.end());
    std::vector<std::pair<int, int>> pushes;
    for (uint32_t i : path) {
        const Node& n = nodeAt(p.table, i);
        const Node& parent = nodeAt(p.table, n.parent);
        const uint16_t* boxes = readBoxes(p.table, n.parent, p.stored);
        putBoxes(p, boxes, p.boxCount);
        walkReach(p, parent.player);
        bool found = movePushes(p, p.walk, n.from, p.movedTo[i], n.direction, &pushes);
        liftBoxes(p, boxes, p.boxCount);
        if (!found)
            return false;
    }
    pushes.insert(pushes.end(), p.finish.begin(), p.finish.end());
    *pushCount = int(pushes.size());
    *text = spellPushes(*p.board, pushes);
    return true;
}

// Makes moves from the start until one solves the level, the time or the
// memory is up, or no move is left: true for the last.
bool searchForward(Planner& p, PlannerResult* result) {
    const PlannerRun& run = *p.run;
    if (!storeRoot(p))
        return false;
    expand(p, 0);
    auto noteAt = run.start;
    for (uint64_t turn = 0; p.solution == NONE; ++turn) {
        if ((turn & 15) == 0) {
            if (timeIsUp(p))
                return false;
            if (run.positions)
                run.positions->store(p.table.nodeCount);
            auto now = solverNow();
            if (run.noted && now >= noteAt) {
                noteAt = now + std::chrono::milliseconds(500);
                run.noted(run.notedContext, std::chrono::duration<double>(now - run.start).count());
            }
        }
        int cell = cellForTurn(p, turn);
        if (cell < 0)
            return true;  // every move made: the planner proves nothing by that
        std::deque<WaitingMove>& heap = p.cells[cell].waiting;
        std::pop_heap(heap.begin(), heap.end(), laterThan);
        WaitingMove move = heap.back();
        heap.pop_back();
        p.table.openBytes -= sizeof(WaitingMove);
        if (forgetsNow(p))
            forgetDearMoves(p);
        if (!makeMove(p, move) || tableBytes(p.table) > p.run->memoryBytes) {
            result->memoryFull = true;
            return false;
        }
    }
    return false;
}

// Plans and searches, leaving the planner as its search ended; the plan
// `known` moves make stands in for its own where they are given.
void planAndSearch(Planner& p, const PlannerRun& run, const std::vector<SolutionMove>* known, PlannerResult* result) {
    result->solved = false;
    result->pushes = 0;
    result->positions = 0;
    result->peakBytes = 0;
    result->memoryFull = false;
    startPlanner(p, run);
    double planSeconds = run.request->seconds > 0 ? run.request->seconds * PLAN_SHARE : 10;
    auto deadline = run.start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(planSeconds));
    if (known)
        planFromSolution(*run.board, *known, &p.plan);
    else
        planPacking(*run.board, run.variant.fromPulls, PLAN_NODES, deadline, run.stop, &p.plan);
    result->plan = p.plan;
    // A goal shut in may open again once the box on the goal before it
    // moves off: where leaving such moves out left no move at all, the
    // search starts again with them, for the time left.
    if (searchForward(p, result) && p.shutting) {
        result->positions = p.table.nodeCount;
        result->peakBytes = p.table.peakBytes;
        uint64_t fixedBytes = p.table.fixedBytes;
        startTable(p.table, *run.board, p.boxCount, run.memoryBytes);
        p.table.fixedBytes = fixedBytes;
        p.cells.clear();
        p.cellOfKey.clear();
        p.movedTo.clear();
        p.nextCell = 0;
        p.shutting = false;
        searchForward(p, result);
    }
    result->positions += p.table.nodeCount;
    result->peakBytes = std::max({result->peakBytes, p.table.peakBytes, p.peakBytes});
    result->mostPacked = p.mostPacked;
}

}  // namespace

void runPlanner(const PlannerRun& run, PlannerResult* result) {
    Planner p;
    planAndSearch(p, run, nullptr, result);
    if (p.solution != NONE && spell(p, &result->solution, &result->pushes))
        result->solved = replaySolution(*run.rows, result->solution).solved;
    releaseTable(p.table);
}

void adviseAtStart(const PlannerRun& run, StartAdvice* advice) {
    Planner p;
    startPlanner(p, run);
    planPacking(*run.board, run.variant.fromPulls, PLAN_NODES, run.start + std::chrono::seconds(10), run.stop, &p.plan);
    advice->moves.clear();
    for (int which = 0; which < ADVISORS; ++which)
        advice->advice[which] = NO_ADVICE;
    if (storeRoot(p)) {
        advice->now = workOutMoves(p, 0, ~0u);
        const uint16_t* boxes = p.stored.data();  // read by workOutMoves
        advice->boxes.assign(boxes, boxes + p.boxCount);
        Advising asked = {&p, &p.plan, &p.hotspots, boxes, advice->now, &p.candidates};
        for (int which = 0; which < ADVISORS; ++which)
            advice->advice[which] = adviceOf(Advisor(which), asked);
        liftBoxes(p, boxes, p.boxCount);
        advice->moves = p.candidates;
    }
    releaseTable(p.table);
}

const char* leftOutName(LeftOut why) {
    switch (why) {
    case KEPT: return "kept";
    case LEFT_FROZEN: return "frozen boxes";
    case LEFT_UNMATCHED: return "a box with no goal left";
    case LEFT_ROOM_DEADLOCK: return "a room deadlock";
    case LEFT_CORRAL_LOST: return "a lost corral";
    case LEFT_LOST_SET: return "a lost set";
    case LEFT_CORRAL_FIRST: return "a corral's pushes first";
    case LEFT_SHUTS_GOALS: return "goals shut in";
    case LEFT_KNOWN: return "known by another way";
    case LEFT_NO_SUCH_MOVE: return "no such move";
    }
    return "?";
}

bool provesLost(LeftOut why) { return why >= LEFT_FROZEN && why <= LEFT_LOST_SET; }

namespace {

BoxMove boxMoveOf(const uint16_t* boxes, const std::vector<Candidate>& moves, int k) {
    if (k == NO_ADVICE)
        return BoxMove{NO_SQUARE, NO_SQUARE};
    return BoxMove{boxes[moves[k].box], moves[k].to};
}

// Why the planner does not work out the solution's move `m` of the
// position `node` just worked out (its boxes laid out and walked), of
// box `i`, the player to be left on `lowest`.
LeftOut whyNotWorkedOut(Planner& p, const Node& node, const uint16_t* boxes, int i, const SolutionMove& m, int lowest) {
    const Board& b = *p.board;
    if (p.pushes.empty())
        return LEFT_CORRAL_LOST;
    // A corral that decides leaves only its own first pushes.
    bool firstKept = false;
    for (uint16_t push : p.pushes)
        firstKept = firstKept || push == i * 4 + m.first;
    if (!firstKept)
        return LEFT_CORRAL_FIRST;
    bool counting = p.shutting && p.run->variant.shutGoals == SHUT_MORE;
    int mayStayShut = counting ? shutGoalCount(p.shut, b, p.hasBox, boxes, p.boxCount) : 0;
    shiftBox(p, m.from, m.to);
    LeftOut why = leftOut(p, node, boxes, i, m.to, lowest, m.last, mayStayShut);
    shiftBox(p, m.to, m.from);
    return why == KEPT ? LEFT_NO_SUCH_MOVE : why;
}

}  // namespace

void traceAgainst(const PlannerRun& run, const std::string& moves, bool everyMove, bool solutionPlan, Trace* trace) {
    const Board& b = *run.board;
    trace->steps.clear();
    trace->parted = trace->provedLost = -1;
    std::vector<SolutionMove> solution;
    if (!solutionMoves(b, moves, &solution, &trace->problem))
        return;
    Planner ran;
    planAndSearch(ran, run, solutionPlan ? &solution : nullptr, &trace->run);
    trace->run.solved = ran.solution != NONE;
    trace->plan = ran.plan;
    // The path followed in a planner of its own, its table holding only the
    // path, so that what it works out of each position is what the run
    // would work out there, whatever it stored.
    Planner p;
    startPlanner(p, run);
    p.plan = ran.plan;
    p.shutting = ran.shutting;
    if (!storeRoot(p)) {
        trace->problem = "no memory for the start";
        return;
    }
    uint32_t index = 0;
    std::vector<uint8_t> advised;
    for (size_t k = 0; k < solution.size(); ++k) {
        const SolutionMove& m = solution[k];
        TraceStep step = {};
        step.move = BoxMove{m.from, m.to};
        step.pushes = m.pushes;
        Node node = nodeAt(p.table, index);
        step.cell = p.cells[node.cell].features;
        step.features = workOutMoves(p, index, ~0u);
        const uint16_t* boxes = p.stored.data();
        int i = int(std::find(boxes, boxes + p.boxCount, m.from) - boxes);
        // Where the player is left: the lowest square of the floor it walks
        // once the box stands on its new square.
        shiftBox(p, m.from, m.to);
        int lowest = walkChild(p, m.to - b.offset[m.last]);
        shiftBox(p, m.to, m.from);
        int found = -1;
        for (size_t c = 0; c < p.candidates.size(); ++c)
            if (p.candidates[c].box == i && p.candidates[c].to == m.to && p.candidates[c].player == lowest)
                found = int(c);
        step.moves = int(p.candidates.size());
        Advising asked = {&p, &p.plan, &p.hotspots, boxes, step.features, &p.candidates};
        for (int which = 0; which < ADVISORS; ++which)
            step.advice[which] = boxMoveOf(boxes, p.candidates, adviceOf(Advisor(which), asked));
        advise(asked, run.variant.advisors, advised);
        for (size_t c = 0; everyMove && c < p.candidates.size(); ++c) {
            const Candidate& worked = p.candidates[c];
            step.worked.push_back({BoxMove{boxes[worked.box], worked.to}, worked.features, advised[c] != 0, int(c) == found});
        }
        step.left = found >= 0 ? KEPT : whyNotWorkedOut(p, node, boxes, i, m, lowest);
        // The move's position, laid out on its own.
        std::vector<uint16_t> child(p.boxCount);
        moveBox(boxes, p.boxCount, i, m.to, child.data());
        liftBoxes(p, boxes, p.boxCount);
        putBoxes(p, child.data(), p.boxCount);
        walkChild(p, lowest);
        if (found >= 0)
            step.after = p.candidates[found].features;
        else
            step.after = walkedFeatures(p, child.data(), boxesOnGoals(b, child.data(), p.boxCount));
        liftBoxes(p, child.data(), p.boxCount);
        if (step.left == KEPT && holdsLostSet(ran.lost, child.data(), p.boxCount, lowest))
            step.left = LEFT_LOST_SET;
        step.advised = found >= 0 && advised[found];
        step.cost = int(node.detours) + (step.advised ? 0 : 1);
        WaitingMove mine = {index, m.to, uint16_t(lowest), uint16_t(step.cost), uint8_t(i), m.last, step.after};
        for (size_t c = 0; found >= 0 && c < p.candidates.size(); ++c) {
            WaitingMove other = mine;
            other.cost = uint16_t(int(node.detours) + (advised[c] ? 0 : 1));
            other.features = p.candidates[c].features;
            step.ahead += int(c) != found && laterThan(mine, other);
        }
        // How the run stood at the same place.
        uint64_t hash = movedHash(p.keys, node.hash, node.player, m.from, m.to, lowest);
        step.stored = findNode(ran.table, hash, uint16_t(lowest), child.data()) != NONE;
        uint32_t there = findNode(ran.table, node.hash, node.player, boxes);
        step.waitingAhead = -1;
        if (there != NONE) {
            const Node& known = nodeAt(ran.table, there);
            WaitingMove theirs = mine;
            theirs.cost = uint16_t(int(known.detours) + (step.advised ? 0 : 1));
            step.waitingAhead = 0;
            for (const WaitingMove& w : ran.cells[known.cell].waiting)
                step.waitingAhead += laterThan(theirs, w);
        }
        if (trace->parted < 0 && !step.stored)
            trace->parted = int(k);
        if (trace->provedLost < 0 && provesLost(step.left))
            trace->provedLost = int(k);
        trace->steps.push_back(step);
        // On along the solution, whatever the planner would have done.
        Node n = movedNode(hash, index, lowest, std::min(int(node.depth) + 1, 0xFFFF), 0, m.from, m.last);
        n.detours = uint16_t(std::min(step.cost, 0xFFFF));
        n.cell = uint16_t(cellOfChild(p, node.cell, step.after));
        uint32_t next = findNode(p.table, hash, uint16_t(lowest), child.data());
        if (next == NONE)
            next = addNode(p.table, n, child.data());
        if (next == NONE) {
            trace->problem = "no memory to follow the solution further";
            break;
        }
        index = next;
    }
    releaseTable(p.table);
    releaseTable(ran.table);
}
