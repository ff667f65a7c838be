// ktvtool report's page where a fault is cheaper to find than in a browser
// (tests/stages/report_page.sh opens it in one): what the pack says is
// shown as text and never read as markup, the pictures inside it are
// render's byte for byte, the player's squares line up with the picture's,
// and the command refuses, takes or searches as a designer expects.
#include <gtest/gtest.h>

#include <cstring>

#include "ktvtool/report_page.h"
#include "tests/ktvtool/tool_folder.h"
#include "tests/test_files.h"

// Tests the HTML report on two levels. The ReportPage tests fill ReportLevel and ReportPack by
// hand through solvedLevel and packOf, pass them to reportPage or countAnswers, and search the
// returned string, so the outcome of a search is whatever the test wrote down. The Report tests
// run the tool on files in the fixture's folder and read back the page it wrote. Both find things
// by plain text search through movesShown and attribute, without parsing the HTML, so the position
// a search starts from decides which card is being read.
static const std::string REPORT_PACK = std::string(FIXTURES) + "/report_pack.txt";

// Nothing here checks that the solution fits the rows or that the counts are right, so a test may
// pass any combination. The fixed 0.5 seconds and 1234 positions are what TellsHowEachAnswerCame
// expects back as "0.50 s, 1,234 positions"; change them together.
static ReportLevel solvedLevel(const std::vector<std::string>& rows, const std::string& solution, int pushes,
                               int moves) {
    ReportLevel level;
    level.source = "pack.txt";
    level.number = 1;
    level.line = 2;
    level.rows = rows;
    level.answer = REPORT_SOLVED;
    level.solution = solution;
    level.pushes = pushes;
    level.moves = moves;
    level.seconds = 0.5;
    level.positions = 1234;
    return level;
}

// Leaves optimalAsked alone and sets the metric to "moves"; a test about optimal answers has to
// set both itself.
static ReportPack packOf(const std::vector<ReportLevel>& levels) {
    ReportPack pack;
    pack.name = "pack.txt";
    pack.version = "ktvtool test";
    pack.settings = {"time limit 1 s a level"};
    pack.metric = "moves";
    pack.seconds = 1;
    pack.levels = levels;
    return pack;
}

// The moves a card shows, to copy and to play, at or after `from` in page.
static std::string movesShown(const std::string& page, size_t from = 0) {
    size_t start = page.find("<code>", from);
    // No moves gives an empty string, the same result as an empty code element.
    if (start == std::string::npos)
        return "";
    start += 6;
    return page.substr(start, page.find("</code>", start) - start);
}

// The value of the first attribute `name` at or after `from` in page.
static std::string attribute(const std::string& page, const std::string& name, size_t from = 0) {
    // Matches the bare text name=", so a longer attribute name that ends in `name` matches too.
    // The value comes back as written in the page, with its entities still escaped, and a missing
    // attribute looks the same as an empty one.
    size_t start = page.find(name + "=\"", from);
    if (start == std::string::npos)
        return "";
    start += name.size() + 2;
    return page.substr(start, page.find('"', start) - start);
}

// Collects six bits a digit and gives out a byte whenever eight are there. "TW" is 19 and 22: 19
// << 6 | 22 is 1238 with 12 bits held, and 1238 >> 4 is 77, 'M', with 4 bits kept for the next
// byte. Bits left over at the padding are dropped.
static std::string unbase64(const std::string& text) {
    std::string bytes;
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // strchr also finds the terminating zero of its string, so without the test on c a zero
        // byte would count as a digit of value 64.
        const char* at = c ? strchr(digits, c) : nullptr;
        if (!at)
            break;  // '=' ends it
        group = group << 6 | uint32_t(at - digits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already given out stay in group above these eight and in time shift off its
            // top; the mask keeps them out of the byte.
            bytes += char(group >> bits & 0xFF);
        }
    }
    return bytes;
}

TEST(ReportPage, SaysThePacksTextAsTextNeverAsMarkup) {
    ReportLevel level = solvedLevel({"#####", "#@$.#", "#####"}, "R", 1, 1);
    level.title = "<script>alert(1)</script> & \"Tom's\"";
    level.problems = {"the name \"<b>\" holds control characters"};
    ReportPack pack = packOf({level});
    pack.name = "<i>Mine</i>";
    std::string page = reportPage(pack);
    // Absence alone would also hold if the title were dropped, so the escaped forms are looked for
    // as well.
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    EXPECT_EQ(page.find("<i>Mine"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;i&gt;Mine&lt;/i&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Tom&#39;s&quot;"), std::string::npos);
    EXPECT_NE(page.find("<li>the name &quot;&lt;b&gt;&quot; holds control characters</li>"), std::string::npos);
    // One script and one style, both the page's own, and nothing to fetch.
    EXPECT_EQ(page.find("<script", page.find("<script") + 1), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    // The value starts 6 characters after the match, past the space, src= and the quote; 22 is the
    // length of the data URI prefix.
    for (size_t at = page.find(" src=\""); at != std::string::npos; at = page.find(" src=\"", at + 1))
        EXPECT_EQ(page.compare(at + 6, 22, "data:image/png;base64,"), 0) << page.substr(at, 40);
}

TEST(ReportPage, CountsEachAnswerAndEveryProblem) {
    ReportLevel solved = solvedLevel({"#####", "#@$.#", "#####"}, "R", 1, 1);
    solved.problems = {"one", "two"};
    // Copied after the problems are set, so `none` keeps the two problems of `solved`; `unknown`
    // and `unplayable` replace theirs below.
    ReportLevel none = solved, unknown = solved, unplayable = solved;
    none.answer = REPORT_NO_SOLUTION;
    unknown.answer = REPORT_UNKNOWN;
    unknown.problems = {};
    unplayable.answer = REPORT_UNPLAYABLE;
    unplayable.rows = {};
    unplayable.problems = {"line 3, column 2: a tab"};
    ReportCounts counts = countAnswers({solved, none, unknown, unknown, unplayable});
    EXPECT_EQ(counts.levels, 5);
    EXPECT_EQ(counts.solved, 1);
    EXPECT_EQ(counts.noSolution, 1);
    EXPECT_EQ(counts.unknown, 2);
    EXPECT_EQ(counts.unplayable, 1);
    // 2 from solved, 2 from none, 0 from each unknown and 1 from unplayable.
    EXPECT_EQ(counts.problems, 5);

    std::string page = reportPage(packOf({solved, none, unknown, unknown, unplayable}));
    const struct {
        const char* count;
        const char* shown;
    } summary[] = {
        {"levels", "5"}, {"solved", "1"}, {"no-solution", "1"}, {"unknown", "2"}, {"unplayable", "1"}, {"problems", "5"},
    };
    for (const auto& each : summary) {
        size_t at = page.find(std::string("data-count=\"") + each.count + "\"><b>");
        ASSERT_NE(at, std::string::npos) << each.count;
        // The 4 extra characters take in the closing tag, so a count of 50 cannot pass for 5.
        EXPECT_EQ(page.substr(page.find("<b>", at) + 3, strlen(each.shown) + 4), std::string(each.shown) + "</b>")
            << each.count;
    }
    // A text that is no level has no picture, no player and no moves.
    size_t last = page.rfind("<article");
    // The first image from the last card on must be the one with id "tiles", which leaves no room
    // for a picture in the card itself.
    EXPECT_EQ(page.find("<img", last), page.find("<img id=\"tiles\"", last));
    EXPECT_EQ(page.find("class=\"player\"", last), std::string::npos);
    EXPECT_NE(page.find("line 3, column 2: a tab", last), std::string::npos);
}

TEST(ReportPage, TellsHowEachAnswerCame) {
    // An unknown answer with neither memoryFull nor interrupted set is put down to the time limit.
    // For a solved one, optimal matters here along with optimalAsked: asked but not proved, the
    // card gives the lower bound instead.
    const struct {
        ReportAnswer answer;
        bool given, optimalAsked, optimal, memoryFull, interrupted;
        const char* says;
    } cases[] = {
        {REPORT_SOLVED, false, false, false, false, false, "the first solution found · 0.50 s, 1,234 positions"},
        {REPORT_SOLVED, true, false, false, false, false, "the pack&#39;s solution, replayed"},
        {REPORT_SOLVED, false, true, true, false, false, "optimal pushes · 0.50 s, 1,234 positions"},
        {REPORT_SOLVED, false, true, false, false, false, "not proved optimal (at least 7 pushes) · 0.50 s"},
        {REPORT_NO_SOLUTION, false, false, false, false, false, "proved: no position it can reach is solved"},
        {REPORT_UNKNOWN, false, false, false, false, false, "the time limit ran out · 0.50 s, 1,234 positions"},
        {REPORT_UNKNOWN, false, false, false, true, false, "the search filled its memory"},
        {REPORT_UNKNOWN, false, false, false, false, true, "stopped by Ctrl-C"},
    };
    for (const auto& c : cases) {
        ReportLevel level = solvedLevel({"#####", "#@$.#", "#####"}, "R", 1, 1);
        level.answer = c.answer;
        level.given = c.given;
        level.optimal = c.optimal;
        // Set in every case, though the text expected names it just where optimality was asked for
        // and not proved.
        level.lowerBound = 7;
        level.memoryFull = c.memoryFull;
        level.interrupted = c.interrupted;
        ReportPack pack = packOf({level});
        pack.optimalAsked = c.optimalAsked;
        pack.metric = "pushes";
        EXPECT_NE(reportPage(pack).find(c.says), std::string::npos) << c.says;
    }
}

TEST(ReportPage, ThePlayersSquaresLineUpWithThePicture) {
    // Ragged rows, floor outside the walls that opens onto the edge, and the
    // character on a target: the squares come out as wide as the picture,
    // row for row, the outside floor marked apart.
    ReportLevel level = solvedLevel({"  ####", "###  #", "#+$  #", "#####"}, "R", 1, 1);
    std::string page = reportPage(packOf({level}));
    // The widest rows have six squares. The two leading spaces of the first row and the one square
    // the last row lacks become '~', while the spaces inside the walls stay spaces.
    EXPECT_EQ(attribute(page, "data-board"), "~~####|###  #|#+$  #|#####~");
    EXPECT_EQ(movesShown(page), "R");
    // 191 for six columns. The search starts at the figure so that a width earlier in the page is
    // not taken for the picture's.
    EXPECT_EQ(attribute(page, "width", page.find("<figure")), std::to_string(6 * 32 - 1));
    EXPECT_EQ(attribute(page, "data-pieces"), " .@$#*~");
}

// Adds nothing to ToolFolder. It gives these tests a suite name apart from ReportPage, since
// googletest does not let TEST and TEST_F share one.
struct Report : ToolFolder {};

TEST_F(Report, CarriesRendersOwnPictures) {
    writeText("pack.txt", "Title: One\n#####\n#@$.#\n#####\n");
    ToolRun run = ktvtool("report " + path("pack.txt") + " -o " + path("page.html") + " --jobs 2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, path("page.html") + ": 1 level, 1 solved, 0 no solution, 0 unknown, 0 problems\n");
    ASSERT_EQ(ktvtool("render " + path("pack.txt") + " -o " + path("one.png")).status, 0);
    Bytes page = readFile(path("page.html")), png = readFile(path("one.png"));
    std::string text(page.begin(), page.end());
    std::string uri = attribute(text, "src", text.find("<figure"));
    // Has to stop the test on failure: substr(22) below throws on a string shorter than that.
    ASSERT_EQ(uri.compare(0, 22, "data:image/png;base64,"), 0);
    EXPECT_EQ(unbase64(uri.substr(22)), std::string(png.begin(), png.end()));
}

TEST_F(Report, TakesThePacksSolutionsAndSearchesWhereOneFails) {
    // The second level's solution stops short: the level is searched, and
    // its card says why.
    writeText("pack.txt",
              "Title: Given\n#####\n#@$.#\n#####\nSolution\nR\n\n"
              "Title: Short\n######\n#@$ .#\n######\nSolution\nR\n");
    // The same file serves as the pack and as the source of solutions.
    ToolRun run = ktvtool("report " + path("pack.txt") + " --solutions " + path("pack.txt") + " -o " +
                          path("page.html") + " --jobs 2");
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes bytes = readFile(path("page.html"));
    std::string page(bytes.begin(), bytes.end());
    size_t second = page.find("id=\"level-2\"");
    ASSERT_NE(second, std::string::npos);
    // Cut before the second card, so that nothing found in `first` can come from that card.
    std::string first = page.substr(0, second);
    EXPECT_NE(first.find("the pack&#39;s solution, replayed"), std::string::npos);
    // A replayed solution involves no search, so the first card has no count of positions.
    EXPECT_EQ(first.find("data-positions"), std::string::npos);
    EXPECT_NE(page.find("The pack&#39;s solution does not solve it (not solved after all 1 moves: goals left: 1 box "
                        "is not on a goal), so it was searched.",
                        second),
              std::string::npos);
    // The box starts two squares from its goal, so the pack's single R leaves it one short and the
    // search has to find RR.
    EXPECT_EQ(movesShown(page, second), "RR");
    EXPECT_NE(attribute(page, "data-positions", second), "");
}

TEST_F(Report, RefusesBeforeAnyWork) {
    writeText("pack.txt", "#####\n#@$.#\n#####\n");
    // Status 1 is for an output that would overwrite an input, whether the pack or the solutions
    // file; status 2 is for a file that cannot be read, a level the pack does not have, or a
    // missing -o.
    const struct {
        std::string arguments;
        int status;
        const char* says;
    } cases[] = {
        {"report " + path("pack.txt") + " -o " + path("pack.txt"), 1, "is an input: it will not be overwritten"},
        {"report " + path("pack.txt") + " --solutions " + path("pack.txt") + " -o " + path("pack.txt"), 1,
         "is an input"},
        {"report " + path("missing.txt") + " -o " + path("page.html"), 2, "missing.txt: cannot be read"},
        {"report " + path("pack.txt") + " --solutions " + path("missing.txt") + " -o " + path("page.html"), 2,
         "missing.txt: cannot be read"},
        {"report " + path("pack.txt") + " --level 2 -o " + path("page.html"), 2, "pack.txt: "},
        {"report " + path("pack.txt"), 2, "-o"},
    };
    for (const auto& c : cases) {
        ToolRun run = ktvtool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fileExists(path("page.html"))) << c.arguments;
    }
    // The first two cases name the pack itself as the output, so it has to come through them byte
    // for byte.
    EXPECT_EQ(readFile(path("pack.txt")), Bytes({'#', '#', '#', '#', '#', '\n', '#', '@', '$', '.', '#', '\n', '#', '#',
                                                 '#', '#', '#', '\n'}));
}

TEST_F(Report, AWorldFileIsAPackOfOne) {
    ASSERT_EQ(ktvtool("import " + REPORT_PACK + " --level 1 -o " + path("one.ktv")).status, 0);
    ToolRun run = ktvtool("report " + path("one.ktv") + " -o " + path("page.html") + " --jobs 2");
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes bytes = readFile(path("page.html"));
    std::string page(bytes.begin(), bytes.end());
    // A world file holds one level, and the card numbers it 1 as it would the first level of a
    // pack.
    EXPECT_EQ(attribute(page, "data-where"), path("one.ktv") + ":1");
    EXPECT_EQ(attribute(page, "data-answer"), "solved");
    EXPECT_NE(page.find("<span class=\"title\">Two pushes</span>"), std::string::npos);
}
