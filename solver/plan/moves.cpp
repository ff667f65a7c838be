/*
 * Sets up the walk of a box, finds the pushes of one whole-box move again, and splits a string of
 * steps into such moves. movePushes reruns boxMoves and reads its cameFrom links, so it needs a
 * started walk and a position laid out with the player's reach. solutionMoves uses neither,
 * replaying the steps on box marks of its own.
 */
#include "solver/plan/moves.h"

#include <algorithm>
#include <cctype>
#include <cstring>

void startBoxWalk(BoxWalk& w, int squares) {
    w.seen.assign(size_t(squares) * 4, 0);
    // startStates raises the stamp before marking, so the zeros in seen and endSeen mean not yet
    // seen.
    w.stamp = 0;
    w.cameFrom.assign(size_t(squares) * 4, NO_STATE);
    w.queue.clear();
    w.endSeen.assign(squares, 0);
    w.ends.clear();
    startFloorCuts(w.cuts, squares);
}

// The walk of boxMoves, every first push allowed, read back along cameFrom
// from the state the last push starts from. Only a solution's moves come
// here, so the walk need not stop early.
bool movePushes(Layout& l, BoxWalk& w, int from, int to, int last, std::vector<std::pair<int, int>>* pushes) {
    const Board& b = *l.board;
    boxMoves(l, w, from, 15, -1, [](int, int, int, const FloorPiece&) {});
    // The state before the last push: the box one square back, the player on the side opposite the
    // push. With last 3 and that square 34, it is 34 * 4 + 1 = 137.
    uint32_t target = uint32_t((to - b.offset[last]) * 4 + (last + 2) % 4);
    if (w.seen[target] != w.stamp)
        return false;
    std::vector<std::pair<int, int>> back;
    back.push_back({to - b.offset[last], last});
    // Each link is one push earlier, so the pushes come out last first and are appended in
    // reverse.
    for (uint32_t state = w.cameFrom[target]; state != NO_STATE; state = w.cameFrom[state]) {
        int square = int(state / 4), d = (int(state % 4) + 2) % 4;
        back.push_back({square, d});
    }
    pushes->insert(pushes->end(), back.rbegin(), back.rend());
    return true;
}

bool solutionMoves(const Board& b, const std::string& moves, std::vector<SolutionMove>* out, std::string* problem) {
    std::vector<uint8_t> hasBox(b.squares, 0);
    for (uint16_t box : b.boxes)
        hasBox[box] = 1;
    out->clear();
    int player = b.player;
    for (size_t k = 0; k < moves.size(); ++k) {
        const char* letters = "lurd";
        const char* at = std::strchr(letters, std::tolower((unsigned char)moves[k]));
        // strchr also matches the string's closing zero, so a zero character among the moves needs
        // the second test.
        if (!at || !*at) {
            *problem = "move " + std::to_string(k + 1) + " is no step";
            return false;
        }
        int d = int(at - letters), next = player + b.offset[d];
        if (b.wall[next]) {
            *problem = "move " + std::to_string(k + 1) + " walks into a wall";
            return false;
        }
        if (hasBox[next]) {
            int ahead = next + b.offset[d];
            if (b.wall[ahead] || hasBox[ahead]) {
                *problem = "move " + std::to_string(k + 1) + " pushes a box into a wall or a box";
                return false;
            }
            hasBox[next] = 0;
            hasBox[ahead] = 1;
            // Walking between pushes does not end a move, only pushing another box does: 20 to 21,
            // then 21 to 22, is one move from 20 to 22 with 2 pushes.
            if (!out->empty() && out->back().to == next) {
                out->back().to = uint16_t(ahead);
                out->back().last = uint8_t(d);
                ++out->back().pushes;
            } else {
                out->push_back(SolutionMove{uint16_t(next), uint16_t(ahead), uint8_t(d), uint8_t(d), 1});
            }
        }
        player = next;
    }
    return true;
}
