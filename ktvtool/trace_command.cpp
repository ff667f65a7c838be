// ktvtool trace: a known solution followed through the planners, a line a
// whole-box move, to see where their guidance parts from a path that works.
#include <cstdio>
#include <string>

#include "commands.h"
#include "moves_text.h"
#include "solver/board/board.h"
#include "solver/board/floor_cuts.h"
#include "solver/clock.h"
#include "solver/plan/planner.h"
#include "solver/verify.h"

namespace {

// A square as a designer finds it on the board: its column as a letter from
// a, its row as a number from 1, both counted from the top left.
std::string squareName(const Board& b, int square) {
    if (square == NO_SQUARE)
        return "-";
    // Squares count row by row with a margin of one square around the level, which the
    // subtractions take off. At width 10, square 23 gives row 1 and column 2, printed as c2;
    // column 26 goes on with A.
    int row = square / b.width - 1, column = square % b.width - 1;
    std::string name(1, char(column < 26 ? 'a' + column : 'A' + column - 26));
    return name + std::to_string(row + 1);
}

std::string moveName(const Board& b, BoxMove m) {
    if (m.from == NO_SQUARE)
        return "-";
    return squareName(b, m.from) + ">" + squareName(b, m.to);
}

// Out of plan, packed, floor parts, links blocked, cut off, stuck.
std::string featuresName(const Features& f) {
    char text[64];
    snprintf(text, sizeof text, "%d/%d/%d/%d/%d/%d", f.outOfPlan, f.packed, f.parts, f.links, f.cutOff, f.stuck);
    return text;
}

// Indexed by advisor number, which also picks the entry in step.advice and the bit in heard, so
// the order must follow theirs. Capitals only: adviceName adds 32 for lower case.
const char ADVISOR_LETTER[ADVISORS] = {'P', 'C', 'O', 'H', 'E', 'N', 'R'};

// Each advisor's say: its letter alone where it proposes the solution's
// move, with ':' and its own move where it proposes another, nothing where
// it proposes none; in lower case when the planner does not hear it.
std::string adviceName(const Board& b, const TraceStep& step, unsigned heard) {
    std::string said;
    for (int which = 0; which < ADVISORS; ++which) {
        BoxMove m = step.advice[which];
        if (m.from == NO_SQUARE)
            continue;
        // If P agrees with the solution and C, not heard, would push c2 to c3 instead, the text is
        // "P c:c2>c3".
        char letter = heard & (1u << which) ? ADVISOR_LETTER[which] : char(ADVISOR_LETTER[which] + 32);
        if (!said.empty())
            said += ' ';
        said += letter;
        if (m.from != step.move.from || m.to != step.move.to)
            said += ":" + moveName(b, m);
    }
    return said.empty() ? "-" : said;
}

void printPlan(const Board& b, const PackingPlan& plan, bool solutionPlan) {
    std::string line = solutionPlan    ? "plan (from the moves traced):"
                       : plan.fromPulls ? "plan (from the search from the end):"
                                        : "plan (from the goals' layers):";
    // A step from FROM_SINK has no square to name, so it prints as *, for example *>d4.
    for (const PlanStep& step : plan.steps)
        line += " " + (step.from == FROM_SINK ? std::string("*") : squareName(b, step.from)) + ">" +
                squareName(b, step.to);
    printf("%s\n", line.c_str());
}

void printTrace(const PlayLevel& level, const Board& b, int variant, bool solutionPlan, const Trace& t) {
    const PlannerVariant& v = PLANNER_VARIANT[variant];
    const PlannerResult& run = t.run;
    printf("%s: planner %d: %s after %llu positions; ", level.where.c_str(), variant + 1,
           run.solved ? "solved" : "unknown", (unsigned long long)run.positions);
    // parted counts moves from 0 and is negative when the planner never left the solution; the
    // printed number counts from 1.
    if (t.parted < 0)
        printf("it stored every position of the solution's %zu box moves\n", t.steps.size());
    else
        printf("it parted from the solution's %zu box moves at move %d\n", t.steps.size(), t.parted + 1);
    // The moves traced are known to solve the level, so no position on their way can be lost: a
    // rule that claims so is wrong. traceCommand turns this case into status 1.
    if (t.provedLost >= 0)
        printf("FAULT: a rule that proves positions lost leaves out move %d (%s)\n", t.provedLost + 1,
               leftOutName(t.steps[t.provedLost].left));
    // Indexed by the reason itself, so LEFT_NO_SUCH_MOVE must stay the highest value of LeftOut; a
    // higher one would be counted past the end.
    int left[LEFT_NO_SUCH_MOVE + 1] = {};
    for (const TraceStep& step : t.steps)
        ++left[step.left];
    std::string counts;
    for (int why = LEFT_FROZEN; why <= LEFT_NO_SUCH_MOVE; ++why)
        if (left[why])
            counts += (counts.empty() ? "" : ", ") + std::to_string(left[why]) + " by " + leftOutName(LeftOut(why));
    if (!counts.empty())
        printf("moves of the solution left out: %s\n", counts.c_str());
    printPlan(b, t.plan, solutionPlan);
    // The widths here must match those of the row printed in the loop, or the columns drift apart.
    printf("%4s %-9s %6s %-12s %-12s %-12s %5s %5s %6s %6s %9s  %s\n", "move", "box", "pushes", "before",
           "cell", "after", "moves", "ahead", "weight", "stored", "waiting", "advisors; left out by");
    for (size_t k = 0; k < t.steps.size(); ++k) {
        const TraceStep& s = t.steps[k];
        // The first figure is 0 for an advised move and 1 for any other, the second its cost: an
        // unadvised move of cost 5 shows 1/5.
        std::string weight = std::to_string(s.advised ? 0 : 1) + "/" + std::to_string(s.cost);
        std::string waiting = s.waitingAhead < 0 ? "-" : std::to_string(s.waitingAhead);
        // Shown only for a move that was kept; one left out gets "-", and its reason follows the
        // advisors.
        std::string ahead = s.left == KEPT ? std::to_string(s.ahead) : "-";
        std::string line = adviceName(b, s, v.advisors);
        if (s.left != KEPT)
            line += std::string("; ") + leftOutName(s.left);
        printf("%4zu %-9s %6d %-12s %-12s %-12s %5d %5s %6s %6s %9s  %s\n", k + 1, moveName(b, s.move).c_str(),
               s.pushes, featuresName(s.features).c_str(), featuresName(s.cell).c_str(),
               featuresName(s.after).c_str(), s.moves, ahead.c_str(), weight.c_str(), s.stored ? "yes" : "no",
               waiting.c_str(), line.c_str());
        // The 14 columns cover move and box, so these lines start under pushes; * marks a move
        // whose own flag is set.
        for (const WorkedMove& w : s.worked)
            printf("%14s %-9s %s%s\n", w.own ? "*" : "", moveName(b, w.move).c_str(), featuresName(w.after).c_str(),
                   w.advised ? "  advised" : "");
    }
}

}  // namespace

// Returns 2 when the level or moves cannot be read, 1 when the moves do not solve the level or a
// trace has provedLost set, otherwise 0.
int traceCommand(const Options& options) {
    PlayLevel level;
    std::string text, moves, error;
    if (!readLevelAndMoves(options, &level, &text))
        return 2;
    if (!readMovesText(text, &moves, &error)) {
        fprintf(stderr, "ktvtool: %s: %s\n", level.where.c_str(), error.c_str());
        return 2;
    }
    Board board;
    if (!readBoard(level.rows, &board, &error)) {
        fprintf(stderr, "ktvtool: %s: %s\n", level.where.c_str(), error.c_str());
        return 2;
    }
    // The trace takes the moves as a path that works, and the provedLost verdict rests on it, so
    // they are replayed before any planner starts.
    if (!replaySolution(level.rows, moves, true).solved) {
        fprintf(stderr, "ktvtool: %s: the moves do not solve the level: see 'ktvtool verify'\n", level.where.c_str());
        return 1;
    }
    measureBoard(&board);
    // Chosen before solverNow() is read below, so that each run's start is taken on the clock its
    // time limit is measured by.
    useWorkClock(options.solving.reproducible);
    SolveRequest request = defaultSolveRequest();
    request.seconds = options.solving.seconds;
    int status = 0;
    for (int variant = 0; variant < PLANNER_VARIANTS; ++variant) {
        // options.planner counts from 1, as the printed number does; 0 or less traces every
        // variant in turn.
        if (options.planner > 0 && options.planner != variant + 1)
            continue;
        std::atomic<bool> stop(false);
        // The memory, capped at solverMostMemory(), is divided by all variants even when one is
        // picked, so a planner's share does not depend on options.planner. The run points at
        // locals, which must outlive traceAgainst.
        PlannerRun run = {PLANNER_VARIANT[variant], &board, &level.rows, &request,
                          plannerShare(std::min(options.solving.memoryBytes, solverMostMemory())) / PLANNER_VARIANTS,
                          solverNow(), &stop, nullptr, nullptr, nullptr};
        Trace trace;
        traceAgainst(run, moves, options.everyMove, options.solutionPlan, &trace);
        // A problem is reported but ends nothing: the trace is still printed, and the status stays
        // as it was.
        if (!trace.problem.empty())
            fprintf(stderr, "ktvtool: %s: %s\n", level.where.c_str(), trace.problem.c_str());
        printTrace(level, board, variant, options.solutionPlan, trace);
        if (trace.provedLost >= 0)
            status = 1;
    }
    return status;
}
