/*
 * Finds, for each floor square taken as a wall, the squares from which a box could then reach no
 * goal, and answers questions about cut-off boxes from those rows of bits. measureHotspots has to
 * fill the rows before cutsOff can read them. To compare many moves of one position, countCutters
 * runs once and cutOffAfter corrects its counts for each move, while cutOffBoxes counts afresh.
 */
#include "solver/plan/hotspots.h"

void measureHotspots(const Board& b, Hotspots* hotspots) {
    Hotspots& h = *hotspots;
    h.floorIndex.assign(b.squares, -1);
    int floor = 0;
    for (int s = 0; s < b.squares; ++s)
        if (!b.wall[s])
            h.floorIndex[s] = floor++;
    // Rounded up to whole words: 70 floor squares take (70 + 63) / 64 = 2.
    h.words = (floor + 63) / 64;
    h.cuts.assign(size_t(floor) * h.words, 0);
    std::vector<uint32_t> reached(b.squares, 0);
    std::vector<int> line;
    // Raising the stamp forgets the last square's marks without clearing reached.
    uint32_t stamp = 0;
    for (int s = 0; s < b.squares; ++s) {
        if (b.wall[s])
            continue;
        // Pulling boxes away from every goal, the square s a wall.
        ++stamp;
        line.clear();
        for (uint16_t g : b.goals)
            if (g != s) {
                reached[g] = stamp;
                line.push_back(g);
            }
        for (size_t head = 0; head < line.size(); ++head)
            for (int d = 0; d < 4; ++d) {
                // The pulled box lands on `box` and the player one square beyond, so both must be
                // free. The box's square is tested first, as beyond a wall at the edge the
                // player's may lie off the board.
                int box = line[head] + b.offset[d], player = box + b.offset[d];
                if (b.wall[box] || b.wall[player] || box == s || player == s || reached[box] == stamp)
                    continue;
                reached[box] = stamp;
                line.push_back(box);
            }
        uint64_t* row = &h.cuts[size_t(h.floorIndex[s]) * h.words];
        // A dead square gets no bit, so a box on one is never counted as cut off.
        for (int t = 0; t < b.squares; ++t)
            if (!b.wall[t] && t != s && !b.dead[t] && reached[t] != stamp)
                row[h.floorIndex[t] / 64] |= uint64_t(1) << (h.floorIndex[t] % 64);
    }
}

int hotspotPairs(const Hotspots& h, const Board& b, const uint16_t* boxes, int count, int square) {
    int pairs = 0;
    for (int i = 0; i < count; ++i) {
        int other = boxes[i];
        if (other == square)
            continue;
        // Each direction counts by itself: two boxes off goals that cut each other off add 2.
        pairs += !b.goal[other] && cutsOff(h, square, other);
        pairs += !b.goal[square] && cutsOff(h, other, square);
    }
    return pairs;
}

int worstHotspot(const Hotspots& h, const Board& b, const uint16_t* boxes, int count) {
    int worst = -1, most = 0;
    for (int i = 0; i < count; ++i) {
        int cut = 0;
        for (int j = 0; j < count; ++j)
            cut += j != i && !b.goal[boxes[j]] && cutsOff(h, boxes[i], boxes[j]);
        // Strictly more, so of equals the first box stays, and with no cuts at all worst stays -1.
        if (cut > most) {
            most = cut;
            worst = i;
        }
    }
    return worst;
}

void countCutters(const Hotspots& h, const uint16_t* boxes, int count, std::vector<uint8_t>& cutters) {
    cutters.assign(count, 0);
    // Boxes on goals are counted here too; the readers of cutters leave them out.
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count; ++i)
            cutters[j] += i != j && cutsOff(h, boxes[i], boxes[j]);
}

int cutOffAfter(const Hotspots& h, const Board& b, const uint16_t* boxes, int count,
                const std::vector<uint8_t>& cutters, int moved, int to) {
    int from = boxes[moved], cut = 0;
    for (int j = 0; j < count; ++j) {
        if (j == moved || b.goal[boxes[j]])
            continue;
        // The old square's cut is taken out and the new one's put in before the test against 0: a
        // box with the moved one as its only cutter gives 1 - 1 + 0, and is free.
        cut += cutters[j] - cutsOff(h, from, boxes[j]) + cutsOff(h, to, boxes[j]) > 0;
    }
    // The moved box's own count belongs to the square it left, so its new square is asked about
    // afresh, and one cutter is enough.
    for (int i = 0; !b.goal[to] && i < count; ++i)
        if (i != moved && cutsOff(h, boxes[i], to)) {
            ++cut;
            break;
        }
    return cut;
}

int cutOffCounted(const Board& b, const uint16_t* boxes, int count, const std::vector<uint8_t>& cutters) {
    int cut = 0;
    for (int j = 0; j < count; ++j)
        cut += !b.goal[boxes[j]] && cutters[j] > 0;
    return cut;
}

int cutOffBoxes(const Hotspots& h, const Board& b, const uint16_t* boxes, int count) {
    std::vector<uint8_t> cutters;
    countCutters(h, boxes, count, cutters);
    return cutOffCounted(b, boxes, count, cutters);
}
