// The answers of solve, check, verify, optimize and info for a script to
// read (--format): one record a level, written as a tab-separated row under
// a header row, or as a JSON object on a line of its own (JSON Lines). The
// fields of each command are named in the README; the text format stays
// each command's own lines.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

enum OutputFormat { FORMAT_TEXT, FORMAT_TSV, FORMAT_JSON };

// Fields in the order they are written.
typedef nlohmann::ordered_json Record;

// "text", "tsv" or "json"; false for anything else.
bool readOutputFormat(const std::string& word, OutputFormat* format);

// The record as a line of the format (TSV: the header row first, once a
// run; values with tabs or line breaks made spaces, null as '-', arrays
// joined by "; ").
std::string recordLine(OutputFormat format, const Record& record, bool* headerWritten);

// Splits "SOURCE:N" as the commands name a level.
void splitPlace(const std::string& where, std::string* source, int* number);
