/*
 * Turns level text into the grid the search works on, and turns a found list of pushes back into
 * text. Reading opens squares character by character, then one walk with no boxes decides which
 * floor counts; the boxes and goals are collected only after that. The spelling replays pushes
 * from the board's starting position, so it needs a board already read. The last function is a
 * local test on the eight squares round one square.
 */
#include "solver/board/board.h"

#include <algorithm>

#include "solver/solver.h"

// On false, `problem` holds the reason and the board may be partly filled. A hopeless level still
// returns true, with `hopeless` set.
bool readBoard(const std::vector<std::string>& rows, Board* board, std::string* problem) {
    int height = int(rows.size()), width = 0;
    for (const std::string& row : rows)
        width = std::max(width, int(row.size()));
    if (height == 0 || width == 0) {
        *problem = "the level has no board";
        return false;
    }
    if (width > SOLVER_MAX_SIDE || height > SOLVER_MAX_SIDE) {
        *problem = "the board is " + std::to_string(width) + " x " + std::to_string(height) + ", more than " +
                   std::to_string(SOLVER_MAX_SIDE) + " x " + std::to_string(SOLVER_MAX_SIDE);
        return false;
    }
    Board& b = *board;
    b.width = width + 2;
    b.height = height + 2;
    b.squares = b.width * b.height;
    b.offset[0] = -1;
    b.offset[1] = -b.width;
    b.offset[2] = 1;
    b.offset[3] = b.width;
    // Squares start as wall and only characters read as floor open them, so the added border stays
    // wall.
    b.wall.assign(b.squares, 1);
    b.goal.assign(b.squares, 0);
    std::vector<uint8_t> box(b.squares, 0);
    int players = 0;
    b.player = 0;
    for (int r = 0; r < height; ++r) {
        // A row shorter than the widest ends in floor, as the replay and
        // every reader of the text take it: the text loses trailing floor.
        for (int c = 0; c < width; ++c) {
            // The border shifts everything by one: in text 5 wide, b.width is 7 and the first
            // character lands on square 8.
            int s = (r + 1) * b.width + c + 1;
            char ch = c < int(rows[r].size()) ? rows[r][c] : ' ';
            switch (ch) {
            case '#': break;
            case '@': case '+': ++players; b.player = s; b.wall[s] = 0; break;
            case '$': case '*': box[s] = 1; b.wall[s] = 0; break;
            case '.': case ' ': case '-': case '_': b.wall[s] = 0; break;
            default:
                *problem = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": '" +
                           std::string(1, ch) + "' is not part of a board";
                return false;
            }
            b.goal[s] = ch == '.' || ch == '*' || ch == '+';
        }
    }
    if (players != 1) {
        *problem = players ? std::to_string(players) + " characters; a world holds one" : "no character";
        return false;
    }
    // What the player can never walk to, even with every box gone, is wall to
    // the search; a box there never moves.
    std::vector<uint8_t> noBoxes(b.squares, 0);
    std::vector<uint16_t> line(b.squares);
    std::vector<uint32_t> inside(b.squares, 0);
    // The marks start at 0 and the stamp is 1, so a nonzero mark means reached.
    walk(b, noBoxes, line, b.player, inside, 1);
    b.hopeless = false;
    b.boxes.clear();
    b.goals.clear();
    // Going up through the squares is what leaves `boxes` sorted.
    for (int s = 0; s < b.squares; ++s) {
        if (!inside[s]) {
            // A sealed-off box on a goal is dropped together with its goal, so the count of boxes
            // against goals below stays fair.
            if (box[s] && !b.goal[s])
                b.hopeless = true;
            b.wall[s] = 1;
            b.goal[s] = 0;
            continue;
        }
        if (box[s])
            b.boxes.push_back(uint16_t(s));
        if (b.goal[s])
            b.goals.push_back(uint16_t(s));
    }
    if (b.boxes.size() > b.goals.size())
        b.hopeless = true;
    return true;
}

// Walks from the start through the pushes, finding the steps between them.
// A walk is breadth first, so the square a step came from is the one beside
// it the walk reached first: the steps are read back from the walk's order.
std::string spellPushes(const Board& b, const std::vector<std::pair<int, int>>& pushes) {
    static const char STEP_LETTERS[] = "lurd", PUSH_LETTERS[] = "LURD";
    std::vector<uint8_t> hasBox(b.squares, 0);
    for (uint16_t box : b.boxes)
        hasBox[box] = 1;
    std::vector<uint16_t> line(b.squares);
    std::vector<uint32_t> seen(b.squares, 0);
    std::vector<int> order(b.squares, 0);
    std::string text;
    int player = b.player;
    for (size_t k = 0; k < pushes.size(); ++k) {
        int box = pushes[k].first, d = pushes[k].second;
        // The player pushes from the side opposite the direction, and must be able to walk there.
        int target = box - b.offset[d];
        // Stamps start at 1 and differ for each push, so `seen` needs no clearing between walks.
        uint32_t stamp = uint32_t(k + 1);
        Floor floor = walkFloor(b, hasBox, line, player, seen, stamp);
        for (int i = 0; i < floor.size; ++i)
            order[line[i]] = i;
        std::string steps;
        for (int at = target; at != player;) {
            int back = -1, step = 0;
            for (int e = 0; e < 4; ++e) {
                int n = at - b.offset[e];
                // The stamp is tested before `order` is trusted, since squares outside this walk
                // keep numbers from earlier ones. The order falls with each step back, so the loop
                // ends at the player.
                if (seen[n] == stamp && (back < 0 || order[n] < order[back])) {
                    back = n;
                    step = e;
                }
            }
            steps += STEP_LETTERS[step];
            at = back;
        }
        text.append(steps.rbegin(), steps.rend());
        text += PUSH_LETTERS[d];
        hasBox[box] = 0;
        hasBox[box + b.offset[d]] = 1;
        player = box;
    }
    return text;
}

// False means only that the ring does not join the sides; they may still meet further off. The
// square must not lie on the border, or the ring would leave the grid.
bool joinedAround(const Board& b, const std::vector<uint8_t>& hasBox, int square) {
    const int w = b.width;
    const int ring[8] = {-w, -w + 1, 1, w + 1, w, w - 1, -1, -w - 1};  // the sides at even k
    auto free = [&](int k) {
        int n = square + ring[k % 8];
        return !b.wall[n] && !hasBox[n];
    };
    // Starting from a blocked neighbour keeps a run of free squares from being cut in two where
    // the circle closes.
    int start = 0;
    while (start < 8 && free(start))
        ++start;
    if (start == 8)
        return true;
    // Runs are numbered from 1, so a `sideRun` of 0 means no free side yet. With only right and
    // left free, k = 2 opens run 1 and k = 6 opens run 2, and the answer is false. A free corner
    // can carry a run on but is not itself compared.
    int run = 0, sideRun = 0;
    for (int k = start + 1; k < start + 8; ++k) {
        if (!free(k))
            continue;
        if (!free(k - 1))
            ++run;
        if (k % 2 == 0) {
            if (sideRun != 0 && sideRun != run)
                return false;
            sideRun = run;
        }
    }
    return true;
}
