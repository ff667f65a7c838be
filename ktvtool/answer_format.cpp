/*
 * Turns one Record into one line of output, JSON dumped whole or TSV built field by field through
 * cell, and splits a level's place back into source and number. The calls of a run must share one
 * headerWritten flag. The header takes its names from the first record alone, so later TSV records
 * need the same fields in the same order.
 */
#include "answer_format.h"

#include <cstdlib>

bool readOutputFormat(const std::string& word, OutputFormat* format) {
    if (word == "text")
        *format = FORMAT_TEXT;
    else if (word == "tsv")
        *format = FORMAT_TSV;
    else if (word == "json")
        *format = FORMAT_JSON;
    else
        return false;
    return true;
}

namespace {

std::string cell(const Record& value) {
    std::string text;
    if (value.is_null())
        return "-";
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_array()) {
        // An object in an array, such as one of check's problems, is cut down to its message;
        // other elements go through cell again, so a nested null shows as '-'.
        for (const Record& each : value)
            text += (text.empty() ? "" : "; ") + (each.is_object() && each.contains("message")
                                                      ? each["message"].get<std::string>()
                                                      : cell(each));
    } else
        text = value.dump();
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

}  // namespace

std::string recordLine(OutputFormat format, const Record& record, bool* headerWritten) {
    if (format == FORMAT_JSON)
        // Bytes that are no UTF-8 (a title read as it stood) are replaced
        // rather than ending the run.
        return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string line;
    if (!*headerWritten) {
        for (auto field = record.begin(); field != record.end(); ++field)
            line += (field == record.begin() ? "" : "\t") + field.key();
        line += "\n";
        *headerWritten = true;
    }
    for (auto field = record.begin(); field != record.end(); ++field)
        line += (field == record.begin() ? "" : "\t") + cell(field.value());
    return line + "\n";
}

void splitPlace(const std::string& where, std::string* source, int* number) {
    // The last colon splits, so "a:b.txt:12" gives "a:b.txt" and 12.
    size_t colon = where.rfind(':');
    *source = where.substr(0, colon);
    *number = atoi(where.c_str() + colon + 1);
}
