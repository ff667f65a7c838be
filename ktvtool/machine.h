// What the solve command asks of the machine it runs on: its memory, its
// processors, whether a person watches standard error, and threads. The
// only place outside files.cpp where ktvtool meets the platform.
#pragma once

#include <atomic>
#include <cstdint>

uint64_t machineMemory();   // bytes; 0 when the system will not say
int machineCores();          // at least 1
bool errorsGoToTerminal();

// From now on the first Ctrl-C sets *interrupted instead of ending the
// program, so that what was found can still be told; a second ends it.
void catchInterrupt(std::atomic<bool>* interrupted);

// Runs work(context, i) for i from 0 to count - 1, each on a thread of its
// own (one that none can be had for, on the caller's), and calls
// watch(context) about ten times a second until all end.
void runInParallel(int count, void (*work)(void* context, int index), void (*watch)(void* context),
                   void* context);
