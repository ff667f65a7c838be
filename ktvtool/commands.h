// What each ktvtool command does with its options once the command line has
// been read and every value checked (main.cpp reads it). Each returns the
// command's exit status.
#pragma once

#include <string>
#include <vector>

#include "render_command.h"
#include "report_command.h"
#include "solve_command.h"

// Of all the levels a run holds, in order, the 1-based positions P with
// (P - 1) mod count = index - 1: index/count of --shard.
struct Shard {
    int index = 1;
    int count = 1;
};

bool inShard(const Shard& shard, long position);

struct Options {
    std::vector<std::string> inputs;
    std::string output;     // empty: standard output
    std::string name;
    bool hasName = false;
    std::string level;      // a number from 1 or a title
    bool hasLevel = false;
    bool all = false;
    bool solve = false;
    SolveSettings solving = defaultSolveSettings();
    std::string stats;      // empty: no table
    std::string into;       // a copy of the pack with the solutions written in; empty: none
    Shard shard;
    std::string moves;      // LURD, or @FILE
    RenderOptions render;   // render reads its own
    OutputFormat format = FORMAT_TEXT;
    ReportOptions report;   // and report what is its alone
    int planner = 0;        // trace: the planner to follow the moves through, from 1; 0 every one
    bool everyMove = false; // trace: every move worked out listed under each step
    bool solutionPlan = false; // trace: the planners given the plan the moves make
};

// Why the outputs the command line names cannot be written, said before
// any work: empty when they can.
std::string outputsProblem(const std::string& command, const Options& options);

int infoCommand(const Options& options);
int checkCommand(const Options& options);
int exportCommand(const Options& options);
int importCommand(const Options& options);
int solveCommand(const Options& options);
int verifyCommand(const Options& options);
int optimizeCommand(const Options& options);
int traceCommand(const Options& options);

// The one level of the input, with its moves read from the command line
// or its @FILE; false, once told, when there is not exactly one readable
// level.
bool readLevelAndMoves(const Options& options, PlayLevel* level, std::string* moves);
