#!/usr/bin/env python3
"""Writes examples/towns.dat: residents of 40 towns, made again the same way
from a fixed seed (Python 3, standard library only):

    python3 examples/make_towns.py > examples/towns.dat

Each town has an id (101, 102, ...), a place (latitude "Lat" and longitude
"Lon", in degrees) and 5 to 10 residents. Each resident has an age
("Age", 30 to 80), the number of neighbours known by name ("Ties", 0 to 10)
and a score of trust in the town council ("Trust"). Inside every town

    Trust = 10 + b * Ties + 0.1 * (Age - 50) + noise (normal, SD 1.5)

where the slope b of Ties changes smoothly with the town's place: it rises
from -2 in the south-east corner of the area to 2 in the north-west corner.
The slope of Age is the same in every town.
"""
import math
import random

SEED = 27
TOWNS = 40
LAT = (39.0, 42.0)
LON = (-85.0, -80.5)


def slope_of_ties(lat, lon):
    """The slope of Ties in a town at (lat, lon): a plane over the area."""
    north = (lat - LAT[0]) / (LAT[1] - LAT[0])  # 0 in the south, 1 in the north
    west = (LON[1] - lon) / (LON[1] - LON[0])  # 0 in the east, 1 in the west
    return -2.0 + 2.0 * north + 2.0 * west


def normal(rng, sd):
    """A normal deviate by Box and Muller, from the generator's uniforms only."""
    u = 1.0 - rng.random()
    v = rng.random()
    return sd * math.sqrt(-2.0 * math.log(u)) * math.cos(2.0 * math.pi * v)


def between(rng, low, high):
    return low + (high - low) * rng.random()


def main():
    rng = random.Random(SEED)
    lines = ["$NVAR:  5", "Town     Lat      Lon      Age      Ties     Trust"]
    for t in range(TOWNS):
        town = 101 + t
        lat = round(between(rng, *LAT), 2)
        lon = round(between(rng, *LON), 2)
        b = slope_of_ties(lat, lon)
        residents = 5 + int(rng.random() * 6)
        for _ in range(residents):
            age = 30 + int(rng.random() * 51)
            ties = int(rng.random() * 11)
            trust = 10.0 + b * ties + 0.1 * (age - 50) + normal(rng, 1.5)
            lines.append(f"{town} {lat:.2f} {lon:.2f} {age} {ties} {trust:.1f}")
    # Data files end their lines with CR LF.
    print("\r\n".join(lines), end="\r\n")


if __name__ == "__main__":
    main()
