// Corral pruning. A corral is floor the player cannot reach, fenced by walls
// and boxes. Two things follow from one. When its boxes alone, every other
// box taken away, can neither open it nor all reach goals, the position is
// lost. And when every push of its fence either goes into it and can be made
// now, or cannot happen before one of those is made, only those pushes need
// trying. Both answers are certain, or the test keeps every push.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/board/position.h"
#include "solver/prune/deadlock.h"

struct Corrals {
    std::vector<uint32_t> seen;  // the floor beside boxes the player cannot reach, stamped
    std::vector<int> id;         // which corral a square stamped belongs to
    uint32_t stamp;
    std::vector<int> fence;      // box indices, or -(square + 1) for boxes that joined
    std::vector<uint32_t> fenceMark;
    uint32_t fenceStamp;
    std::vector<uint16_t> moves, bestMoves;
    // The small search of a corral's boxes alone.
    std::vector<uint8_t> smallBox;       // swapped in for hasBox while it runs
    std::vector<uint16_t> smallStates;   // [state * (boxes + 1)]: player, then boxes sorted
    std::vector<uint32_t> smallSlots;    // a state's number, in a table cleared by stamps
    std::vector<uint32_t> smallSlotStamp;
    uint32_t smallStamp;
    std::vector<uint32_t> smallReach;
    uint32_t smallReachStamp;
    std::vector<uint16_t> squares;
    // Answers already found, by the boxes and the player's lowest square:
    // [slot * CORRAL_RECORD]: length, lost, then the state; length 0 empty.
    std::vector<uint16_t> answers;
};

// The answers kept take at most `answerBytes`.
void startCorrals(Corrals& c, int squares, int boxCount, uint64_t answerBytes);
// The bytes its tables take.
uint64_t corralBytes(const Corrals& c);

// The pushes worth trying from the position laid out, its player's floor
// walked (reach), as box index * 4 + direction, into `moves`: none when a
// corral is lost, only a corral's when one decides, else every push.
void choosePushes(Layout& l, Freeze& f, Corrals& c, const uint16_t* boxes, int player,
                  std::vector<uint16_t>& moves);
