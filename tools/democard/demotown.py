#!/usr/bin/env python3
"""Writes the demo card's town and its recorded drive.

    demotown.py TOWN_FILE GPS_LOG [ROUTE_PLACES]

TOWN_FILE: the description mapmake reads (see tools/towns/Bramwick.town): Harwick, a grid
town of named streets by class (main roads crossing in its middle, a ring of through roads,
local roads and lanes), a river, two parks and points of interest. GPS_LOG: an NMEA log
(GGA and VTG at one fix a second) of a drive of about six minutes through the town with a
dozen turns, following its streets at town speed. ROUTE_PLACES: the places of the demo
route, the drive's end first, one a line as `targets --write` reads them (label, city,
street, longitude, latitude, separated by tabs).
"""

import math
import sys

WEST, SOUTH = 13.6000, 52.3000
COLUMNS, ROWS = 9, 7                 # crossings east-west and south-north
STEP_LON, STEP_LAT = 0.0037, 0.00225  # about 250 m each way at this latitude

AVENUES = ["Abbey", "Beech", "Cedar", "Dover", "Elm", "Fern", "Grove", "Hazel", "Iris"]
STREETS = ["Kings", "Lark", "Mill", "North", "Oak", "Park", "Queens"]


def lon(column):
    return WEST + column * STEP_LON


def lat(row):
    return SOUTH + row * STEP_LAT


def point(column, row):
    return f"{lon(column):.4f} {lat(row):.5f}"


def road_type(index, count):
    """The middle line is a main road, the outer ones through roads, every other a lane."""
    if index == count // 2:
        return 1002
    if index in (0, count - 1):
        return 1003
    return 1005 if index % 2 else 1004


def town():
    east, north = lon(COLUMNS - 1), lat(ROWS - 1)
    lines = [
        "# Harwick: the demo card's town, written by tools/democard/demotown.py.",
        'map "Harwick" mapid "DEMO-HRW-1" produced "Demo map of Harwick"',
        "signmode 0",
        "routing pagesize 512",
        'level 0 resolution 1 day "Day.mpl" night "Night.mpl"',
        'level 1 resolution 5 day "DayOverview.mpl" night "NightOverview.mpl" ridcache 20 datcache 4',
        f'country "Testland" code 49 box {WEST - 0.05:.4f} {SOUTH - 0.05:.4f} '
        f"{east + 0.05:.4f} {north + 0.05:.4f}",
        f'state "Northshire" code 3 in "Testland" box {WEST - 0.02:.4f} {SOUTH - 0.02:.4f} '
        f"{east + 0.02:.4f} {north + 0.02:.4f}",
        f'city "Harwick" in "Northshire" box {WEST - 0.001:.4f} {SOUTH - 0.001:.4f} '
        f"{east + 0.001:.4f} {north + 0.001:.4f}",
        f'district "Old Town" in "Harwick" box {lon(3):.4f} {lat(2):.5f} {lon(5):.4f} {lat(4):.5f}',
        f'postal "22100" in "Harwick" box {WEST - 0.001:.4f} {SOUTH - 0.001:.4f} '
        f"{lon(4):.4f} {north + 0.001:.4f}",
        f'postal "22101" in "Harwick" box {lon(4):.4f} {SOUTH - 0.001:.4f} '
        f"{east + 0.001:.4f} {north + 0.001:.4f}",
        'typename 1002 "Main road"',
        'typename 1003 "Through road"',
        'typename 1004 "Local road"',
        'typename 1005 "Lane"',
        'typename 3001 "Park"',
        'typename 3005 "Water"',
        'typename 7001 "Town hall"',
        'typename 7010 "Station"',
        'typename 7020 "Church"',
    ]
    # Every street passes through every crossing of its line, so the network joins there.
    for column, name in enumerate(AVENUES):
        kind = road_type(column, COLUMNS)
        levels = " levels 0,1" if kind in (1002, 1003) else ""
        points = ", ".join(point(column, row) for row in range(ROWS))
        lines.append(f'road "{name} Avenue" type {kind}{levels} houses 1-29 2-30 : {points}')
    for row, name in enumerate(STREETS):
        kind = road_type(row, ROWS)
        levels = " levels 0,1" if kind in (1002, 1003) else ""
        points = ", ".join(point(column, row) for column in range(COLUMNS))
        lines.append(f'road "{name} Street" type {kind}{levels} houses 1-39 2-40 : {points}')

    def box(name, kind, c0, r0, c1, r1, extra=""):
        corners = [(c0, r0), (c1, r0), (c1, r1), (c0, r1), (c0, r0)]
        shape = ", ".join(f"{lon(c):.5f} {lat(r):.5f}" for c, r in corners)
        lines.append(f'area "{name}" type {kind}{extra} : {shape}')

    # Parks inside blocks; the river runs between two streets, south of the middle.
    box("Harwick Park", 3001, 1.15, 4.15, 2.85, 5.85)
    box("Queens Green", 3001, 6.15, 1.15, 6.85, 1.85)
    box("River Wend", 3005, -0.3, 2.35, COLUMNS - 0.7, 2.65, " levels 0,1")
    lines.append(f'poi "Town Hall" type 7001 description "Open Monday to Friday, 9 to 17" '
                 f": {lon(4) + 0.0004:.5f} {lat(3) + 0.0003:.5f}")
    lines.append(f'poi "Harwick Station" type 7010 description "Trains every hour" '
                 f": {lon(8) - 0.0004:.5f} {lat(6) - 0.0003:.5f}")
    lines.append(f'poi "St Mary" type 7020 : {lon(2) + 0.0004:.5f} {lat(3) - 0.0003:.5f}')
    # The town's place object, by which destinations hold the town as their city.
    lines.append(f'poi "Harwick" type 5 letter t attr 0x1 : {lon(4) - 0.0004:.5f} {lat(3) + 0.0003:.5f}')
    return "\n".join(lines) + "\n"


def drive_legs():
    # A staircase from the south-west towards the north-east and back along the main road:
    # one block a leg, a turn at every crossing.
    return [(1, 0), (0, 1), (1, 0), (0, 1), (1, 0), (0, 1), (1, 0), (0, 1), (1, 0), (0, -1),
            (1, 0), (0, -1), (1, 0)]


def route_places():
    column = sum(dc for dc, _ in drive_legs())
    row = sum(dr for _, dr in drive_legs())
    places = [
        ("Drive end", "Harwick", f"{STREETS[row]} Street", lon(column), lat(row)),
        ("Town Hall", "Harwick", f"{STREETS[3]} Street", lon(4), lat(3)),
        ("Harwick Station", "Harwick", f"{STREETS[6]} Street", lon(8), lat(6)),
    ]
    return "".join(f"{label}\t{city}\t{street}\t{x:.5f}\t{y:.5f}\n"
                   for label, city, street, x, y in places)


def frame(body):
    checksum = 0
    for c in body.encode("ascii"):
        checksum ^= c
    return f"${body}*{checksum:02X}\r\n"


def angle(degrees, digits, positive, negative):
    hemisphere = negative if degrees < 0 else positive
    a = abs(degrees)
    whole = int(a)
    minutes = (a - whole) * 60.0
    return f"{whole:0{digits}d}{minutes:09.6f},{hemisphere}"


def drive():
    legs = drive_legs()
    column, row = 0, 0
    path = [(lon(column), lat(row))]
    for dc, dr in legs:
        column, row = column + dc, row + dr
        path.append((lon(column), lat(row)))
    speed = 30.0 / 3.6  # metres a second
    fixes = []
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        dx = (x1 - x0) * 111320.0 * math.cos(math.radians(y0))
        dy = (y1 - y0) * 110540.0
        length = math.hypot(dx, dy)
        course = (math.degrees(math.atan2(dx, dy)) + 360.0) % 360.0
        steps = max(1, int(length / speed))
        for i in range(steps):
            t = i / steps
            fixes.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, course, speed * 3.6))
    fixes.append((path[-1][0], path[-1][1], fixes[-1][2], 0.0))
    out = []
    start = 10 * 3600  # ten in the morning
    for second, (x, y, course, kmh) in enumerate(fixes):
        s = (start + second) % 86400
        time = f"{s // 3600:02d}{(s // 60) % 60:02d}{s % 60:02d}"
        out.append(frame(f"GPGGA,{time},{angle(y, 2, 'N', 'S')},{angle(x, 3, 'E', 'W')},"
                         f"1,08,0.9,34.0,M,40.0,M,,"))
        out.append(frame(f"GPVTG,{course:05.1f},T,,M,{kmh / 1.852:05.1f},N,{kmh:05.1f},K"))
    return "".join(out)


def main():
    if len(sys.argv) not in (3, 4):
        print("usage: demotown.py TOWN_FILE GPS_LOG [ROUTE_PLACES]", file=sys.stderr)
        return 2
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(town())
    with open(sys.argv[2], "w", encoding="ascii", newline="") as f:
        f.write(drive())
    if len(sys.argv) == 4:
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            f.write(route_places())
    return 0


if __name__ == "__main__":
    sys.exit(main())
