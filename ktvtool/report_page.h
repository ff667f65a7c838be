// The page of ktvtool report: one self-contained HTML file of a pack, a
// header with the summary and then a card a level, with its picture, its
// answer, check's problems and its solution to play and to copy. The
// pictures are inside it as data: PNGs, and so are its style and script
// (report_page.css and report_page.js, carried in the program), so that it
// opens from a disk with no network and no other file. This file only
// writes the page; report_command.cpp reads the pack and solves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ReportAnswer {
    REPORT_SOLVED,
    REPORT_NO_SOLUTION,   // every reachable position was searched
    REPORT_UNKNOWN,       // a limit or Ctrl-C stopped the search, or kept it from starting
    REPORT_UNPLAYABLE,    // the text is no level, or no level to play: see problems
};

struct ReportLevel {
    std::string source;                 // the input, as it was named
    int number = 0;                     // in its input, from 1
    int line = 0;                       // of its first board row; 0 in a world file
    std::string title;                  // UTF-8, may be empty
    std::vector<std::string> rows;      // the board; empty when the text is no level
    std::vector<std::string> problems;  // check's, in its words
    ReportAnswer answer = REPORT_UNKNOWN;
    std::string solution;               // LURD, when solved
    int pushes = 0, moves = 0;          // of the solution
    bool given = false;                 // the solution is the pack's, replayed, not searched for
    std::string givenRefused;           // why a solution of the pack was not taken, said on the card
    double seconds = 0;                 // of the search
    uint64_t positions = 0;             // the search stored
    bool memoryFull = false;            // unknown because the search's memory filled, not the clock
    bool interrupted = false;           // unknown because Ctrl-C stopped it
    bool optimal = false;               // proved best, when the best was asked for
    int lowerBound = 0;                 // the least the best can cost, when not proved
};

struct ReportPack {
    std::string name;                   // the page's title
    std::string version;                // of ktvtool
    std::vector<std::string> settings;  // each as it is shown: "time limit 10 s a level"
    bool optimalAsked = false;
    std::string metric;                 // "pushes" or "moves", when the best was asked for
    double seconds = 0;                 // the whole run
    bool interrupted = false;           // Ctrl-C stopped it
    std::vector<ReportLevel> levels;
};

struct ReportCounts {
    int levels, solved, noSolution, unknown, unplayable, problems;
};

// The summary's counts; problems counts check's lines.
ReportCounts countAnswers(const std::vector<ReportLevel>& levels);

std::string reportPage(const ReportPack& pack);
