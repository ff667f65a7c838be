#include "render_command.h"

#include <cstdio>
#include <vector>

#include "board_picture.h"
#include "files.h"
#include "level_collection.h"
#include "level_text.h"
#include "solution_animation.h"
#include "solve_command.h"
#include "solver/verify.h"
#include "world_report.h"

namespace {

int refuse(const std::string& message) {
    fprintf(stderr, "ktvtool: %s\n", message.c_str());
    return 1;
}

// The one level of levels the options name; null, with the reason, when
// they name none or several.
const TextLevel* chosenLevel(const std::vector<TextLevel>& levels, const RenderOptions& options,
                             std::string* error) {
    if (options.level.empty()) {
        if (levels.size() == 1)
            return &levels[0];
        *error = "the text holds " + std::to_string(levels.size()) + " levels: pick one with --level N (1 to " +
                 std::to_string(levels.size()) + ") or --level TITLE";
        return nullptr;
    }
    std::vector<const TextLevel*> chosen = selectLevels(levels, options.level, error);
    if (chosen.size() > 1) {
        *error = severalTitledProblem(chosen, options.level);
        return nullptr;
    }
    return chosen.empty() ? nullptr : chosen[0];
}

}  // namespace

int renderCommand(const RenderOptions& options) {
    const std::string& input = options.input;
    std::string shown = input == "-" ? "standard input" : input;
    if (sameFile(input, options.output))
        return refuse(options.output + " is an input: it will not be overwritten");
    std::string bytes;
    if (!readText(input, &bytes)) {
        refuse(shown + ": cannot be read");
        return 2;
    }

    // A world keeps the editor's whole board around its matrix; its level,
    // as text, is needed only to choose it or to play on it.
    TileGrid grid;
    std::vector<TextLevel> levels;
    std::string error;
    bool world = looksLikeWorldFile(input, bytes);
    if (world) {
        LoadedWorld loaded;
        if (!loadWholeWorldFile(input, &loaded, &error))
            return refuse(shown + ": " + error);
        // A value that is no piece has no tile: any picture of it would
        // show a sound world where the file is damaged.
        for (const std::string& problem : worldProblems(loaded))
            if (problem.find("which is no piece") != std::string::npos)
                return refuse(shown + ": " + problem + "; nothing was written");
        grid = worldGrid(loaded.record);
        if (options.level.empty() && !options.animate)
            return writeBoardPicture(grid, options.scale, options.output.c_str())
                       ? 0
                       : refuse(options.output + ": cannot be written");
        std::string text;
        bool nameChanged = false;
        if (!exportLevel(loaded.record, &text, &nameChanged, &error))
            return refuse(shown + ": " + error);
        levels = readLevelCollection(text);
    } else {
        levels = readLevelCollection(bytes);
    }
    if (levels.empty())
        return refuse(shown + ": no board in the text");
    const TextLevel* level = chosenLevel(levels, options, &error);
    if (!level)
        return refuse(shown + ": " + error);
    std::string where = shown + ":" + std::to_string(level->number);
    if (!level->problem.empty())
        return refuse(where + ": " + level->problem);
    if (!world)
        grid = levelGrid(level->rows);

    if (!options.animate)
        return writeBoardPicture(grid, options.scale, options.output.c_str())
                   ? 0
                   : refuse(options.output + ": cannot be written");
    std::string moves = options.solution;
    if (!moves.empty() && moves[0] == '@' && !readText(moves.substr(1), &moves)) {
        refuse(options.solution.substr(1) + ": cannot be read");
        return 2;
    }
    // Only a solution is animated: moves that break, or that end with goals
    // left, would be shared as one by mistake.
    Replay replay = replayGiven(level->rows, moves);
    if (!replay.solved)
        return refuse(replayVerdict(where, replay) + "; nothing was written");
    if (!writeSolutionAnimation(grid, level->rows, replay.played, options.perPush, options.delayMs, options.scale,
                                options.output.c_str()))
        return refuse(options.output + ": cannot be written");
    return 0;
}
