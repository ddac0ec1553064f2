#!/usr/bin/env python3
"""Builds the sample season examples/season-1995/KESTREL.INI.

The schedule and scores are the real 1995 NFL season, read from the public
domain table nfl-1995.csv (season,week,kickoff,home_team,home_score,
visitors_score,visiting_team; teams by nickname). Everything else is made up
but repeatable (fixed seed): point spreads from a simple strength rating, a
pool of twelve players with picks, confidence values and tie-break guesses.

Choices:
- Weeks 1-17 are the regular season (LastRegularWeek 17). The playoff rounds
  are weeks 18, 19 and 20 of the table; its championship game is listed as
  week 22 (week 21 had no games) and becomes week 21 of the file, so the
  season keeps the usual MaxWeeks of 21 with no empty week.
- The week's Monday game goes in game 15, the tie-break game. Postseason
  weeks have no Monday game; there the week's last game (the latest kickoff,
  the championship game in week 21) is game 15. The other games fill games
  1, 2, ... in kickoff order; bye weeks leave the games before 15 empty.
- The table has no overtime flags, so the OVERTIME section is left out.
- The Raiders played in Oakland (TEAM Location14/ShortName14); the Rams are
  already St.Louis in the built-in table.
- Spreads: rating = a team's average points margin over the season, plus 2.5
  points for the home team (none for the championship game) and a little
  noise, rounded to half points; stored in tenths on the underdog's slot.
  A pick'em game has no spread.
- Players pick the favourite about two times in three, give confidence 1..n
  over the n games of the week (most sure highest), and guess the total
  points of game 15 as the tie-break. Two players skip a few weeks.
- The file uses CRLF line ends and ASCII only.

Usage: make_sample_season.py [CSV] [OUTPUT]
"""

import csv
import datetime
import random
import sys
from collections import defaultdict
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_CSV = HERE.parent.parent / "shared" / "data" / "nfl-1995.csv"
DEFAULT_OUT = HERE / "season-1995" / "KESTREL.INI"

TEAM_NUMBERS = {
    "Cardinals": 1, "Falcons": 2, "Bills": 3, "Bears": 4, "Bengals": 5, "Browns": 6,
    "Cowboys": 7, "Broncos": 8, "Lions": 9, "Packers": 10, "Oilers": 11, "Colts": 12,
    "Chiefs": 13, "Raiders": 14, "Rams": 15, "Dolphins": 16, "Vikings": 17, "Patriots": 18,
    "Saints": 19, "Giants": 20, "Jets": 21, "Eagles": 22, "Steelers": 23, "Chargers": 24,
    "49ers": 25, "Seahawks": 26, "Buccaneers": 27, "Redskins": 28, "Jaguars": 29, "Panthers": 30,
}

MAX_GAMES = 15
MAX_WEEKS = 21
LAST_REGULAR_WEEK = 17
CHAMPIONSHIP_WEEK = 21
# Data week -> file week.
WEEK_OF = {w: w for w in range(1, 21)}
WEEK_OF[22] = CHAMPIONSHIP_WEEK

PLAYERS = [
    "Alice Moreno", "Bob Kowalski", "Carla Jensen", "Dev Patel", "Ed Farrell", "Fran Oduya",
    "Gus Lindqvist", "Hana Sato", "Ivan Petrov", "Jo Whitaker", "Kim Alvarez", "Lou Brennan",
]
# Players who hand in no sheet in some weeks.
MISSED_WEEKS = {5: {7, 12}, 10: {3, 4, 15}}

HOME_FIELD = 2.5


class Game:
    def __init__(self, row):
        self.date = datetime.date.fromisoformat(row["kickoff"][:10])
        self.home = TEAM_NUMBERS[row["home_team"]]
        self.visitor = TEAM_NUMBERS[row["visiting_team"]]
        self.home_score = int(row["home_score"])
        self.visitor_score = int(row["visitors_score"])


def read_games(csv_path):
    weeks = defaultdict(list)
    with open(csv_path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            if row["season"] != "1995":
                continue
            data_week = int(row["week"])
            if data_week not in WEEK_OF:
                raise SystemExit(f"unexpected week {data_week} in {csv_path}")
            weeks[WEEK_OF[data_week]].append(Game(row))
    return weeks


def arrange(week, games):
    """Returns a list of 15 slots-of-game (Game or None), game 15 the tie-break game."""
    games = sorted(games, key=lambda g: g.date)  # stable: the table's order within a day
    if week <= LAST_REGULAR_WEEK:
        mondays = [g for g in games if g.date.weekday() == 0]
        if len(mondays) != 1:
            raise SystemExit(f"week {week}: expected one Monday game, found {len(mondays)}")
        last = mondays[0]
    else:
        last = games[-1]
    others = [g for g in games if g is not last]
    if len(others) > MAX_GAMES - 1:
        raise SystemExit(f"week {week}: too many games")
    return others + [None] * (MAX_GAMES - 1 - len(others)) + [last]


def ratings(weeks):
    margin = defaultdict(int)
    played = defaultdict(int)
    for games in weeks.values():
        for g in games:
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


def build(csv_path):
    rng = random.Random(1995)
    weeks = read_games(csv_path)
    rating = ratings(weeks)
    layout = {w: arrange(w, weeks[w]) for w in range(1, MAX_WEEKS + 1)}

    schedules, results, spreads = {}, {}, {}
    favourite = {}  # (week, game) -> 1 home / 2 visitor / 0 pick'em
    for w, games in layout.items():
        sched, res, spr = [], [], []
        for g_index, g in enumerate(games, start=1):
            if g is None:
                sched += ["00", "00"]
                res += ["00", "00"]
                spr += ["000", "000"]
                continue
            v_spread, h_spread = spread_tenths(g, w, rating, rng)
            sched += [f"{g.visitor:02d}", f"{g.home:02d}"]
            res += [f"{g.visitor_score:02d}", f"{g.home_score:02d}"]
            spr += [f"{v_spread:03d}", f"{h_spread:03d}"]
            favourite[(w, g_index)] = 1 if v_spread > 0 else 2 if h_spread > 0 else 0
        schedules[w], results[w], spreads[w] = "".join(sched), "".join(res), "".join(spr)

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

    lines = [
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
        "Location14=Oakland",
        "ShortName14=Oak",
        "",
    ]
    for section, records in (("SCHEDULES", schedules), ("RESULTS", results), ("SPREAD", spreads)):
        lines.append(f"[{section}]")
        for w in range(1, MAX_WEEKS + 1):
            if set(records[w]) != {"0"}:
                lines.append(f"Week{w}={records[w]}")
        lines.append("")
    for p, name, records in players:
        lines.append(f"[PLAYER{p}]")
        lines.append(f"Name={name}")
        for w in sorted(records):
            picks, conf = records[w]
            lines.append(f"Week{w}={picks}")
            lines.append(f"Conf{w}={conf}")
        lines.append("")
    return "\r\n".join(lines)


def main(argv):
    csv_path = Path(argv[1]) if len(argv) > 1 else DEFAULT_CSV
    out = Path(argv[2]) if len(argv) > 2 else DEFAULT_OUT
    text = build(csv_path)
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(text.encode("ascii"))
    print(f"wrote {out}")


if __name__ == "__main__":
    main(sys.argv)
