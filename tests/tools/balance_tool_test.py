"""The balance tool: its tallies, its handling of a run that leaves no report, and one real run of the
game through it (CSV rows, summary and a PNG chart).

    LIFT_EXECUTABLE=build/bin/lift /usr/bin/python3 tests/tools/balance_tool_test.py
"""
import csv
import json
import os
import pathlib
import stat
import subprocess
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
TOOL = ROOT / "tools/balance/balance"
balance = SourceFileLoader("balance", str(TOOL)).load_module()
LIFT = os.environ.get("LIFT_EXECUTABLE", "")


def row(map_name, skill, cause, machines=3, seconds=40.0, times=""):
    return {"map": map_name, "skill": skill, "cause": cause, "machines_completed": machines,
            "game_seconds": seconds, "machine_times": times}


class SummaryTest(unittest.TestCase):
    def test_tallies_per_map_and_skill_in_play_order(self):
        rows = ([row("Warehouse", "1", "elevator_entered", seconds=50)] +
                [row("Office", "1", "elevator_entered", seconds=30), row("Office", "1", "elevator_entered", seconds=40),
                 row("Office", "1", "countdown", machines=2), row("Office", "1", "death", machines=0)] +
                [row("Office", "0", "death", machines=0), row("Office", "0", "elevator_closed")])
        summary = balance.summarise(rows, ["Office", "Warehouse", "Laboratory"])
        keys = [(s["map"], s["skill"]) for s in summary]
        self.assertEqual(keys, [("Office", "1"), ("Office", "0"), ("Warehouse", "1"), ("all", "1"), ("all", "0")])
        office = summary[0]
        self.assertEqual((office["floors"], office["wins"], office["win_rate"]), (4, 2, 0.5))
        self.assertEqual((office["lost_countdown"], office["lost_death"], office["lost_elevator_closed"]), (1, 1, 0))
        self.assertEqual(office["mean_machines"], 2.0)
        self.assertEqual(office["mean_win_seconds"], 35.0)
        self.assertLess(office["win_rate_low"], 0.5)
        self.assertGreater(office["win_rate_high"], 0.5)
        self.assertEqual(summary[1]["mean_win_seconds"], "")  # no win, no mean time
        everything = summary[3]
        self.assertEqual((everything["floors"], everything["wins"]), (5, 3))

    def test_one_map_has_no_all_row(self):
        summary = balance.summarise([row("Office", "1", "countdown")], ["Office"])
        self.assertEqual([s["map"] for s in summary], ["Office"])

    def test_win_rate_interval(self):
        # Wilson score intervals at 95 %: never outside 0..1, not collapsed at 0 or n wins.
        cases = [(0, 10, 0.0, 0.2775), (10, 10, 0.7225, 1.0), (100, 200, 0.4314, 0.5686), (1, 3, 0.0615, 0.7923),
                 (0, 0, 0.0, 0.0)]
        for wins, n, low, high in cases:
            with self.subTest(wins=wins, n=n):
                got = balance.wilson(wins, n)
                self.assertAlmostEqual(got[0], low, places=3)
                self.assertAlmostEqual(got[1], high, places=3)


class RunTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="balance-test-")
        self.work = pathlib.Path(self.tmp.name)
        (self.work / "reports").mkdir()

    def tearDown(self):
        self.tmp.cleanup()

    def fake_game(self, body):
        game = self.work / "fake-lift"
        game.write_text("#!/bin/sh\n" + body + "\n")
        game.chmod(game.stat().st_mode | stat.S_IEXEC)
        return str(game)

    def test_a_run_without_a_report_counts_as_a_lost_floor(self):
        cases = {"crash": "echo 'Segmentation fault' >&2; exit 139",
                 "torn report": 'while [ "$1" != --report ]; do shift; done; printf \'{"floors": [\' > "$2"'}
        for name, body in cases.items():
            with self.subTest(name):
                rows = balance.play(self.fake_game(body), [], self.work, 1.0, 7, 1)
                self.assertEqual(len(rows), 1)
                self.assertEqual(rows[0]["cause"], "no report")
                self.assertEqual(rows[0]["seed"], 7)

    def test_every_reported_floor_becomes_a_row(self):
        report = {"seed": 3, "floors": [
            {"floor": 1, "map": "Office", "outcome": "Win", "cause": "elevator_entered", "game_seconds": 41.5,
             "machines_completed": 3, "machines_total": 3, "machine_times": [12.25, 30, 38.5]},
            {"floor": 2, "map": "Warehouse", "outcome": "Lose", "cause": "countdown", "game_seconds": 30,
             "machines_completed": 1, "machines_total": 3, "machine_times": [22]}]}
        body = ('while [ "$1" != --report ]; do shift; done; cat > "$2" <<EOF\n' + json.dumps(report) + "\nEOF")
        rows = balance.play(self.fake_game(body), [], self.work, 0.5, 3, 2)
        self.assertEqual([(r["run_floor"], r["map"], r["cause"]) for r in rows],
                         [(1, "Office", "elevator_entered"), (2, "Warehouse", "countdown")])
        self.assertEqual(rows[0]["skill"], "0.5")
        self.assertEqual(balance.machine_times(rows[0]), [12.25, 30.0, 38.5])
        self.assertEqual(balance.machine_times(balance.floor_row(1, 1, 1, {"machine_times": []})), [])

    @unittest.skipUnless(LIFT, "needs the game: LIFT_EXECUTABLE")
    def test_the_real_game_through_the_tool(self):
        out = self.work / "out"
        result = subprocess.run([str(TOOL), "--lift", LIFT, "--seeds", "2", "--skills", "1,0", "--floors", "1",
                                 "-j", "2", "--out", str(out)], capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("balance: 4/4 runs", result.stderr)
        with (out / "floors.csv").open() as f:
            floors = list(csv.DictReader(f))
        self.assertEqual(sorted((r["skill"], r["seed"]) for r in floors),
                         [("0", "1"), ("0", "2"), ("1", "1"), ("1", "2")])
        for r in floors:
            self.assertEqual(r["map"], "Office")  # a fresh data folder starts on the first map
            self.assertIn(r["cause"], balance.OUTCOMES[:-1])
            self.assertEqual(len(balance.machine_times(r)), int(r["machines_completed"]))
        with (out / "summary.csv").open() as f:
            summary = list(csv.DictReader(f))
        self.assertEqual([(s["map"], s["skill"], s["floors"]) for s in summary], [("Office", "1", "2"), ("Office", "0", "2")])
        picture = (out / "balance.png").read_bytes()
        self.assertEqual(picture[:8], b"\x89PNG\r\n\x1a\n")
        self.assertGreater(len(picture), 20000)  # three drawn panels, not an empty canvas


if __name__ == "__main__":
    unittest.main()
