#!/usr/bin/python3
"""Writes N small levels (10 x 10, four boxes), each made by pulling boxes
back from their goals, so that every one has a solution. The same seed
gives the same pack: the benchmark of levels solved at once.
    scripts/lib/small_levels.py COUNT SEED >pack.txt"""
import random
import sys

SIDE = 10
BOXES = 4
STEPS = ((0, 1), (1, 0), (0, -1), (-1, 0))


def floor_reached(walls, boxes, start):
    seen, todo = {start}, [start]
    while todo:
        x, y = todo.pop()
        for dx, dy in STEPS:
            n = (x + dx, y + dy)
            if n not in walls and n not in boxes and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def level(rng):
    while True:
        walls = {(x, y) for x in range(SIDE) for y in range(SIDE) if x in (0, SIDE - 1) or y in (0, SIDE - 1)}
        inside = [(x, y) for x in range(1, SIDE - 1) for y in range(1, SIDE - 1)]
        walls |= set(rng.sample(inside, 10))
        free = [c for c in inside if c not in walls]
        if len(floor_reached(walls, set(), free[0])) != len(free):
            continue
        goals = set(rng.sample(free, BOXES))
        boxes = set(goals)
        player = rng.choice([c for c in free if c not in boxes])
        # Pulls: the player steps back from a box beside it, drawing it along.
        for _ in range(rng.randint(30, 80)):
            reach = floor_reached(walls, boxes, player)
            pulls = []
            for bx, by in boxes:
                for dx, dy in STEPS:
                    stand, back = (bx + dx, by + dy), (bx + 2 * dx, by + 2 * dy)
                    if stand in reach and back not in walls and back not in boxes:
                        pulls.append(((bx, by), stand, back))
            if not pulls:
                break
            box, stand, back = rng.choice(pulls)
            boxes.remove(box)
            boxes.add(stand)
            player = back
        if boxes == goals:
            continue
        rows = []
        for y in range(SIDE):
            row = ""
            for x in range(SIDE):
                c = (x, y)
                row += "#" if c in walls else ("*" if c in boxes and c in goals else "$" if c in boxes else
                                               "+" if c == player and c in goals else "@" if c == player else
                                               "." if c in goals else " ")
            rows.append(row.rstrip())
        return rows


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    for n in range(1, count + 1):
        print("; %d" % n)
        print("\n".join(level(rng)))
        print()


main()
