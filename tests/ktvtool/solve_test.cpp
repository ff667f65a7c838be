// ktvtool solve, verify and check --solve run as a designer runs them on a
// small pack: one level solvable, two that are not, one too big for the
// memory it is given.
// (The room takes some twenty thousand positions: more than 3 MiB holds.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/test_files.h"

static const std::string PACK = std::string(FIXTURES) + "/solve_pack.txt";

struct Solve : ::testing::Test {
    std::string folder;
    void SetUp() override { folder = makeTemporaryFolder(); }
    void TearDown() override { removeFolder(folder); }

    ToolRun ktvtool(const std::string& arguments) {
        return runTool(std::string(KTVTOOL) + " " + arguments, folder + "/err");
    }
};

static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(Solve, AnswersEachLevelOfAPackOnItsLine) {
    ToolRun run = ktvtool("solve " + PACK + " --memory 4 --jobs 2");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out << run.err;
    EXPECT_EQ(lines[0], PACK + ":1: solved, 2 pushes, 3 moves: rRR");
    EXPECT_EQ(lines[1], PACK + ":2: no solution");
    EXPECT_EQ(lines[2], PACK + ":3: no solution");
    EXPECT_EQ(lines[3].rfind(PACK + ":4: unknown after ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" positions"), std::string::npos);
    // Proved unsolvable outranks unknown; standard error is no terminal
    // here, so it shows no progress, only the summary.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("ktvtool: 4 levels: 1 solved, 2 no solution, 1 unknown, 0 unread; ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;

    EXPECT_EQ(ktvtool("solve " + PACK + " --level 1").status, 0);
    EXPECT_EQ(ktvtool("solve " + PACK + " --level 'Room of boxes' --memory 3").status, 3);
    EXPECT_EQ(ktvtool("solve " + PACK + " --level 5").status, 2);
    EXPECT_EQ(ktvtool("solve " + PACK + " --jobs 0").status, 2);
    EXPECT_EQ(ktvtool("solve " + PACK + " --memory 99999999").status, 2);
    EXPECT_EQ(ktvtool("solve " + folder + "/missing.txt").status, 2);
}

TEST_F(Solve, SolvesAWorldFile) {
    ASSERT_EQ(ktvtool("import " + PACK + " --level 1 -o " + folder + "/one.ktv").status, 0);
    ToolRun run = ktvtool("solve " + folder + "/one.ktv");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(folder + "/one.ktv:1: solved, 2 pushes, ", 0), 0u) << run.out << run.err;
}

TEST_F(Solve, VerifyReplaysAndSaysWhereMovesFail) {
    const struct {
        const char* moves;
        int status;
        const char* line;
    } cases[] = {
        {"rRR", 0, ":1: solved, 2 pushes, 3 moves"},
        {"rR", 1, ":1: not solved after all 2 moves: goals left: 1 box is not on a goal"},
        {"ru", 1, ":1: not solved: move 2 cannot be made: a wall"},
        {"rRRR", 1, ":1: not solved: move 4 cannot be made: a box that cannot move"},
        // Spelled as designers exchange them: a move pushes when a box is
        // in its way, whatever its case; counts repeat a move or a group.
        {"rrr", 0, ":1: solved, 2 pushes, 3 moves"},
        {"RRR", 0, ":1: solved, 2 pushes, 3 moves"},
        {"r2R", 0, ":1: solved, 2 pushes, 3 moves"},
        {"3r", 0, ":1: solved, 2 pushes, 3 moves"},
        {"'r 2(r)'", 0, ":1: solved, 2 pushes, 3 moves"},
        {"2l", 1, ":1: not solved: move 1 cannot be made: a wall"},
        {"rRx", 1, ":1: not solved: the moves cannot be read: character 3: 'x' is no move (l u r d, in either case)"},
        {"r2", 1, ":1: not solved: the moves cannot be read: character 3: a count with no move after it"},
        {"'2(rR'", 1, ":1: not solved: the moves cannot be read: character 5: a '(' that no ')' closes"},
        {"'r)'", 1, ":1: not solved: the moves cannot be read: character 2: a ')' with no '(' before it"},
    };
    for (const auto& c : cases) {
        ToolRun run = ktvtool("verify " + PACK + " --level 1 " + c.moves);
        EXPECT_EQ(run.status, c.status) << c.moves;
        EXPECT_EQ(run.out, PACK + c.line + "\n");
    }
    writeFile(folder + "/moves.txt", Bytes{'r', 'R', '\n', 'R', '\n'});
    EXPECT_EQ(ktvtool("verify " + PACK + " --level 1 @" + folder + "/moves.txt").status, 0);
    // Nesting without end is refused where it passes any solution's, not
    // followed down until the stack runs out.
    writeFile(folder + "/nested.txt", Bytes(100000, '('));
    ToolRun nested = ktvtool("verify " + PACK + " --level 1 @" + folder + "/nested.txt");
    EXPECT_EQ(nested.status, 1);
    EXPECT_EQ(nested.out,
              PACK + ":1: not solved: the moves cannot be read: character 101: groups nested more than 100 deep\n");
    ToolRun several = ktvtool("verify " + PACK + " rRR");
    EXPECT_EQ(several.status, 2);
    EXPECT_NE(several.err.find("the text holds 4 levels: pick one with --level N"), std::string::npos);
}

TEST_F(Solve, CheckTellsWhichLevelsCannotBeSolved) {
    ToolRun run = ktvtool("check " + PACK + " --solve --time-limit 30 --memory 3 --jobs 2");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(PACK + ":2: cannot be solved\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(PACK + ":3: cannot be solved\n"), std::string::npos);
    // Memory, not time, stops the search of the large level.
    EXPECT_NE(run.out.find(PACK + ":4: not solved: the search filled its 3 MiB\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(PACK + ":1:"), std::string::npos);
}

// Each core alone on the pack: the planners solve the first level but, since
// they prove nothing by running out, leave the third unknown where the
// search on pushes proves it has no solution; the stats say which answered.
TEST_F(Solve, EachCoreAloneAnswersForItself) {
    struct Case {
        const char* core;
        const char* third;
        const char* solvedBy;
    } cases[] = {
        {"search", ":3: no solution", "\tsearch\t"},
        {"planner", ":3: unknown after ", "\tplanner\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.core);
        std::string settings = " --time-limit 5 --memory 8 --jobs 4 --core " + std::string(c.core);
        std::string stats = folder + "/stats.tsv";
        ToolRun first = ktvtool("solve " + PACK + " --level 1 --stats " + stats + settings);
        EXPECT_EQ(first.out.rfind(PACK + ":1: solved, 2 pushes", 0), 0u) << first.out << first.err;
        Bytes table = readFile(stats);
        std::vector<std::string> rows = linesOf(std::string(table.begin(), table.end()));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NE(rows[0].find("\tsolved_by\tplanner_positions\tpeak_positions"), std::string::npos) << rows[0];
        EXPECT_NE(rows[1].find(c.solvedBy), std::string::npos) << rows[1];
        ToolRun third = ktvtool("solve " + PACK + " --level 3" + settings);
        EXPECT_EQ(third.out.rfind(PACK + c.third, 0), 0u) << third.out << third.err;
    }
}

// A pack spread over runs as it would be over machines: GNU parallel here
// on this machine alone (-S :). Merged and sorted by level, the shards'
// lines are the whole run's, each level once.
TEST_F(Solve, ShardsAnswerEveryLevelOnce) {
    const std::string pack = std::string(FIXTURES) + "/shard_pack.txt";
    const std::string byLevel = " | sort -s -t: -k2,2n";
    // One thread a level: its one search finds the same solution every time,
    // so the lines compare byte for byte.
    for (const char* command : {"solve", "check"}) {
        ToolRun whole = ktvtool(std::string(command) + " " + pack + " --jobs 1" + byLevel);
        ToolRun shards = runTool("parallel --will-cite -S : " + std::string(KTVTOOL) + " " + command + " " + pack +
                                     " --jobs 1 --shard {}/3 ::: 1 2 3" + byLevel,
                                 folder + "/err");
        EXPECT_EQ(shards.out, whole.out) << command;
    }
    EXPECT_EQ(linesOf(ktvtool("solve " + pack + " --jobs 1" + byLevel).out).size(), 7u);

    ToolRun second = ktvtool("solve " + pack + " --shard 2/3");
    std::vector<std::string> lines = linesOf(second.out);
    ASSERT_EQ(lines.size(), 2u) << second.out;
    EXPECT_EQ(lines[0].rfind(pack + ":2: solved", 0), 0u);
    EXPECT_EQ(lines[1].rfind(pack + ":5: solved", 0), 0u);
    EXPECT_EQ(second.status, 0);  // the levels with no solution are the other shards'
    EXPECT_EQ(ktvtool("solve " + pack + " --shard 3/3").status, 1);
    EXPECT_EQ(ktvtool("check " + pack + " --shard=1/1").status, 1);
}

// Ctrl-C, one SIGINT as a terminal sends it (timeout in the foreground
// signals the program alone; otherwise it signals its group too, and a
// second SIGINT ends the program at once): the level finished is told, the
// one under way is unknown "(interrupted)", the one never started has no
// line, and the exit status is that of an unknown answer.
TEST_F(Solve, CtrlCTellsWhatWasFoundAndStops) {
    const std::string pack = std::string(FIXTURES) + "/interrupt_pack.txt";
    const std::string interrupt = "timeout --foreground --preserve-status -s INT 2 ";
    ToolRun solve = runTool(interrupt + KTVTOOL + " solve " + pack + " --jobs 1 --time-limit 120", folder + "/err");
    std::vector<std::string> lines = linesOf(solve.out);
    ASSERT_EQ(lines.size(), 2u) << solve.out;
    EXPECT_EQ(lines[0], pack + ":1: solved, 2 pushes, 3 moves: rRR");
    EXPECT_EQ(lines[1].rfind(pack + ":2: unknown after ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 24), " positions (interrupted)") << lines[1];
    EXPECT_EQ(solve.status, 3);

    ToolRun check = runTool(interrupt + KTVTOOL + " check " + pack + " --solve --jobs 1 --time-limit 120",
                            folder + "/err");
    EXPECT_EQ(check.out, pack + ":2: not solved: interrupted\n" + pack + ":3: not solved: interrupted\n");
    EXPECT_EQ(check.status, 1);
}

// A pack in two passes. With --jobs 8 the first pass runs four levels side
// by side on two threads each, too few for a planner, and the second gives
// each level left all eight: classic 22, which only a planner solves, is
// solved there; classic 50 stays unknown after the whole limit across the
// two passes; the last level, answered first, is printed last.
TEST_F(Solve, APackLeavesItsHardLevelsTheWholeMachine) {
    const std::string pack = std::string(FIXTURES) + "/two_pass_pack.txt", stats = folder + "/stats.tsv";
    ToolRun run = ktvtool("solve " + pack + " --level 1-3,5 --jobs 8 --time-limit 4 --memory 256 --stats " + stats);
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out << run.err;
    EXPECT_EQ(lines[0], pack + ":1: solved, 2 pushes, 3 moves: rRR");
    EXPECT_EQ(lines[1].rfind(pack + ":2: solved, ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind(pack + ":3: unknown after ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], pack + ":5: solved, 2 pushes, 3 moves: rRR");
    EXPECT_EQ(run.status, 3);
    Bytes table = readFile(stats);
    std::vector<std::string> rows = linesOf(std::string(table.begin(), table.end()));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[2].find("\tsolved\t"), std::string::npos) << rows[2];
    EXPECT_NE(rows[2].find("\tplanner\t"), std::string::npos) << rows[2];
    double seconds = atof(rows[3].c_str() + rows[3].find("\tunknown\t") + 9);
    EXPECT_GE(seconds, 3.99) << rows[3];
    EXPECT_LT(seconds, 5.0) << rows[3];

    // Ctrl-C in the second pass, on the first classic 50 (the first pass
    // takes 1 s at this limit): it is cut short, the second, still waiting,
    // ends with its first pass's second, and the last level keeps the line
    // the first pass found.
    const std::string interrupt = "timeout --foreground --preserve-status -s INT 2.5 ";
    ToolRun stopped = runTool(interrupt + KTVTOOL + " solve " + pack + " --level 1,3-5 --jobs 6 --time-limit 30",
                              folder + "/err");
    lines = linesOf(stopped.out);
    ASSERT_EQ(lines.size(), 4u) << stopped.out;
    EXPECT_EQ(lines[0], pack + ":1: solved, 2 pushes, 3 moves: rRR");
    for (int i : {1, 2}) {
        std::string unknown = pack + ":" + std::to_string(i + 2) + ": unknown after ";
        ASSERT_EQ(lines[i].rfind(unknown, 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - 24), " positions (interrupted)") << lines[i];
    }
    double waited = atof(lines[2].c_str() + lines[2].find(" after ") + 7);
    EXPECT_GE(waited, 0.95) << lines[2];
    EXPECT_LT(waited, 2.0) << lines[2];
    EXPECT_EQ(lines[3], pack + ":5: solved, 2 pushes, 3 moves: rRR");
    EXPECT_EQ(stopped.status, 3);
}

// What --optimal says, and what optimize prints, on a level whose fewest
// pushes and fewest moves are two solutions.
TEST_F(Solve, OptimalLinesSayWhatWasProved) {
    const std::string text = "########\n#  .   #\n#  $   #\n#@ #   #\n########\n", level = folder + "/wall.txt";
    writeFile(level, Bytes(text.begin(), text.end()));
    EXPECT_EQ(ktvtool("solve " + level + " --optimal pushes").out,
              level + ":1: solved, optimal pushes, 3 pushes, 13 moves: urRurrddlUruL\n");
    ToolRun moves = ktvtool("solve " + level + " --optimal=moves");
    EXPECT_EQ(moves.out.rfind(level + ":1: solved, optimal moves, 5 pushes, 11 moves: ", 0), 0u) << moves.out;
    EXPECT_EQ(moves.status, 0);

    // The proof needs far more memory than this; the quick search does not.
    const std::string big = std::string(FIXTURES) + "/proof_too_big.txt";
    ToolRun unproved = ktvtool("solve " + big + " --optimal pushes --memory 16 --jobs 1");
    EXPECT_EQ(unproved.out.rfind(big + ":1: solved, not proved optimal (at least ", 0), 0u) << unproved.out;
    EXPECT_NE(unproved.out.find(" pushes), 34 pushes, 129 moves: "), std::string::npos) << unproved.out;
    EXPECT_EQ(unproved.status, 0);

    ToolRun shorter = ktvtool("optimize " + level + " urlrRurrddlUruL");
    EXPECT_EQ(shorter.out.rfind(level + ":1: from 3 pushes, 15 moves to 5 pushes, 11 moves: ", 0), 0u)
        << shorter.out;
    EXPECT_EQ(ktvtool("optimize " + level + " urlrRurrddlUruL --metric pushes").out,
              level + ":1: from 3 pushes, 15 moves to 3 pushes, 13 moves: urRurrddlUruL\n");
    EXPECT_EQ(ktvtool("optimize " + level + " urRurrddlUruL --metric pushes").out,
              level + ":1: nothing shorter found than 3 pushes, 13 moves: urRurrddlUruL\n");
    ToolRun broken = ktvtool("optimize " + level + " ul");
    EXPECT_EQ(broken.out, level + ":1: not solved: move 2 cannot be made: a wall\n");
    EXPECT_EQ(broken.status, 1);
}

// A pack keeps its solutions: solve --into writes each one found under its
// level, keeps one the pack holds when it is shorter and says so, and verify
// then checks every level from the pack alone.
TEST_F(Solve, APackKeepsItsSolutionsThroughIntoAndVerify) {
    const std::string pack = folder + "/pack.txt";
    const std::string shortSix =
        "ulldllllulDulldRRRRRRdrrruullDurrddlLLLulllllddrUluRRRRRRdrrruullDurrddlLLulllllddrUluRRRRRdrrruullDurrddlL";
    const std::string text =
        "; A level it solves\n#######\n#@ $ .#\n#######\nSolution\nr l r R R\n\n"
        "; Six, with a short solution\n"
        "###### #####\n#    ###   #\n# $$     #@#\n# $ #...   #\n#   ########\n#####\n"
        "Solution\n" + shortSix + "\n\n"
        "; No solution\n#####\n#@$ #\n#. ##\n####\n";
    writeFile(pack, Bytes(text.begin(), text.end()));
    // Microban 6's board, from the collection, and a short solution of it.
    ToolRun board = ktvtool("verify " + pack + " --level 2");
    ASSERT_EQ(0, board.status) << board.out << board.err;

    ToolRun solve = ktvtool("solve " + pack + " --into " + folder + "/with.txt");
    EXPECT_EQ(1, solve.status) << solve.out << solve.err;
    std::vector<std::string> lines = linesOf(solve.out);
    ASSERT_EQ(3u, lines.size()) << solve.out;
    EXPECT_EQ(pack + ":1: solved, 2 pushes, 3 moves: rRR", lines[0]);
    EXPECT_EQ(pack + ":3: no solution", lines[2]);
    int foundMoves = atoi(lines[1].c_str() + lines[1].find(" pushes, ") + 9);
    if (foundMoves > 107)
        EXPECT_NE(std::string::npos, solve.err.find(pack + ":2: the pack's solution (29 pushes, 107 moves) is kept"))
            << solve.err;
    Bytes input = readFile(pack);
    EXPECT_EQ(text, std::string(input.begin(), input.end()));

    ToolRun verify = ktvtool("verify " + folder + "/with.txt");
    EXPECT_EQ(1, verify.status);
    lines = linesOf(verify.out);
    ASSERT_EQ(3u, lines.size()) << verify.out;
    EXPECT_EQ(folder + "/with.txt:1: solved, 2 pushes, 3 moves", lines[0]);
    EXPECT_EQ(0u, lines[1].rfind(folder + "/with.txt:2: solved, 29 pushes, ", 0)) << lines[1];
    EXPECT_LE(atoi(lines[1].c_str() + lines[1].find(" pushes, ") + 9), 107);
    EXPECT_EQ(folder + "/with.txt:3: no solution in the pack", lines[2]);
    Bytes with = readFile(folder + "/with.txt");
    std::string written(with.begin(), with.end());
    EXPECT_EQ(0u, written.find("; A level it solves\n#######\n#@ $ .#\n#######\nSolution\nrRR\n\n; Six")) << written;
    EXPECT_NE(std::string::npos, written.find("\n; No solution\n#####\n#@$ #\n#. ##\n####\n"));

    // Written again over itself it is refused; into a copy, nothing changes.
    EXPECT_EQ(1, ktvtool("solve " + folder + "/with.txt --into " + folder + "/with.txt").status);
    EXPECT_EQ(1, ktvtool("solve " + folder + "/with.txt --into " + folder + "/again.txt").status);
    EXPECT_EQ(with, readFile(folder + "/again.txt"));
}

// --format json: one object a line that a JSON reader takes, with the
// fields the README names and their types; tsv: one header row.
TEST_F(Solve, AnswersForScriptsAreJsonLinesAndTables) {
    ToolRun solve = ktvtool("solve " + PACK + " --memory 4 --jobs 2 --format json");
    std::vector<std::string> lines = linesOf(solve.out);
    ASSERT_EQ(4u, lines.size()) << solve.out;
    const char* answers[] = {"solved", "no solution", "no solution", "unknown"};
    for (size_t i = 0; i < lines.size(); ++i) {
        nlohmann::json record = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(int(i) + 1, record.at("level").get<int>());
        EXPECT_EQ(PACK, record.at("source").get<std::string>());
        EXPECT_TRUE(record.at("title").is_string());
        EXPECT_EQ(answers[i], record.at("answer").get<std::string>());
        EXPECT_TRUE(record.at("seconds").is_number());
        EXPECT_TRUE(record.at("positions").is_number_unsigned());
        EXPECT_TRUE(record.at("optimal").is_null());
        bool solved = i == 0;
        EXPECT_EQ(solved, record.at("pushes").is_number_integer()) << lines[i];
        EXPECT_EQ(solved, record.at("moves").is_number_integer()) << lines[i];
        EXPECT_EQ(solved, record.at("solution").is_string()) << lines[i];
    }
    nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ("rRR", first["solution"]);
    EXPECT_EQ(2, first["pushes"]);
    EXPECT_EQ(3, first["moves"]);

    ToolRun verify = ktvtool("verify " + PACK + " --level 1 rR --format json");
    nlohmann::json replay = nlohmann::json::parse(verify.out);
    EXPECT_EQ("not solved", replay["answer"]);
    EXPECT_EQ(2, replay["moves"]);
    EXPECT_TRUE(replay["broken_at"].is_null());
    EXPECT_EQ("goals left: 1 box is not on a goal", replay["why"]);

    writeFile(folder + "/typo.txt", Bytes{'#', '#', '#', '#', '\n', '#', '@', '$', '.', '#', '\n', '#', 'x', '#', '\n'});
    ToolRun check = ktvtool("check " + folder + "/typo.txt --format json");
    nlohmann::json checked = nlohmann::json::parse(check.out);
    ASSERT_EQ(1u, checked["problems"].size()) << check.out;
    EXPECT_EQ(3, checked["problems"][0]["line"]);
    EXPECT_EQ(2, checked["problems"][0]["column"]);

    ToolRun table = ktvtool("solve " + PACK + " --level 1-3 --format tsv");
    lines = linesOf(table.out);
    ASSERT_EQ(4u, lines.size()) << table.out;
    EXPECT_EQ("level\tsource\ttitle\tanswer\tpushes\tmoves\toptimal\tseconds\tpositions\tsolution", lines[0]);
    EXPECT_EQ(0u, lines[1].rfind("1\t" + PACK + "\t", 0)) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find("\tsolved\t2\t3\t-\t")) << lines[1];
    EXPECT_EQ(2, ktvtool("solve " + PACK + " --format xml").status);
}

// --reproducible: the same bytes every run, on one thread only.
TEST_F(Solve, AReproducibleRunPrintsTheSameSolutionsEachTime) {
    const std::string sample = std::string(FIXTURES) + "/../../solver/microban-sample.txt";
    ToolRun first = ktvtool("solve " + sample + " --reproducible --time-limit 30");
    ToolRun second = ktvtool("solve " + sample + " --reproducible --time-limit 30");
    EXPECT_EQ(0, first.status) << first.out << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(5u, linesOf(first.out).size());
    ToolRun threads = ktvtool("solve " + sample + " --reproducible --jobs 2");
    EXPECT_EQ(2, threads.status);
    EXPECT_NE(std::string::npos, threads.err.find("--jobs excludes --reproducible")) << threads.err;
}
