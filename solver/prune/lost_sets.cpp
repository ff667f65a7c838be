/*
 * Sets lie end to end in flat arrays, each numbered by its place and filed under its lowest
 * square. A lookup goes through the position's boxes and tries at each one just the sets that
 * begin there. startLostSets must come first, as it sizes the side rows and the list for each
 * square.
 */
#include "solver/prune/lost_sets.h"

#include <cstddef>

void startLostSets(LostSets& l, int squares) {
    l.words = (squares + 63) / 64;
    l.boxes.clear();
    // The lone 0 makes the count of sets one less than the size, and lets set s end at first[s +
    // 1].
    l.first.assign(1, 0);
    l.sides.clear();
    l.byLowest.assign(size_t(squares), {});
}

uint32_t lostSetCount(const LostSets& l) { return uint32_t(l.first.size() - 1); }

bool keepLostSet(LostSets& l, const uint16_t* boxes, int count, const uint16_t* side, int sideCount) {
    if (count == 0 || lostSetCount(l) >= MOST_LOST_SETS)
        return false;
    uint32_t set = lostSetCount(l);
    l.boxes.insert(l.boxes.end(), boxes, boxes + count);
    l.first.push_back(uint32_t(l.boxes.size()));
    size_t bits = l.sides.size();
    l.sides.resize(bits + size_t(l.words), 0);
    // Square 70 sets bit 6 of the row's word 1.
    for (int k = 0; k < sideCount; ++k)
        l.sides[bits + side[k] / 64] |= uint64_t(1) << (side[k] % 64);
    l.byLowest[boxes[0]].push_back(set);
    return true;
}

bool holdsLostSet(const LostSets& l, const uint16_t* boxes, int count, int player) {
    for (int i = 0; i < count; ++i) {
        for (uint32_t set : l.byLowest[boxes[i]]) {
            if (!(l.sides[size_t(set) * size_t(l.words) + size_t(player / 64)] >> (player % 64) & 1))
                continue;
            // Both sorted: the set's other squares are met in order among
            // the position's boxes after its lowest.
            uint32_t k = l.first[set] + 1, end = l.first[set + 1];
            // A box past the wanted square ends the scan: with 12 wanted and 15 met, 12 cannot
            // come later.
            for (int j = i + 1; j < count && k < end; ++j)
                if (boxes[j] == l.boxes[k])
                    ++k;
                else if (boxes[j] > l.boxes[k])
                    break;
            if (k == end)
                return true;
        }
    }
    return false;
}

uint64_t lostSetBytes(const LostSets& l) {
    return l.boxes.capacity() * sizeof(uint16_t) + l.first.capacity() * sizeof(uint32_t) +
           l.sides.capacity() * sizeof(uint64_t) + l.byLowest.size() * sizeof(std::vector<uint32_t>) +
           lostSetCount(l) * sizeof(uint32_t);
}
