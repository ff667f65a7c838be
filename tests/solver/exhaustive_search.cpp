#include "exhaustive_search.h"

#include <algorithm>
#include <map>
#include <queue>
#include <tuple>
#include <utility>

namespace {

// A position: where the player stands and where the boxes stand, sorted.
typedef std::pair<int, std::vector<int>> State;
typedef std::pair<int, int> Cost;  // the metric asked for first, then the other

}  // namespace

// Dijkstra over single steps, each costing one move and, when it pushes,
// one push: slow and plain, which is the point.
ExhaustiveOptimum exhaustiveOptimum(const std::vector<std::string>& rows, bool movesFirst) {
    int width = 0;
    for (const std::string& row : rows)
        width = std::max(width, int(row.size()));
    int height = int(rows.size());
    auto at = [&](int x, int y) { return x < int(rows[y].size()) ? rows[y][x] : ' '; };
    std::vector<bool> wall(width * height), goal(width * height);
    State start;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char c = at(x, y);
            int square = y * width + x;
            wall[square] = c == '#';
            goal[square] = c == '.' || c == '*' || c == '+';
            if (c == '@' || c == '+')
                start.first = square;
            if (c == '$' || c == '*')
                start.second.push_back(square);
        }
    auto solved = [&](const State& state) {
        for (int box : state.second)
            if (!goal[box])
                return false;
        return true;
    };
    auto open = [&](int square) {
        return square >= 0 && square < width * height && !wall[square];
    };
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

    std::map<State, Cost> best;
    typedef std::tuple<Cost, State> Entry;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    best[start] = {0, 0};
    queue.push({{0, 0}, start});
    while (!queue.empty()) {
        Cost cost = std::get<0>(queue.top());
        State state = std::get<1>(queue.top());
        queue.pop();
        if (best[state] < cost)
            continue;
        if (solved(state)) {
            int pushes = movesFirst ? cost.second : cost.first, moves = movesFirst ? cost.first : cost.second;
            return {true, pushes, moves};
        }
        int px = state.first % width, py = state.first / width;
        for (const auto& step : steps) {
            int x = px + step[0], y = py + step[1];
            if (x < 0 || x >= width || y < 0 || y >= height || !open(y * width + x))
                continue;
            int next = y * width + x;
            State child = state;
            child.first = next;
            bool push = false;
            auto box = std::find(child.second.begin(), child.second.end(), next);
            if (box != child.second.end()) {
                int bx = x + step[0], by = y + step[1];
                if (bx < 0 || bx >= width || by < 0 || by >= height || !open(by * width + bx))
                    continue;
                int beyond = by * width + bx;
                if (std::find(child.second.begin(), child.second.end(), beyond) != child.second.end())
                    continue;
                *box = beyond;
                std::sort(child.second.begin(), child.second.end());
                push = true;
            }
            Cost childCost = movesFirst ? Cost{cost.first + 1, cost.second + push}
                                        : Cost{cost.first + push, cost.second + 1};
            auto known = best.find(child);
            if (known != best.end() && known->second <= childCost)
                continue;
            best[child] = childCost;
            queue.push({childCost, child});
        }
    }
    return {false, 0, 0};
}
