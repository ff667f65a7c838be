#include "solver/board/goal_layers.h"

#include <algorithm>

// Goals in the order they can be filled: taking boxes off a full set of
// goals, those the player can walk up to and pull one square away come off
// first, so they are the ones to fill last. Goals in the open all come off
// at once. When the player's own square is a goal, or no box can be reached
// that way, the pull alone decides.
void layGoals(GoalLayers& m, const Board& b) {
    m.goalLayer.assign(b.squares, -1);
    std::vector<uint8_t> boxed(b.squares, 0);
    for (uint16_t g : b.goals)
        boxed[g] = 1;
    std::vector<uint16_t> left(b.goals), going;
    int layer = 0;
    going.reserve(left.size());
    std::vector<uint32_t> reached(b.squares, 0);
    std::vector<uint16_t> line(b.squares);
    for (; !left.empty(); ++layer) {
        // Where the player can walk with the goals still boxed.
        bool aware = !boxed[b.player];
        if (aware)
            walk(b, boxed, line, b.player, reached, uint32_t(layer + 1));
        for (int pass = aware ? 0 : 1; pass < 2 && going.empty(); ++pass)
            for (uint16_t g : left)
                for (int d = 0; d < 4; ++d) {
                    int near = g + b.offset[d], far = near + b.offset[d];
                    if (!b.wall[near] && !boxed[near] && !b.wall[far] && !boxed[far] &&
                        (pass == 1 || reached[near] == uint32_t(layer + 1))) {
                        going.push_back(g);
                        break;
                    }
                }
        if (going.empty())
            going = left;
        for (uint16_t g : going) {
            m.goalLayer[g] = layer;
            boxed[g] = 0;
            left.erase(std::find(left.begin(), left.end(), g));
        }
        going.clear();
    }
    m.layerSize.assign(layer, 0);
    m.layerFilled.assign(layer, 0);
    for (uint16_t g : b.goals)
        ++m.layerSize[m.goalLayer[g]];
}
