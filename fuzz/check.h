// What a fuzz target does when the code under it breaks a promise its
// header makes: it says which, in one line that names the target's file
// and line, and aborts, so that libFuzzer keeps the input as a crash like a
// fault the sanitizers find. scripts/fuzz tells crashes apart by that line.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzCheckFailed(const char* condition, const char* file, int line) {
    fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", condition, file, line);
    abort();
}

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : fuzzCheckFailed(#condition, __FILE_NAME__, __LINE__))
