#include "report_page.h"

#include <algorithm>
#include <cstdio>

#include "board_picture.h"

// Carried in the program from report_page.css and report_page.js at build
// time (cmake/embed_text.cmake).
extern const char REPORT_PAGE_CSS[];
extern const char REPORT_PAGE_JS[];

namespace {

// The tile sheet the page's script draws from: each piece's tile, left to
// right, in the order of the letters the cards' boards are written in.
const struct {
    char piece;
    TileImage tile;
} SHEET[] = {
    {' ', TileImage::SOL},    {'.', TileImage::POINT}, {'@', TileImage::PERSO},    {'$', TileImage::CAISSE},
    {'#', TileImage::MUR},    {'*', TileImage::CAIPOINT}, {'~', TileImage::RIEN},
};

// Each answer's name in the page's data, and its chip's words, by ReportAnswer.
const char* const ANSWER_NAMES[] = {"solved", "no-solution", "unknown", "unplayable"};
const char* const ANSWER_CHIPS[] = {"solved", "no solution", "unknown", "cannot be played"};

// The sort orders offered, the first the page opens with.
const struct {
    const char* value;
    const char* label;
} SORTS[] = {
    {"number", "number"},
    {"answer", "answer"},
    {"positions", "positions searched"},
    {"pushes", "pushes"},
};

const struct {
    const char* value;
    const char* label;
} SHOWS[] = {
    {"all", "every level"},
    {"solved", "solved"},
    {"unsolved", "not solved"},
    {"problems", "with problems"},
};

// Base64 is a dozen lines, less than taking in a library for it.
std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            group |= uint8_t(bytes[i + 2]);
        out += digits[group >> 18 & 63];
        out += digits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return out;
}

std::string pngUri(const std::string& png) { return "data:image/png;base64," + base64(png); }

// Text from the pack (titles, problems naming them) said as text, never
// read as markup, inside an element or an attribute alike.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// 1234567 as "1,234,567".
std::string grouped(uint64_t number) {
    std::string digits = std::to_string(number), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// As a reader takes a duration in at a glance: "0.04 s", "12 s", "3 min 20 s".
std::string duration(double seconds) {
    char text[48];
    if (seconds < 1)
        snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds < 10)
        snprintf(text, sizeof text, "%.1f s", seconds);
    else if (seconds < 60)
        snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds < 3600)
        snprintf(text, sizeof text, "%d min %d s", int(seconds) / 60, int(seconds) % 60);
    else
        snprintf(text, sizeof text, "%d h %d min", int(seconds) / 3600, int(seconds) / 60 % 60);
    return text;
}

// A file's name without its folders, as a pack is called by its readers.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string plural(int count, const char* one, const char* many) {
    return grouped(uint64_t(count)) + " " + (count == 1 ? one : many);
}

// The level's squares as the page's script reads them: the rows as wide
// as the widest, joined by '|', the floor outside the walls as '~' (drawn
// RIEN, as in the still picture) and the character on a target as '+'.
std::string boardOfRows(const std::vector<std::string>& rows, const TileGrid& grid) {
    std::string board;
    for (int r = 0; r < grid.rows; ++r) {
        if (r > 0)
            board += '|';
        for (int c = 0; c < grid.columns; ++c) {
            char piece = c < int(rows[r].size()) ? rows[r][c] : ' ';
            board += grid.tiles[size_t(r) * grid.columns + c] == TileImage::RIEN ? '~' : piece;
        }
    }
    return board;
}

std::string tileSheet() {
    TileGrid sheet = {int(sizeof SHEET / sizeof SHEET[0]), 1, {}};
    std::string pieces;
    for (const auto& each : SHEET) {
        sheet.tiles.push_back(each.tile);
        pieces += each.piece;
    }
    char seam[8];
    snprintf(seam, sizeof seam, "#%02x%02x%02x", SEAM.red, SEAM.green, SEAM.blue);
    return "<img id=\"tiles\" hidden alt=\"\" data-pieces=\"" + escaped(pieces) + "\" data-seam=\"" + seam +
           "\" src=\"" + pngUri(boardPicturePng(sheet, 1)) + "\">\n";
}

int boxesOf(const std::vector<std::string>& rows) {
    int boxes = 0;
    for (const std::string& row : rows)
        boxes += int(std::count(row.begin(), row.end(), '$') + std::count(row.begin(), row.end(), '*'));
    return boxes;
}

// How the answer came: whether the best was proved, and what the search took.
std::string howLine(const ReportLevel& level, const ReportPack& pack) {
    if (level.answer == REPORT_SOLVED && level.given)
        return "the pack's solution, replayed";
    if (level.answer == REPORT_UNPLAYABLE || (level.interrupted && level.seconds == 0))
        return "";
    std::string how;
    if (level.answer == REPORT_SOLVED && pack.optimalAsked)
        how = level.optimal ? "optimal " + pack.metric
                            : "not proved optimal (at least " + grouped(uint64_t(level.lowerBound)) + " " +
                                  pack.metric + ")";
    else if (level.answer == REPORT_SOLVED)
        how = "the first solution found";
    else if (level.answer == REPORT_NO_SOLUTION)
        how = "proved: no position it can reach is solved";
    else if (level.interrupted)
        how = "stopped by Ctrl-C";
    else if (level.memoryFull)
        how = "the search filled its memory";
    else
        how = "the time limit ran out";
    std::string effort = duration(level.seconds);
    if (level.positions > 0)
        effort += ", " + grouped(level.positions) + (level.positions == 1 ? " position" : " positions");
    return how + (how.empty() ? "" : " · ") + effort;
}

std::string card(const ReportLevel& level, const ReportPack& pack, size_t position) {
    std::string where = level.source + ":" + std::to_string(level.number);
    std::string id = std::to_string(position);
    std::string name = ANSWER_NAMES[level.answer];
    bool solved = level.answer == REPORT_SOLVED;
    bool searched = !level.given && (solved || level.answer == REPORT_NO_SOLUTION || level.answer == REPORT_UNKNOWN);
    std::string out = "<article class=\"card " + name + "\" id=\"level-" + id + "\" data-position=\"" + id +
                      "\" data-where=\"" + escaped(where) + "\" data-answer=\"" + name + "\" data-problems=\"" +
                      std::to_string(level.problems.size()) + "\"";
    if (solved)
        out += " data-pushes=\"" + std::to_string(level.pushes) + "\" data-moves=\"" + std::to_string(level.moves) +
               "\"";
    if (searched)
        out += " data-positions=\"" + std::to_string(level.positions) + "\"";
    std::string picture, board;
    int columns = 0;
    if (!level.rows.empty()) {
        TileGrid grid = levelGrid(level.rows);
        columns = grid.columns;
        picture = "<img src=\"" + pngUri(boardPicturePng(grid, 1)) + "\" width=\"" +
                  std::to_string(picturePixels(grid.columns, 1)) + "\" height=\"" +
                  std::to_string(picturePixels(grid.rows, 1)) + "\" alt=\"Level " + std::to_string(level.number) +
                  " at the start\">";
        board = boardOfRows(level.rows, grid);
        out += " style=\"--picture:" + std::to_string(picturePixels(grid.columns, 1)) + "px\"";
    }
    out += ">\n";

    // A level without a title is called by its number, as packs of numbered levels are read.
    std::string number = std::to_string(level.number);
    out += "<h2>" + (level.title.empty() ? "<span class=\"title\">Level " + number + "</span>"
                                         : "<span class=\"number\">" + number + "</span> <span class=\"title\">" +
                                               escaped(level.title) + "</span>") +
           " <span class=\"chip\">" + ANSWER_CHIPS[level.answer] + "</span>";
    if (!level.problems.empty())
        out += " <span class=\"chip problem\">" + plural(int(level.problems.size()), "problem", "problems") +
               "</span>";
    out += "</h2>\n";
    if (!picture.empty()) {
        out += "<figure class=\"board\"";
        if (solved)
            out += " data-board=\"" + escaped(board) + "\"";
        out += ">" + picture + "</figure>\n";
    }
    if (solved)
        out += "<div class=\"player\"><button class=\"restart\" title=\"Back to the start\">Start</button>"
               "<button class=\"back\" title=\"A move back\">&#9664;</button>"
               "<button class=\"play\">Play</button>"
               "<button class=\"step\" title=\"A move on\">&#9654;</button>"
               "<input class=\"scrub\" type=\"range\" min=\"0\" max=\"" + std::to_string(level.moves) +
               "\" value=\"0\" aria-label=\"Move\">"
               "<span class=\"counter\">move 0 of " + grouped(uint64_t(level.moves)) + "</span></div>\n";

    out += "<p class=\"answer\">";
    if (solved)
        out += "Solved in <b>" + plural(level.pushes, "push", "pushes") + "</b>, <b>" +
               plural(level.moves, "move", "moves") + "</b>";
    else if (level.answer == REPORT_NO_SOLUTION)
        out += "<b>No solution</b>";
    else if (level.answer == REPORT_UNKNOWN && level.interrupted && level.seconds == 0)
        out += "<b>Unknown</b>: Ctrl-C came before its search began";
    else if (level.answer == REPORT_UNKNOWN)
        out += "<b>Unknown</b>: not solved within the limits";
    else
        out += "<b>Cannot be played</b>";
    std::string how = howLine(level, pack);
    if (!how.empty())
        out += "<span class=\"how\">" + escaped(how) + "</span>";
    out += "</p>\n";
    if (!level.givenRefused.empty())
        out += "<p class=\"refused\">" + escaped(level.givenRefused) + "</p>\n";

    out += "<p class=\"facts\">";
    if (!level.rows.empty())
        out += std::to_string(columns) + " &times; " + std::to_string(level.rows.size()) + " squares · " +
               plural(boxesOf(level.rows), "box", "boxes") + " · ";
    out += escaped(baseName(level.source)) + (level.line > 0 ? ", line " + std::to_string(level.line) : "") +
           "</p>\n";
    if (!level.problems.empty()) {
        out += "<ul class=\"problem-list\">";
        for (const std::string& problem : level.problems)
            out += "<li>" + escaped(problem) + "</li>";
        out += "</ul>\n";
    }
    if (solved)
        out += "<div class=\"lurd\"><code>" + escaped(level.solution) +
               "</code><button class=\"copy\" title=\"Copy the moves, LURD\">Copy</button></div>\n";
    return out + "</article>\n";
}

std::string summaryItem(const char* name, const std::string& value, const char* label) {
    return std::string("<li class=\"count-") + name + "\" data-count=\"" + name + "\"><b>" + value + "</b> " + label +
           "</li>\n";
}

}  // namespace

ReportCounts countAnswers(const std::vector<ReportLevel>& levels) {
    ReportCounts counts = {int(levels.size()), 0, 0, 0, 0, 0};
    for (const ReportLevel& level : levels) {
        counts.solved += level.answer == REPORT_SOLVED;
        counts.noSolution += level.answer == REPORT_NO_SOLUTION;
        counts.unknown += level.answer == REPORT_UNKNOWN;
        counts.unplayable += level.answer == REPORT_UNPLAYABLE;
        counts.problems += int(level.problems.size());
    }
    return counts;
}

std::string reportPage(const ReportPack& pack) {
    ReportCounts counts = countAnswers(pack.levels);
    std::string name = escaped(pack.name);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"" + escaped(pack.version) + "\">\n"
        "<title>" + name + "</title>\n<style>\n" + REPORT_PAGE_CSS + "</style>\n</head>\n<body>\n"
        "<header class=\"pack\">\n<h1>" + name + "</h1>\n<ul class=\"summary\">\n";
    page += summaryItem("levels", grouped(uint64_t(counts.levels)), counts.levels == 1 ? "level" : "levels");
    page += summaryItem("solved", grouped(uint64_t(counts.solved)), "solved");
    page += summaryItem("no-solution", grouped(uint64_t(counts.noSolution)), "no solution");
    page += summaryItem("unknown", grouped(uint64_t(counts.unknown)), "unknown");
    if (counts.unplayable)
        page += summaryItem("unplayable", grouped(uint64_t(counts.unplayable)), "cannot be played");
    page += summaryItem("problems", grouped(uint64_t(counts.problems)), counts.problems == 1 ? "problem" : "problems");
    page += summaryItem("time", duration(pack.seconds), "in all");
    page += "</ul>\n<p class=\"settings\">Made by " + escaped(pack.version);
    for (size_t i = 0; i < pack.settings.size(); ++i)
        page += (i == 0 ? ": " : ", ") + escaped(pack.settings[i]);
    page += ".";
    if (pack.interrupted)
        page += " <b>Stopped by Ctrl-C</b>: the levels under way and those after them are unknown.";
    page += "</p>\n<div class=\"tools\"><label>Sort by <select id=\"sort\">";
    for (const auto& sort : SORTS)
        page += std::string("<option value=\"") + sort.value + "\">" + sort.label + "</option>";
    page += "</select></label> <label>Show <select id=\"show\">";
    for (const auto& show : SHOWS)
        page += std::string("<option value=\"") + show.value + "\">" + show.label + "</option>";
    page += "</select></label> <span id=\"shown\"></span></div>\n</header>\n<main id=\"cards\">\n";
    for (size_t i = 0; i < pack.levels.size(); ++i)
        page += card(pack.levels[i], pack, i + 1);
    page += "</main>\n" + tileSheet() + "<script>\n" + REPORT_PAGE_JS + "</script>\n</body>\n</html>\n";
    return page;
}
