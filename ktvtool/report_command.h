// ktvtool report: a pack at a glance, one self-contained HTML page with
// every level drawn, its answer, check's problems and its solution to
// play (report_page.h writes the page). The solutions come from the
// solver, found as solve finds them, or from a pack that holds them,
// replayed before they are taken.
#pragma once

#include <string>

struct Options;

struct ReportOptions {
    std::string solutions;  // a pack whose Solution sections are taken; empty: none
    std::string title;      // the page's; empty: the inputs' names
    std::string version;    // of ktvtool, said on the page
};

// Reads the inputs and the levels chosen, solves those without a solution
// taken from the pack of solutions, and writes the page into
// options.output. 0 when it was written, 1 when it could not be, 2 when an
// input or the pack of solutions could not be read, 3 when Ctrl-C stopped
// the solving (the page is still written, with what was found).
int reportCommand(const Options& options);
