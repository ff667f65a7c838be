// Replays a solution on a level, independently of the search, so that no
// answer of the solver is trusted without being walked through square by
// square.
#pragma once

#include <string>
#include <vector>

struct Replay {
    bool solved;
    int brokenAt;       // 1-based move that cannot be made; 0 when every move was made
    std::string why;    // empty when solved
    int pushes;
    int moves;
    std::string played;  // the moves made, pushes in capitals and steps not
};

// The rows use the solver's notation; moves are l u r d (steps) and L U R D
// (pushes). Spaces and line breaks between moves are ignored. With anyCase,
// a move's case says nothing: it pushes when a box is in its way, as moves
// people write by hand are read.
Replay replaySolution(const std::vector<std::string>& rows, const std::string& moves, bool anyCase = false);
