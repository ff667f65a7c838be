// A collection file of the plain-text notation read as boards, for tests
// that go over whole collections: a board is a run of lines whose first
// piece is a wall, so titles, comments and blank lines fall between.
#pragma once

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> readCollection(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::vector<std::string>> levels;
    std::string line;
    bool inBoard = false;
    while (std::getline(file, line)) {
        size_t first = line.find_first_not_of(' ');
        bool row = first != std::string::npos && line[first] == '#';
        if (row && !inBoard)
            levels.emplace_back();
        if (row)
            levels.back().push_back(line);
        inBoard = row;
    }
    return levels;
}
