// Deliberately plain: a grid of characters and the rules of the game, with
// none of the solver's tables, so a fault in the search cannot hide here.
#include "solver/verify.h"

#include <algorithm>
#include <cstring>

namespace {

bool isBox(char c) { return c == '$' || c == '*'; }
bool isGoal(char c) { return c == '.' || c == '*' || c == '+'; }

}  // namespace

Replay replaySolution(const std::vector<std::string>& rows, const std::string& moves, bool anyCase) {
    Replay replay = {false, 0, "", 0, 0, ""};
    int height = int(rows.size()), width = 0;
    for (const std::string& row : rows)
        width = std::max(width, int(row.size()));
    // Floor, goals and walls stay; boxes and the player move.
    std::vector<std::string> ground(height, std::string(width, ' '));
    std::vector<std::vector<bool>> box(height, std::vector<bool>(width, false));
    int x = -1, y = -1, players = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < int(rows[r].size()); ++c) {
            char ch = rows[r][c];
            if (ch == '#')
                ground[r][c] = '#';
            else if (isGoal(ch))
                ground[r][c] = '.';
            box[r][c] = isBox(ch);
            if (ch == '@' || ch == '+') {
                x = c;
                y = r;
                ++players;
            }
        }
    }
    if (players != 1) {
        replay.why = players ? std::to_string(players) + " characters; a world holds one" : "no character";
        return replay;
    }
    auto open = [&](int r, int c) { return r >= 0 && r < height && c >= 0 && c < width && ground[r][c] != '#'; };
    int number = 0;
    for (char move : moves) {
        if (move == ' ' || move == '\n' || move == '\r' || move == '\t')
            continue;
        ++number;
        const char* letters = "lurdLURD";
        const char* found = strchr(letters, move);
        if (!found || move == '\0') {
            replay.brokenAt = number;
            replay.why = std::string("'") + move + "' is not a move";
            return replay;
        }
        int index = int(found - letters);
        bool push = index >= 4;
        int dx = 0, dy = 0;
        switch (index % 4) {
        case 0: dx = -1; break;
        case 1: dy = -1; break;
        case 2: dx = 1; break;
        default: dy = 1; break;
        }
        int nx = x + dx, ny = y + dy;
        if (!open(ny, nx)) {
            replay.brokenAt = number;
            replay.why = "a wall";
            return replay;
        }
        if (anyCase)
            push = box[ny][nx];
        if (box[ny][nx] != push) {
            replay.brokenAt = number;
            replay.why = push ? "no box to push" : "a box in the way of a step (a push is written in capitals)";
            return replay;
        }
        if (push) {
            int bx = nx + dx, by = ny + dy;
            if (!open(by, bx) || box[by][bx]) {
                replay.brokenAt = number;
                replay.why = "a box that cannot move";
                return replay;
            }
            box[ny][nx] = false;
            box[by][bx] = true;
            ++replay.pushes;
        }
        ++replay.moves;
        replay.played += letters[index % 4 + (push ? 4 : 0)];
        x = nx;
        y = ny;
    }
    int left = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            left += box[r][c] && ground[r][c] != '.';
    if (left) {
        replay.why = "goals left: " + std::to_string(left) + (left == 1 ? " box is" : " boxes are") + " not on a goal";
        return replay;
    }
    replay.solved = true;
    return replay;
}
