"""Tests of the golden session's tools: widget places read from layouts, the steps turned
into inputs, and the plain file the game reads."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_touch_session as session  # noqa: E402
import replay_plain  # noqa: E402

# A panel hung from the top-left corner (anchor 0,1) holding a button inside a moved group,
# and a timeline that slides the group up.
FIXTURE = {
    "format": "cryptrail-layout 1",
    "root": {"name": "Fixture", "children": [
        {"kind": "panel", "name": "Board", "anchor": [0, 1], "position": [0, 0],
         "size": [640, 1136], "children": [
             {"name": "Group", "position": [20, -300], "scale": 2, "children": [
                 {"kind": "button", "name": "Go", "position": [100, 50]}]},
             {"kind": "sprite", "name": "Picture", "position": [5, 5], "children": [
                 {"kind": "button", "name": "Inside", "position": [1, 1]}]},
             {"kind": "sprite", "name": "Framed", "anchor": [0.5, 0.5], "children": [
                 {"kind": "button", "name": "Lost", "position": [1, 1]}]}]}]},
    "timeline": {"animations": [{"name": "Open", "start": 0, "end": 30}],
                 "tracks": [{"node": "Group", "property": "position",
                             "keys": [{"frame": 0, "value": [20, -300]},
                                      {"frame": 30, "value": [20, 100]},
                                      {"frame": 60, "value": [20, 900]}]}]},
}


class LayoutPlaces(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(self.folder.name, "UI"))
        with open(os.path.join(self.folder.name, "UI", "Fixture.csb"), "w") as out:
            json.dump(FIXTURE, out)
        self.layouts = replay_plain.Layouts(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_places_follow_anchors_scales_and_animations(self):
        cases = [
            ("Go", None, (20 + 2 * 100, -300 + 2 * 50)),
            ("Go", "Open", (20 + 2 * 100, 100 + 2 * 50)),  # the key at the end, not a later one
        ]
        for name, animation, want in cases:
            with self.subTest(name=name, animation=animation):
                self.assertEqual(self.layouts.place("Fixture.csb", name, animation), want)

    def test_a_place_that_cannot_be_known_is_refused(self):
        with self.assertRaises(KeyError):
            self.layouts.place("Fixture.csb", "Missing")
        with self.assertRaises(KeyError):
            self.layouts.place("Fixture.csb", "Go", "Close")
        # A sprite's size comes from its picture, which the layout does not give.
        for name in ("Inside", "Lost"):
            with self.subTest(name=name), self.assertRaises(ValueError):
                self.layouts.place("Fixture.csb", name)

    def test_the_shipped_layouts_place_the_session_taps_on_screen(self):
        places = replay_plain.Layouts(os.path.join(session.ROOT, "Resources"))
        for step in session.STEPS:
            if step[1] == "tap":
                x, y = session.place_of(step, places)
                with self.subTest(step=step):
                    self.assertTrue(0 <= x <= 640 and 0 <= y <= 1136)


class StepsToInputs(unittest.TestCase):
    def test_taps_holds_text_and_the_window_away(self):
        R1 = session.R1
        steps = [
            (10, "tap", (5.0, 6.0), "a point"),
            (20, "text", "Mara"),
            (21, "backspace"),
            (30, "away"),
            (40, "hold", "left", 50),
            (R1 + 5, "hold", "right", 10),
            (R1 + 100, "hold", "left", 10),  # run 2 has ended by then
            (R1 + 110, "look", "gone"),
        ]
        events = session.events_of(steps, None, {1: 200, 2: 290})
        kinds = [(e[0], replay_plain.KIND_NAMES[e[1]]) for e in events]
        self.assertEqual(kinds, [(10, "down"), (12, "up"), (20, "text"), (21, "backspace"),
                                 (30, "background"), (30, "foreground"), (40, "down"),
                                 (90, "up"), (205, "down"), (215, "up")])
        self.assertEqual(events[6][2:5], (session.STEER_FINGER,) + session.LEFT_HALF)
        self.assertEqual(events[0][2], session.TAP_FINGER)

    def test_a_hold_is_let_go_when_its_run_ends(self):
        events = session.events_of([(100, "hold", "right", 500)], None, {1: 300})
        self.assertEqual([e[0] for e in events], [100, 300])

    def test_steps_counted_from_unknown_results_wait_and_order_is_kept(self):
        steps = [(50, "away"), (session.R1 + 1, "away")]
        self.assertEqual(len(session.events_of(steps, None, {})), 2)
        with self.assertRaises(ValueError):
            session.events_of(steps, None, {1: 10})


class PlainFile(unittest.TestCase):
    def test_written_file_reads_back_with_its_checksum(self):
        events = [(3, replay_plain.TOUCH_DOWN, 1, 110.0, 560.0, None),
                  (5, replay_plain.TEXT, 0, 0.0, 0.0, "Mara\u00e9"),
                  (5, replay_plain.TOUCH_UP, 1, 110.0, 560.0, None)]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plain.replay")
            replay_plain.write_plain(path, 99, events, 9)
            info = replay_plain.read_replay(path)
            self.assertEqual((info["seed"], info["frames"], info["saves"]), (99, 9, []))
            self.assertEqual(info["events"], events)
            with open(path, "r+b") as damaged:
                damaged.seek(40)
                byte = damaged.read(1)
                damaged.seek(40)
                damaged.write(bytes([byte[0] ^ 1]))
            with self.assertRaises(ValueError):
                replay_plain.read_replay(path)
            with self.assertRaises(ValueError):
                replay_plain.write_plain(path, 99, events, 4)  # an input after the last frame

    def test_checksum_is_the_games_on_its_own_golden_file(self):
        # The golden file is written by the game: reading it checks this hash against the game's.
        info = replay_plain.read_replay(session.GOLDEN)
        self.assertEqual(info["seed"], session.SEED)

    def test_hash_of_a_tail_counts_its_zero_bytes(self):
        a, b = replay_plain.Hash64(1), replay_plain.Hash64(1)
        a.add(b"abc")
        b.add(b"abc\0")
        self.assertNotEqual(a.get(), b.get())


if __name__ == "__main__":
    unittest.main()
