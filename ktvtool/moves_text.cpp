#include "moves_text.h"

#include <cstdio>
#include <cstring>

namespace {

// Far beyond any solution, and small enough that a mistyped count cannot
// take the machine's memory.
const size_t LARGEST_MOVES = 10000000;
// Far deeper than anyone nests groups, and shallow enough that a text of
// nothing but '(' cannot run a reader that goes down a call a group out of
// stack, the Windows program's megabyte least of all.
const int DEEPEST_GROUPS = 100;

struct Reader {
    const std::string& text;
    size_t at;
    std::string* error;
};

bool refuse(Reader& r, const std::string& why) {
    char where[48];
    snprintf(where, sizeof where, "character %zu: ", r.at + 1);
    *r.error = where + why;
    return false;
}

// Reads moves up to the end of the text or of the group a ')' closes.
bool readRun(Reader& r, std::string* out, int depth) {
    while (r.at < r.text.size()) {
        char c = r.text[r.at];
        if (strchr(" \t\r\n", c) && c != '\0') {
            ++r.at;
            continue;
        }
        if (c == ')') {
            if (depth == 0)
                return refuse(r, "a ')' with no '(' before it");
            ++r.at;
            return true;
        }
        size_t count = 1;
        if (c >= '0' && c <= '9') {
            count = 0;
            while (r.at < r.text.size() && r.text[r.at] >= '0' && r.text[r.at] <= '9') {
                count = count * 10 + size_t(r.text[r.at] - '0');
                if (count > LARGEST_MOVES)
                    return refuse(r, "a count over " + std::to_string(LARGEST_MOVES));
                ++r.at;
            }
            if (r.at == r.text.size() || strchr(" \t\r\n)", r.text[r.at]))
                return refuse(r, "a count with no move after it");
            c = r.text[r.at];
        }
        std::string unit;
        if (c == '(') {
            if (depth == DEEPEST_GROUPS)
                return refuse(r, "groups nested more than " + std::to_string(DEEPEST_GROUPS) + " deep");
            ++r.at;
            if (!readRun(r, &unit, depth + 1))
                return false;
        } else if (c != '\0' && strchr("lurdLURD", c)) {
            unit = c;
            ++r.at;
        } else {
            char shown[16];
            snprintf(shown, sizeof shown, (unsigned char)c > ' ' && (unsigned char)c < 127 ? "'%c'" : "byte 0x%02X",
                     (unsigned char)c);
            return refuse(r, std::string(shown) + " is no move (l u r d, in either case)");
        }
        if (unit.size() * count > LARGEST_MOVES - out->size())
            return refuse(r, "more than " + std::to_string(LARGEST_MOVES) + " moves");
        for (size_t i = 0; i < count; ++i)
            *out += unit;
    }
    if (depth > 0)
        return refuse(r, "a '(' that no ')' closes");
    return true;
}

}  // namespace

bool readMovesText(const std::string& text, std::string* moves, std::string* error) {
    Reader reader = {text, 0, error};
    moves->clear();
    return readRun(reader, moves, 0);
}
