#!/usr/bin/env python3
"""Builds the sample season examples/season-1995/KESTREL.INI.

The schedule and scores are the real 1995 NFL season, read from the public
domain table nfl-1995.csv (season,week,kickoff,home_team,home_score,
visitors_score,visiting_team; teams by nickname) by `kestrel-cli import`,
which arranges the games (kickoff order, the week's last game as game 15,
the playoff rounds as weeks 18 to 21), writes their scores and the Raiders'
Oakland location. Everything else is made up here but repeatable (fixed
seed): point spreads from a simple strength rating, a pool of twelve players
with picks, confidence values and tie-break guesses.

Choices:
- The file starts as the settings and the empty TEAM, SCHEDULES and RESULTS
  sections; the import fills those; the spreads and the players follow.
- The table has no overtime flags, so the OVERTIME section is left out.
- Spreads: rating = a team's average points margin over the season, plus 2.5
  points for the home team (none for the championship game) and a little
  noise, rounded to half points; stored in tenths on the underdog's slot.
  A pick'em game has no spread.
- Players pick the favourite about two times in three, give confidence 1..n
  over the n games of the week (most sure highest), and guess the total
  points of game 15 as the tie-break. Two players skip a few weeks.
- The file uses CRLF line ends and ASCII only.

Usage: make_sample_season.py [--cli KESTREL_CLI] [CSV] [OUTPUT]
(KESTREL_CLI defaults to build/src/cli/kestrel-cli of this source tree, CSV to
tests/fixtures/import/nfl-1995.csv.)
"""

import random
import subprocess
import sys
import tempfile
from collections import defaultdict
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_CSV = HERE.parent / "tests" / "fixtures" / "import" / "nfl-1995.csv"
DEFAULT_OUT = HERE / "season-1995" / "KESTREL.INI"
DEFAULT_CLI = HERE.parent / "build" / "src" / "cli" / "kestrel-cli"

YEAR = 1995
MAX_GAMES = 15
MAX_WEEKS = 21
LAST_REGULAR_WEEK = 17
CHAMPIONSHIP_WEEK = 21

PLAYERS = [
    "Alice Moreno", "Bob Kowalski", "Carla Jensen", "Dev Patel", "Ed Farrell", "Fran Oduya",
    "Gus Lindqvist", "Hana Sato", "Ivan Petrov", "Jo Whitaker", "Kim Alvarez", "Lou Brennan",
]
# Players who hand in no sheet in some weeks.
MISSED_WEEKS = {5: {7, 12}, 10: {3, 4, 15}}

HOME_FIELD = 2.5

SETTINGS = [
    "; Sample season for Kestrel: the real 1995 NFL schedule and scores,",
    "; made-up spreads and pool players. Made by examples/make_sample_season.py.",
    "[GENERAL]",
    "CurrentWeek=9",
    f"MaxPlayers={len(PLAYERS)}",
    f"MaxWeeks={MAX_WEEKS}",
    f"LastRegularWeek={LAST_REGULAR_WEEK}",
    "TieBreak=0",
    "TieBust=0",
    "PoolSort=0",
    "SpreadEntry=0",
    "IgnoreSpread=0",
    "ConvertHalves=0",
    "Comment=Note: Visitors are shown first, Underdogs are given '+' points.",
    "",
    "[TEAM]",
    "",
    "[SCHEDULES]",
    "",
    "[RESULTS]",
    "",
]


class Game:
    def __init__(self, visitor, home, visitor_score, home_score):
        self.visitor, self.home = visitor, home
        self.visitor_score, self.home_score = visitor_score, home_score


def section_records(text, section):
    """The Week<n> records of one section of the imported file."""
    records, current = {}, None
    for line in text.split("\r\n"):
        if line.startswith("["):
            current = line.strip("[]")
        elif current == section and line.startswith("Week"):
            key, value = line.split("=", 1)
            records[int(key[4:])] = value
    return records


def fields(record, width, count):
    record = record or "0" * (width * count)
    return [int(record[i * width:(i + 1) * width]) for i in range(count)]


def read_layout(text):
    """Week -> 15 slots-of-game (Game or None) as the import arranged them."""
    schedules = section_records(text, "SCHEDULES")
    results = section_records(text, "RESULTS")
    layout = {}
    for w in range(1, MAX_WEEKS + 1):
        teams = fields(schedules.get(w), 2, 2 * MAX_GAMES)
        scores = fields(results.get(w), 2, 2 * MAX_GAMES)
        layout[w] = [
            Game(teams[2 * g], teams[2 * g + 1], scores[2 * g], scores[2 * g + 1]) if teams[2 * g] else None
            for g in range(MAX_GAMES)
        ]
    return layout


def ratings(layout):
    margin = defaultdict(int)
    played = defaultdict(int)
    for games in layout.values():
        for g in games:
            if g is None:
                continue
            margin[g.home] += g.home_score - g.visitor_score
            margin[g.visitor] += g.visitor_score - g.home_score
            played[g.home] += 1
            played[g.visitor] += 1
    return {t: margin[t] / played[t] for t in played}


def spread_tenths(game, week, rating, rng):
    """(visitor tenths, home tenths): the underdog's slot holds the points."""
    edge = rating[game.home] - rating[game.visitor] + rng.uniform(-2.0, 2.0)
    if week != CHAMPIONSHIP_WEEK:
        edge += HOME_FIELD
    points = min(round(abs(edge) * 2) / 2, 99.5)
    tenths = int(round(points * 10))
    if tenths == 0:
        return 0, 0
    return (tenths, 0) if edge > 0 else (0, tenths)


def confidence_char(n):
    return str(n) if n < 10 else chr(n + 55)


def import_games(cli, csv_path, scratch):
    """The settings, then the schedule and scores as `kestrel-cli import` writes them."""
    scratch.write_bytes("\r\n".join(SETTINGS).encode("ascii"))
    run = subprocess.run([str(cli), "import", "--csv", str(csv_path), "--year", str(YEAR), "--season", str(scratch)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"kestrel-cli import failed ({run.returncode}):\n{run.stderr}")
    return scratch.read_bytes().decode("ascii")


def made_up_pool(layout):
    """The SPREAD section and the players, as lines."""
    rng = random.Random(1995)
    rating = ratings(layout)

    spreads = {}
    favourite = {}  # (week, game) -> 1 home / 2 visitor / 0 pick'em
    for w, games in layout.items():
        spr = []
        for g_index, g in enumerate(games, start=1):
            if g is None:
                spr += ["000", "000"]
                continue
            v_spread, h_spread = spread_tenths(g, w, rating, rng)
            spr += [f"{v_spread:03d}", f"{h_spread:03d}"]
            favourite[(w, g_index)] = 1 if v_spread > 0 else 2 if h_spread > 0 else 0
        spreads[w] = "".join(spr)

    players = []
    for p, name in enumerate(PLAYERS, start=1):
        boldness = rng.uniform(0.55, 0.8)  # how often this player takes the favourite
        records = {}
        for w, games in layout.items():
            if p in MISSED_WEEKS.get(w, set()):
                continue
            played = [i for i, g in enumerate(games, start=1) if g is not None]
            picks = ["0"] * MAX_GAMES
            sureness = {}
            for i in played:
                fav = favourite[(w, i)] or rng.choice((1, 2))
                side = fav if rng.random() < boldness else 3 - fav
                picks[i - 1] = str(side)
                sureness[i] = rng.random() + (0.3 if side == fav else 0.0)
            conf = ["1"] * MAX_GAMES
            for rank, i in enumerate(sorted(played, key=lambda i: sureness[i]), start=1):
                conf[i - 1] = confidence_char(rank)
            guess = max(20, min(70, int(rng.gauss(41, 9))))
            records[w] = ("".join(picks) + f"{guess:02d}", "".join(conf))
        players.append((p, name, records))

    lines = ["[SPREAD]"]
    for w in range(1, MAX_WEEKS + 1):
        if set(spreads[w]) != {"0"}:
            lines.append(f"Week{w}={spreads[w]}")
    lines.append("")
    for p, name, records in players:
        lines.append(f"[PLAYER{p}]")
        lines.append(f"Name={name}")
        for w in sorted(records):
            picks, conf = records[w]
            lines.append(f"Week{w}={picks}")
            lines.append(f"Conf{w}={conf}")
        lines.append("")
    return lines


def main(argv):
    args = argv[1:]
    cli = DEFAULT_CLI
    if args[:1] == ["--cli"]:
        if len(args) < 2:
            raise SystemExit("--cli needs the path of kestrel-cli")
        cli, args = Path(args[1]), args[2:]
    csv_path = Path(args[0]) if len(args) > 0 else DEFAULT_CSV
    out = Path(args[1]) if len(args) > 1 else DEFAULT_OUT
    # The file is built in a scratch folder; the output changes only when all went well.
    with tempfile.TemporaryDirectory() as scratch:
        imported = import_games(cli, csv_path, Path(scratch) / "KESTREL.INI")
    text = imported + "\r\n" + "\r\n".join(made_up_pool(read_layout(imported)))
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(text.encode("ascii"))
    print(f"wrote {out}")


if __name__ == "__main__":
    main(sys.argv)
