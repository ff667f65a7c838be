// The solution reader: a level and the moves of a solution, read as verify
// and optimize read them (counts, groups, either case) and replayed, and
// replayed as the solver's own notation too; each verdict is held against
// the moves themselves, and a solution that replays is read again on the
// solver's own board and spelled anew by the solver, which must replay too.
//
// An input is the level's text, then '!', then the moves: the first level
// of the text is played.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "ktvtool/level_collection.h"
#include "ktvtool/moves_text.h"
#include "solver/board/board.h"
#include "solver/best/optimizer.h"
#include "solver/verify.h"

namespace {

bool isSpacing(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The moves up to, not including, the n-th that is not spacing.
std::string firstMoves(const std::string& moves, int n) {
    int counted = 0;
    for (size_t i = 0; i < moves.size(); ++i)
        if (!isSpacing(moves[i]) && ++counted == n)
            return moves.substr(0, i);
    return moves;
}

// The pushes of moves that replay, as the solver's board names squares: a
// step the replay made must be open on that board too.
std::vector<std::pair<int, int>> pushesOn(const Board& board, const std::string& moves) {
    std::vector<uint8_t> box(board.squares, 0);
    for (uint16_t square : board.boxes)
        box[square] = 1;
    std::vector<std::pair<int, int>> pushes;
    int player = board.player;
    for (char move : moves) {
        if (isSpacing(move))
            continue;
        const char* letters = "lurdLURD";
        int d = int(strchr(letters, move) - letters) % 4;
        int next = player + board.offset[d];
        FUZZ_CHECK(!board.wall[next]);
        bool push = move >= 'A' && move <= 'Z';
        FUZZ_CHECK(box[next] == push);
        if (push) {
            int beyond = next + board.offset[d];
            FUZZ_CHECK(!board.wall[beyond] && !box[beyond]);
            box[next] = 0;
            box[beyond] = 1;
            pushes.push_back({next, d});
        }
        player = next;
    }
    return pushes;
}

void checkSolved(const std::vector<std::string>& rows, const std::string& moves, const Replay& replay) {
    Board board;
    std::string problem;
    FUZZ_CHECK(readBoard(rows, &board, &problem));
    // Solved, so no box was fixed off a goal.
    FUZZ_CHECK(!board.hopeless);
    std::vector<std::pair<int, int>> pushes = pushesOn(board, moves);
    FUZZ_CHECK(int(pushes.size()) == replay.pushes);
    std::string spelled = spellPushes(board, pushes);
    Replay again = replaySolution(rows, spelled);
    FUZZ_CHECK(again.solved);
    FUZZ_CHECK(again.pushes == replay.pushes && again.moves <= replay.moves);

    // Cancelled before it starts, optimize still reads the moves onto its
    // board and hands back a solution that replays.
    std::atomic<bool> cancel(true);
    OptimizeResult optimized = optimizeSolution(rows, moves, METRIC_MOVES, 0, &cancel);
    FUZZ_CHECK(optimized.given.solved);
    Replay kept = replaySolution(rows, optimized.solution);
    FUZZ_CHECK(kept.solved && kept.pushes == optimized.pushes && kept.moves == optimized.moves);
    FUZZ_CHECK(optimized.moves <= replay.moves);
}

// The replay of the moves as they are, spacing and all: what the verdict
// says must be what the moves did.
void checkReplay(const std::vector<std::string>& rows, const std::string& moves, bool anyCase) {
    int count = 0;
    for (char c : moves)
        count += !isSpacing(c);
    int players = 0;
    for (const std::string& row : rows)
        players += int(std::count(row.begin(), row.end(), '@') + std::count(row.begin(), row.end(), '+'));

    Replay replay = replaySolution(rows, moves, anyCase);
    FUZZ_CHECK(replay.solved == replay.why.empty());
    FUZZ_CHECK(replay.pushes >= 0 && replay.pushes <= replay.moves);
    FUZZ_CHECK(replay.brokenAt >= 0 && replay.brokenAt <= count);
    if (players != 1) {
        FUZZ_CHECK(!replay.solved && replay.brokenAt == 0 && replay.moves == 0);
        return;
    }
    if (replay.brokenAt > 0) {
        // Every move before the one that broke was made.
        FUZZ_CHECK(replay.moves == replay.brokenAt - 1);
        Replay before = replaySolution(rows, firstMoves(moves, replay.brokenAt), anyCase);
        FUZZ_CHECK(before.brokenAt == 0 && before.moves == replay.moves && before.pushes == replay.pushes);
        return;
    }
    FUZZ_CHECK(replay.moves == count);
    if (replay.solved && !anyCase)
        checkSolved(rows, moves, replay);
}

// The moves as a designer writes them, read into plain LURD: read that way
// by the replay, which takes a letter's case for what the board says, they
// are played as the moves of the solver's notation that it hands back.
void checkWritten(const std::vector<std::string>& rows, const std::string& text) {
    std::string moves, error;
    if (!readMovesText(text, &moves, &error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(moves.find_first_not_of("lurdLURD") == std::string::npos);
    // A count may make millions of moves of a short text: too slow to play
    // over and over for each input, and nothing a shorter one does not show.
    if (moves.size() > 100000)
        return;
    if (text.find_first_not_of("lurdLURD \t\r\n") == std::string::npos) {
        std::string plain;
        for (char c : text)
            if (!isSpacing(c))
                plain += c;
        FUZZ_CHECK(moves == plain);
    }
    checkReplay(rows, moves, true);
    Replay replay = replaySolution(rows, moves, true);
    FUZZ_CHECK(int(replay.played.size()) == replay.moves);
    for (int i = 0; i < replay.moves; ++i)
        FUZZ_CHECK(tolower(replay.played[i]) == tolower(moves[i]));
    Replay strict = replaySolution(rows, replay.played);
    FUZZ_CHECK(strict.moves == replay.moves && strict.pushes == replay.pushes);
    FUZZ_CHECK(strict.brokenAt == 0 && (replay.brokenAt > 0 || strict.solved == replay.solved));
    if (replay.solved)
        checkSolved(rows, replay.played, replay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t mark = input.find('!');
    if (mark == std::string::npos)
        return 0;
    std::vector<TextLevel> levels = readLevelCollection(input.substr(0, mark));
    if (levels.empty() || !levels[0].problem.empty())
        return 0;
    const std::vector<std::string>& rows = levels[0].rows;
    std::string moves = input.substr(mark + 1);
    checkReplay(rows, moves, false);
    checkWritten(rows, moves);
    return 0;
}
