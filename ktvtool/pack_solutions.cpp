#include "pack_solutions.h"

namespace {

// The text's lines, each with its line break, numbered from 1 as the
// collection reader numbers them.
std::vector<std::string> rawLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            end += 2;
        else
            end += 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool endsLine(const std::string& line) { return !line.empty() && (line.back() == '\n' || line.back() == '\r'); }

// The line as the reader sees it: without its line break and trailing blanks.
std::string lineText(const std::string& line) {
    size_t end = line.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? "" : line.substr(0, end + 1);
}

}  // namespace

std::string packWithSolutions(const std::string& text, const std::vector<TextLevel>& levels,
                              const std::vector<std::string>& solutions) {
    std::vector<std::string> lines = rawLines(text);
    size_t crlf = text.find("\r\n"), lf = text.find('\n');
    const char* lineBreak = crlf != std::string::npos && crlf + 1 == lf ? "\r\n" : "\n";
    // What goes after each line, and which lines are left out.
    std::vector<std::string> after(lines.size() + 1);
    std::vector<bool> dropped(lines.size() + 1, false);
    for (size_t k = 0; k < levels.size() && k < solutions.size(); ++k) {
        if (solutions[k].empty())
            continue;
        const TextLevel& level = levels[k];
        std::string section = std::string("Solution") + lineBreak + solutions[k] + lineBreak;
        // Moves that run on after the notes would be read as more of the new
        // ones, and a blank line to keep them out would part the lines
        // around it, a title from its board: the section goes after them.
        int at = level.notesEnd;
        while (at < int(lines.size()) && isMovesLine(lineText(lines[at])))
            ++at;
        if (level.solutionFirst) {
            for (int line = level.solutionFirst; line <= level.solutionLast; ++line)
                dropped[line] = true;
            at = level.solutionFirst - 1;
        }
        after[at] += section;
    }
    std::string out = after[0];
    for (size_t line = 1; line <= lines.size(); ++line) {
        if (!dropped[line])
            out += lines[line - 1];
        if (after[line].empty())
            continue;
        if (!out.empty() && !endsLine(out))
            out += lineBreak;
        out += after[line];
    }
    return out;
}
