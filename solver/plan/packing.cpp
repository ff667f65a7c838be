#include "solver/plan/packing.h"

#include <algorithm>
#include <unordered_set>

#include "solver/board/goal_layers.h"
#include "solver/clock.h"
#include "solver/plan/moves.h"

namespace {

const int WIDER_PARKS = 4;
// Parts of the sink a square can lie in: the box on it and those beside it.
const int SINK_COVERS = 5;

// A pull's `far` when it takes its box off into the sink: farther than any
// square, so that taking off comes before any parking.
const int TAKEN_OFF = 1 << 20;

// A step taken from the end: box `box` pulled to `to`, or, `far` TAKEN_OFF,
// taken off into the sink from `to`.
struct Pull {
    int box;  // its index among the boxes left
    int to, player, parts, far;
};

struct Unpacking : Layout {
    BoxWalk walk;
    Keys keys;
    // The sink in parts, one for each start box off a goal: its square and
    // the sides it can be pushed onto. Per square the parts it lies in,
    // and per part the boxes it holds at the start and those taken off into
    // it so far. A part gives no more boxes than it holds, and only on
    // squares its own box can reach: a start box alone in a pocket is one
    // box, not a way in for every box that can be pulled there, and two
    // start boxes side by side are not a way in for two boxes beside the
    // one of them that can move there (a box above a goal bay may be the
    // only one that can enter it from the top). Where that
    // finds no line, the parts are joined where they touch, each square in
    // one, holding all their boxes.
    std::vector<int> sinkParts;  // [square * SINK_COVERS + k], -1 ending the list
    std::vector<int> sinkHolds, sinkTaken;
    std::vector<uint64_t> takenKey;  // [part * (boxes + 1) + taken]
    uint64_t takenHash;
    std::vector<int> farFromGoals;  // pushes from the nearest goal, other boxes ignored
    std::unordered_set<uint64_t> seen;
    std::vector<PlanStep> line;     // the steps from the end on the way searched, as pulls
    int lineStart;                  // the player's square at the line's start
    // The line that emptied every goal with the fewest boxes left standing
    // off the sink, for when no line takes them all off: its goal order
    // holds, only the first moves of those boxes are left to the planner.
    std::vector<PlanStep> emptiedGoals;
    size_t fewestLeft;
    // Parking squares tried for each box that cannot reach the sink: the
    // farthest alone first; a second, wider pass where that finds no line.
    int parksPerBox;
    uint64_t nodes, mostNodes;
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* stop;
    bool givenUp;
};

uint64_t hashOf(const Unpacking& u, const std::vector<uint16_t>& boxes, int lowest) {
    uint64_t hash = u.keys.player[lowest] ^ u.takenHash;
    for (uint16_t box : boxes)
        hash ^= u.keys.box[box];
    return hash;
}

// The part of the sink a box pulled onto `square` is taken off into, -1
// when it cannot be: the first the square lies in with a box to give (the
// box standing on it before those beside it), else the last part, which
// stands for the start's boxes already on goals and gives as many as there
// are of them.
int sinkPartFor(const Unpacking& u, int square) {
    const int* slot = &u.sinkParts[size_t(square) * SINK_COVERS];
    int spare = int(u.sinkHolds.size()) - 1;
    if (slot[0] < 0)
        return -1;
    for (int k = 0; k < SINK_COVERS && slot[k] >= 0; ++k)
        if (u.sinkTaken[slot[k]] < u.sinkHolds[slot[k]])
            return slot[k];
    return u.sinkTaken[spare] < u.sinkHolds[spare] ? spare : -1;
}

void takeOff(Unpacking& u, int part, int count) {
    size_t row = u.board->boxes.size() + 1;
    if (count < 0)
        u.takenHash ^= u.takenKey[part * row + u.sinkTaken[part]];
    u.sinkTaken[part] += count;
    if (count > 0)
        u.takenHash ^= u.takenKey[part * row + u.sinkTaken[part]];
}

// The pulls worth trying from the position: a box that can reach the sink
// goes there; any other goes as far as it can without cutting the floor.
void choosePulls(Unpacking& u, const std::vector<uint16_t>& boxes, int player, std::vector<Pull>& pulls) {
    const Board& b = *u.board;
    pulls.clear();
    walkChild(u, player);
    int partsNow = floorParts(u);
    walkReach(u, player);
    std::vector<Pull> parks;
    for (int i = 0; i < int(boxes.size()); ++i) {
        Pull off = {i, -1, -1, 0, 0};
        parks.clear();
        boxPulls(u, u.walk, boxes[i], [&](int to, int stand) {
            if (off.to >= 0)
                return;
            if (sinkPartFor(u, to) >= 0) {
                off.to = to;
                off.player = stand;
                return;
            }
            if (b.goal[to])
                return;
            int parts = std::min(partsWith(u.walk.cuts, b, to), MOST_PARTS);
            if (parts <= partsNow)
                parks.push_back({i, to, stand, parts, u.farFromGoals[to]});
        });
        if (off.to >= 0) {
            off.parts = std::min(u.walk.cuts.parts, MOST_PARTS);
            off.far = TAKEN_OFF;
            pulls.push_back(off);
            continue;
        }
        std::stable_sort(parks.begin(), parks.end(), [](const Pull& x, const Pull& y) {
            return x.far != y.far ? x.far > y.far : x.parts < y.parts;
        });
        pulls.insert(pulls.end(), parks.begin(), parks.begin() + std::min(int(parks.size()), u.parksPerBox));
    }
    // Taking boxes off first, the floor left whole; then parking.
    std::stable_sort(pulls.begin(), pulls.end(), [](const Pull& x, const Pull& y) {
        if ((x.far == TAKEN_OFF) != (y.far == TAKEN_OFF))
            return x.far == TAKEN_OFF;
        if (x.parts != y.parts)
            return x.parts < y.parts;
        return x.far > y.far;
    });
}

// Depth first along the best pulls; true once every box is off.
bool unpack(Unpacking& u, const std::vector<uint16_t>& boxes, int player) {
    if (boxes.empty())
        return true;
    if (boxes.size() < u.fewestLeft &&
        std::none_of(boxes.begin(), boxes.end(), [&](uint16_t box) { return u.board->goal[box]; })) {
        u.fewestLeft = boxes.size();
        u.emptiedGoals = u.line;
    }
    if (++u.nodes > u.mostNodes || ((u.nodes & 63) == 0 && (solverNow() >= u.deadline ||
                                                            (u.stop && u.stop->load())))) {
        u.givenUp = true;
        return false;
    }
    putBoxes(u, boxes.data(), int(boxes.size()));
    int lowest = walkReach(u, player);
    if (!u.seen.insert(hashOf(u, boxes, lowest)).second) {
        liftBoxes(u, boxes.data(), int(boxes.size()));
        return false;
    }
    std::vector<Pull> pulls;
    choosePulls(u, boxes, player, pulls);
    liftBoxes(u, boxes.data(), int(boxes.size()));
    for (const Pull& pull : pulls) {
        std::vector<uint16_t> next(boxes);
        bool off = pull.far == TAKEN_OFF;
        u.line.push_back({boxes[pull.box], uint16_t(off ? FROM_SINK : pull.to)});
        int part = off ? sinkPartFor(u, pull.to) : -1;
        if (off) {
            next.erase(next.begin() + pull.box);
            takeOff(u, part, 1);
        } else {
            next[pull.box] = uint16_t(pull.to);
            std::sort(next.begin(), next.end());
        }
        if (unpack(u, next, pull.player))
            return true;
        if (off)
            takeOff(u, part, -1);
        u.line.pop_back();
        if (u.givenUp)
            return false;
    }
    return false;
}

// Whether the pulls of `line` can be made in turn from the goals full, the
// player on `start`, taking every box off.
bool replays(Unpacking& u, const std::vector<PlanStep>& line, int start) {
    const Board& b = *u.board;
    std::vector<uint16_t> boxes(b.goals);
    std::vector<int> taken(u.sinkTaken);
    std::fill(u.sinkTaken.begin(), u.sinkTaken.end(), 0);
    int player = start;
    bool made = true;
    for (size_t k = 0; k < line.size() && made; ++k) {
        const PlanStep& step = line[k];
        auto box = std::find(boxes.begin(), boxes.end(), step.from);
        int ended = -1, stand = -1;
        if (box != boxes.end()) {
            putBoxes(u, boxes.data(), int(boxes.size()));
            walkReach(u, player);
            boxPulls(u, u.walk, step.from, [&](int to, int standing) {
                if (ended < 0 && (step.to == FROM_SINK ? sinkPartFor(u, to) >= 0 : to == step.to)) {
                    ended = to;
                    stand = standing;
                }
            });
            liftBoxes(u, boxes.data(), int(boxes.size()));
        }
        made = ended >= 0;
        if (made && step.to == FROM_SINK) {
            ++u.sinkTaken[size_t(sinkPartFor(u, ended))];
            boxes.erase(box);
        } else if (made) {
            *box = uint16_t(ended);
        }
        player = stand;
    }
    u.sinkTaken.swap(taken);
    return made && boxes.empty();
}

// The line found depth first wanders: a box is parked, pulled on to
// another parking square and back as others make way, and each square on
// the way would be one more parking square for the search forward to
// fill. Two moves of one box are made one, at the first or at the second,
// wherever the line still takes every box off.
void shortenLine(Unpacking& u) {
    std::vector<PlanStep>& line = u.line;
    std::vector<PlanStep> tried;
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < line.size() && solverNow() < u.deadline;) {
            size_t next = i + 1;
            while (line[i].to != FROM_SINK && next < line.size() && line[next].from != line[i].to)
                ++next;
            bool merged = false;
            if (line[i].to != FROM_SINK && next < line.size()) {
                tried = line;
                tried[next].from = line[i].from;
                tried.erase(tried.begin() + long(i));
                merged = replays(u, tried, u.lineStart);
                if (!merged) {
                    tried = line;
                    tried[i].to = line[next].to;
                    tried.erase(tried.begin() + long(next));
                    merged = replays(u, tried, u.lineStart);
                }
            }
            if (merged)
                line.swap(tried);
            else
                ++i;
            shorter = shorter || merged;
        }
    }
}

void startUnpacking(Unpacking& u, const Board& b, bool joined) {
    startLayout(u, b);
    startBoxWalk(u.walk, b.squares);
    makeKeys(u.keys, b.squares);
    int onGoals = 0;
    u.sinkParts.assign(size_t(b.squares) * SINK_COVERS, -1);
    u.sinkHolds.clear();
    auto cover = [&](int square, int part) {
        int* slot = &u.sinkParts[size_t(square) * SINK_COVERS];
        for (int k = 0; k < SINK_COVERS; ++k)
            if (slot[k] < 0) {
                slot[k] = part;
                return;
            }
    };
    std::vector<uint8_t> sink(b.squares, 0);
    for (uint16_t box : b.boxes) {
        onGoals += b.goal[box];
        if (b.goal[box])
            continue;
        sink[box] = 1;
        if (!joined) {
            cover(box, int(u.sinkHolds.size()));
            u.sinkHolds.push_back(1);
        }
    }
    // Joined, every side counts, and a part is all the squares it reaches
    // through others; else every square's own box comes first, then the
    // boxes that can be pushed onto it.
    int part = 0;
    for (uint16_t box : b.boxes) {
        if (b.goal[box])
            continue;
        for (int d = 0; d < 4; ++d) {
            int side = box + b.offset[d];
            if (b.wall[side] || b.goal[side])
                continue;
            if (joined)
                sink[side] = 1;
            else if (!b.wall[box - b.offset[d]])
                cover(side, part);
        }
        ++part;
    }
    std::vector<int> queue;
    for (int s = 0; joined && s < b.squares; ++s) {
        if (!sink[s] || u.sinkParts[size_t(s) * SINK_COVERS] >= 0)
            continue;
        int joinedPart = int(u.sinkHolds.size());
        u.sinkHolds.push_back(0);
        queue.assign(1, s);
        cover(s, joinedPart);
        for (size_t head = 0; head < queue.size(); ++head)
            for (int d = 0; d < 4; ++d) {
                int next = queue[head] + b.offset[d];
                if (sink[next] && u.sinkParts[size_t(next) * SINK_COVERS] < 0) {
                    cover(next, joinedPart);
                    queue.push_back(next);
                }
            }
    }
    for (uint16_t box : b.boxes)
        if (joined && !b.goal[box])
            ++u.sinkHolds[u.sinkParts[size_t(box) * SINK_COVERS]];
    u.sinkHolds.push_back(onGoals);
    u.sinkTaken.assign(u.sinkHolds.size(), 0);
    size_t row = b.boxes.size() + 1;
    u.takenKey.resize(u.sinkHolds.size() * row);
    uint64_t seed = 0x7A6E5EEDull;  // not the position keys' seed
    for (uint64_t& key : u.takenKey)
        key = mixKey(&seed);
    u.takenHash = 0;
    int m = int(b.goals.size());
    u.farFromGoals.assign(b.squares, 0);
    for (int s = 0; s < b.squares; ++s) {
        int nearest = UNREACHABLE;
        for (int g = 0; g < m; ++g)
            nearest = std::min(nearest, int(b.anySide[size_t(s) * m + g]));
        u.farFromGoals[s] = nearest == UNREACHABLE ? -1 : nearest;
    }
    u.nodes = 0;
    u.givenUp = false;
    u.fewestLeft = b.boxes.size() + 1;
    u.emptiedGoals.clear();
}

// The order of the goals' layers, deepest first, for when no plan was found.
void orderByLayers(const Board& b, PackingPlan* plan) {
    GoalLayers layers;
    layGoals(layers, b);
    std::vector<uint16_t> goals(b.goals);
    std::stable_sort(goals.begin(), goals.end(),
                     [&](uint16_t x, uint16_t y) { return layers.goalLayer[x] > layers.goalLayer[y]; });
    plan->steps.clear();
    for (uint16_t g : goals)
        plan->steps.push_back({FROM_SINK, g});
}

// Searches from the end for a line taking every box off, with the sink's
// parts one a start box, or joined where they touch: true when it finds
// one, in u.line; else u.emptiedGoals may hold the line that emptied the
// goals with the fewest boxes left.
bool unpackAll(Unpacking& u, const Board& b, bool joined) {
    startUnpacking(u, b, joined);
    // The player may end in any part of the floor the full goals leave.
    std::vector<uint16_t> full(b.goals);
    putBoxes(u, full.data(), int(full.size()));
    std::vector<int> starts;
    ++u.scratchStamp;
    for (int s = 0; s < b.squares; ++s) {
        if (b.wall[s] || u.hasBox[s] || u.scratch[s] == u.scratchStamp)
            continue;
        walkWith(u, s, u.scratch, u.scratchStamp);
        starts.push_back(s);
    }
    liftBoxes(u, full.data(), int(full.size()));
    bool found = false;
    for (u.parksPerBox = 1; u.parksPerBox <= WIDER_PARKS && !found && !u.givenUp; u.parksPerBox += WIDER_PARKS - 1) {
        u.seen.clear();
        for (size_t k = 0; k < starts.size() && !found && !u.givenUp; ++k) {
            u.lineStart = starts[k];
            found = unpack(u, full, starts[k]);
        }
    }
    if (found)
        shortenLine(u);
    return found;
}

// The goals' order and the parking squares before each, read off the steps.
void rankSteps(const Board& b, PackingPlan* plan) {
    plan->goalOrder.clear();
    plan->goalRank.assign(b.squares, -1);
    plan->parkBefore.assign(1, {});
    for (const PlanStep& step : plan->steps) {
        if (b.goal[step.to] && plan->goalRank[step.to] < 0) {
            plan->goalRank[step.to] = int(plan->goalOrder.size());
            plan->goalOrder.push_back(step.to);
            plan->parkBefore.push_back({});
        } else if (!b.goal[step.to]) {
            plan->parkBefore.back().push_back(step.to);
        }
    }
}

}  // namespace

void planPacking(const Board& b, bool pulls, uint64_t mostNodes, std::chrono::steady_clock::time_point deadline,
                 const std::atomic<bool>* stop, PackingPlan* plan) {
    plan->fromPulls = false;
    plan->nodes = 0;
    if (pulls && b.boxes.size() == b.goals.size()) {
        // The sink's parts one a start box tell where each box can really
        // come from; but boxes that leave a crowd of start boxes in an
        // order of their own are not always found a line that way, and
        // there the parts joined still give a plan. A line of the stricter
        // parts that empties every goal comes first, though: its order
        // holds where the joined parts' may not, and their search would
        // take as long again.
        Unpacking u;
        u.mostNodes = mostNodes;
        u.deadline = deadline;
        u.stop = stop;
        plan->fromPulls = unpackAll(u, b, false);
        plan->nodes = u.nodes;
        if (!plan->fromPulls && u.emptiedGoals.empty()) {
            plan->fromPulls = unpackAll(u, b, true);
            plan->nodes += u.nodes;
        }
        if (!plan->fromPulls && !u.emptiedGoals.empty()) {
            u.line.swap(u.emptiedGoals);
            plan->fromPulls = true;
        }
        if (plan->fromPulls) {
            plan->steps.clear();
            for (size_t k = u.line.size(); k-- > 0;)
                plan->steps.push_back({u.line[k].to, u.line[k].from});
        }
    }
    if (!plan->fromPulls)
        orderByLayers(b, plan);
    rankSteps(b, plan);
}

void planFromSolution(const Board& b, const std::vector<SolutionMove>& moves, PackingPlan* plan) {
    // Which box each move takes, the boxes numbered by their start squares,
    // and the same box's next move, -1 after its last.
    std::vector<int> boxOn(b.squares, -1), boxOf(moves.size()), nextMove(moves.size()), firstMove(b.boxes.size(), -1);
    for (size_t i = 0; i < b.boxes.size(); ++i)
        boxOn[b.boxes[i]] = int(i);
    for (size_t k = 0; k < moves.size(); ++k) {
        boxOf[k] = boxOn[moves[k].from];
        boxOn[moves[k].from] = -1;
        boxOn[moves[k].to] = boxOf[k];
    }
    for (size_t k = moves.size(); k-- > 0;) {
        nextMove[k] = firstMove[size_t(boxOf[k])];
        firstMove[size_t(boxOf[k])] = int(k);
    }
    // A box that starts on a goal and never moves fills it first.
    plan->steps.clear();
    for (size_t i = 0; i < b.boxes.size(); ++i)
        if (firstMove[i] < 0 && b.goal[b.boxes[i]])
            plan->steps.push_back({b.boxes[i], b.boxes[i]});
    for (size_t k = 0; k < moves.size(); ++k) {
        bool last = nextMove[k] < 0;
        bool beforeLast = !last && nextMove[size_t(nextMove[k])] < 0;
        if ((last && b.goal[moves[k].to]) || (beforeLast && !b.goal[moves[k].to]))
            plan->steps.push_back({moves[k].from, moves[k].to});
    }
    plan->fromPulls = true;
    plan->nodes = 0;
    rankSteps(b, plan);
}

int packedInOrder(const PackingPlan& plan, const std::vector<uint8_t>& hasBox) {
    int packed = 0;
    while (packed < int(plan.goalOrder.size()) && hasBox[plan.goalOrder[packed]])
        ++packed;
    return packed;
}
