// The collection reader on files as designers write them.
#include <gtest/gtest.h>

#include "ktvtool/files.h"
#include "ktvtool/level_collection.h"
#include "ktvtool/pack_solutions.h"

static std::vector<TextLevel> readFixture(const char* name) {
    std::string text;
    EXPECT_TRUE(readText(std::string(FIXTURES) + "/" + name, &text)) << name;
    return readLevelCollection(text);
}

TEST(LevelCollection, ReadsBoardsAndTitlesWhereverCollectionsPutThem) {
    struct {
        const char* fixture;
        int number, firstLine;
        const char* title;
        std::vector<std::string> rows;
    } cases[] = {
        // ';' names before the boards, a header above them, one name after
        // the last board touching it, prose between levels.
        {"names_before.txt", 1, 6, "1", {"#####", "#@$.#", "#####"}},
        {"names_before.txt", 2, 12, "2 On target", {"######", "#. $ #", "# $+.#", "#  $ #", "######"}},
        {"names_before.txt", 3, 20, "3 named after", {"#####", "#.$@#", "#####"}},
        // "Title:" after the board, a header title before the first, a
        // Comment block holding a board-like line, a ';' name after.
        {"sok_after.txt", 1, 3, "First", {"######", "#@$ .#", "######"}},
        {"sok_after.txt", 2, 15, "Second", {"#######", "#.$ @ #", "#######"}},
        {"sok_after.txt", 3, 20, "", {"  ####", "###  #", "#.$@ #", "######"}},
        // A byte-order mark, '|' rows, run-lengths, Latin-1, a long title.
        {"compact.txt", 1, 2, "Compact", {"######", "#@$. #", "######"}},
        {"compact.txt", 2, 5, "Run", {"####", "#@$.#", "##"}},
        {"compact.txt", 3, 10, "Caf\xC3\xA9 cr\xC3\xA8me", {"#####", "#@$.#", "#####"}},
        {"compact.txt", 4, 15, "A title far longer than the sixty-one bytes a world keeps in its name",
         {"#####", "#.$@#", "#####"}},
        {"xsokoban_1.txt", 1, 1, "", {}},
    };
    for (auto& c : cases) {
        std::vector<TextLevel> levels = readFixture(c.fixture);
        ASSERT_LE(size_t(c.number), levels.size()) << c.fixture;
        const TextLevel& level = levels[c.number - 1];
        EXPECT_EQ(c.number, level.number);
        EXPECT_EQ(c.firstLine, level.firstLine) << c.fixture << ":" << c.number;
        EXPECT_EQ(c.title, level.title) << c.fixture << ":" << c.number;
        if (!c.rows.empty())
            EXPECT_EQ(c.rows, level.rows) << c.fixture << ":" << c.number;
        EXPECT_EQ("", level.problem) << c.fixture << ":" << c.number;
    }
    EXPECT_EQ(3u, readFixture("sok_after.txt").size());
    std::vector<TextLevel> classic = readFixture("xsokoban_1.txt");
    ASSERT_EQ(1u, classic.size());
    EXPECT_EQ(11u, classic[0].rows.size());
    EXPECT_EQ("    #####", classic[0].rows[0]);  // leading floor keeps the alignment
    // A one-line comment opens no block: the block further down closes
    // only itself.
    EXPECT_EQ(2u, readLevelCollection("Comment: one line\n###\n#@#\n\nComment:\n###\nComment-End:\n###\n#@#\n").size());
}

TEST(LevelCollection, SaysWhereALevelCannotBeRead) {
    std::string tall;
    for (int i = 0; i < 65; ++i)
        tall += "#\n";
    struct { std::string text, problem; } cases[] = {
        {"####\n#@ \t.#\n####\n", "line 2, column 4: a tab"},
        {"####\n#@$.3\n####\n", "line 2, column 5: a count with nothing after it to repeat"},
        {"4#|#@3|4#\n", "line 1, column 6: a count with nothing after it to repeat"},
        {"65#\n", "line 1, column 1: a count over 64"},
        {"5#\n#@$.0#\n5#\n", "line 2, column 5: a count of 0"},
        {"64#-#\n", "line 1, column 4: a row over 64 cells"},
        {tall,
         "line 1: more than 64 rows"},
    };
    for (auto& c : cases) {
        std::vector<TextLevel> levels = readLevelCollection(c.text);
        ASSERT_EQ(1u, levels.size()) << c.problem;
        EXPECT_EQ(0u, levels[0].problem.find(c.problem)) << levels[0].problem;
    }
    // A level of 64 x 64 is read whole, whatever board it is later put on.
    std::string largest;
    for (int i = 0; i < 64; ++i)
        largest += "64#\n";
    std::vector<TextLevel> levels = readLevelCollection(largest);
    ASSERT_EQ(1u, levels.size());
    EXPECT_EQ("", levels[0].problem);
    EXPECT_EQ(64u, levels[0].rows.size());
    EXPECT_EQ(std::string(64, '#'), levels[0].rows[63]);
}

TEST(LevelCollection, SelectsByNumberOrTitle) {
    std::vector<TextLevel> levels =
        readLevelCollection("; Twin\n###\n#@#\n\n; 2\n###\n#@#\n\n; Twin\n###\n#@#\n\n; Other\n###\n#@#\n");
    ASSERT_EQ(4u, levels.size());
    std::string error;
    std::vector<const TextLevel*> chosen = selectLevels(levels, "2", &error);
    ASSERT_EQ(1u, chosen.size());
    EXPECT_EQ(2, chosen[0]->number);
    chosen = selectLevels(levels, "Twin", &error);
    ASSERT_EQ(2u, chosen.size());
    EXPECT_EQ(3, chosen[1]->number);
    EXPECT_EQ(4, selectLevels(levels, "Other", &error)[0]->number);
    EXPECT_TRUE(selectLevels(levels, "5", &error).empty());
    EXPECT_EQ("no level 5: the text holds 4 levels", error);
    EXPECT_TRUE(selectLevels(levels, "Missing", &error).empty());
    EXPECT_EQ("no level is titled \"Missing\" among the 4 levels of the text", error);

    const struct {
        const char* selector;
        std::vector<int> numbers;  // empty: refused with the error
        const char* error;
    } lists[] = {
        {"1-3", {1, 2, 3}, ""},
        {"4,1-2", {4, 1, 2}, ""},
        {"2, 1-3 ,2", {2, 1, 3}, ""},
        {"3-5", {}, "no level 5: the text holds 4 levels"},
        {"3-1", {}, "'3-1' is no level number or range N-M (from 1, N at most M)"},
        {"0", {}, "'0' is no level number or range N-M (from 1, N at most M)"},
        {"1,,2", {}, "'' is no level number or range N-M (from 1, N at most M)"},
        {"1-", {}, "'1-' is no level number or range N-M (from 1, N at most M)"},
    };
    for (const auto& list : lists) {
        error.clear();
        std::vector<int> numbers;
        for (const TextLevel* level : selectLevels(levels, list.selector, &error))
            numbers.push_back(level->number);
        EXPECT_EQ(list.numbers, numbers) << list.selector;
        EXPECT_EQ(list.error, error) << list.selector;
    }
}

// Solutions travel with their levels as the common level programs write
// them: under the board and its notes, a "Solution" line, the moves on the
// lines after, in any spelling; and a pack written with solutions keeps
// every other byte.
TEST(LevelCollection, ReadsAndWritesTheSolutionsAPackHolds) {
    const std::string text =
        "; Header\r\n\r\n"
        "#####\r\n#@$.#\r\n#####\r\nTitle: One\r\nAuthor: Me\r\nSolution (moves)\r\nrR\r\n\r\n"
        "; Two\r\n######\r\n#@ $.#\r\n######\r\nsolution: r2R\r\n\r\n"
        "######\r\n#@ $.#\r\n#  $.#\r\n######\r\nTitle: Three\r\nSolution\r\nrRlld\r\nrR\r\n\r\n"
        "#####\r\n#@$.#\r\n#####\r\nTitle: Four\r\n";
    std::vector<TextLevel> levels = readLevelCollection(text);
    ASSERT_EQ(4u, levels.size());
    EXPECT_EQ("rR", levels[0].solution);
    EXPECT_EQ("r2R", levels[1].solution);
    EXPECT_EQ("rRlld\nrR", levels[2].solution);
    EXPECT_EQ("", levels[3].solution);
    EXPECT_EQ("Three", levels[2].title);

    // Nothing given: the text comes back byte for byte.
    EXPECT_EQ(text, packWithSolutions(text, levels, std::vector<std::string>(4)));
    std::string written = packWithSolutions(text, levels, {"", "rRR", "", "R"});
    EXPECT_EQ(
        "; Header\r\n\r\n"
        "#####\r\n#@$.#\r\n#####\r\nTitle: One\r\nAuthor: Me\r\nSolution (moves)\r\nrR\r\n\r\n"
        "; Two\r\n######\r\n#@ $.#\r\n######\r\nSolution\r\nrRR\r\n\r\n"
        "######\r\n#@ $.#\r\n#  $.#\r\n######\r\nTitle: Three\r\nSolution\r\nrRlld\r\nrR\r\n\r\n"
        "#####\r\n#@$.#\r\n#####\r\nTitle: Four\r\nSolution\r\nR\r\n",
        written);
    std::vector<TextLevel> again = readLevelCollection(written);
    ASSERT_EQ(4u, again.size());
    EXPECT_EQ("rRR", again[1].solution);
    EXPECT_EQ("R", again[3].solution);
    EXPECT_EQ("Two", again[1].title);
    // The last line without its line break gets one before the new lines.
    std::string open = "#####\n#@$.#\n#####";
    EXPECT_EQ("#####\n#@$.#\n#####\nSolution\nR\n", packWithSolutions(open, readLevelCollection(open), {"R"}));
    // A comment block among the notes is one of them, whole: the solution
    // goes after its end, not into it.
    std::string commented = "#####\n#@$.#\n#####\nComment:\nby hand\nComment-End:\n";
    std::string solved = packWithSolutions(commented, readLevelCollection(commented), {"R"});
    EXPECT_EQ(commented + "Solution\nR\n", solved);
    EXPECT_EQ("R", readLevelCollection(solved)[0].solution);
    // A line that looks like moves, running on into the next board, stays
    // out of the solution written after it.
    std::string runOn = "#####\n#@$.#\n#####\nRd\n#####\n#@$.#\n#####\n";
    solved = packWithSolutions(runOn, readLevelCollection(runOn), {"R", ""});
    EXPECT_EQ("#####\n#@$.#\n#####\nRd\nSolution\nR\n#####\n#@$.#\n#####\n", solved);
    EXPECT_EQ("R", readLevelCollection(solved)[0].solution);
    // A name between two boards that the first takes keeps it: the
    // solution goes under the name.
    std::string between = "#####\n#@$.#\n#####\n; One\n#####\n#@$.#\n#####\n";
    ASSERT_EQ("One", readLevelCollection(between)[0].title);
    solved = packWithSolutions(between, readLevelCollection(between), {"R", ""});
    EXPECT_EQ("#####\n#@$.#\n#####\n; One\nSolution\nR\n#####\n#@$.#\n#####\n", solved);
    EXPECT_EQ("One", readLevelCollection(solved)[0].title);
    EXPECT_EQ("", readLevelCollection(solved)[1].title);
}
