"""Tests of the role rigs: the figure file and part pictures made from a rig and a role."""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_art  # noqa: E402
import rigs  # noqa: E402

PART = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">'
        '<rect x="-2" y="0" width="4" height="8" fill="${skin}" stroke="${outline}"/></svg>\n')

RIG = {
    "height": 80,
    "hip": [0, -20],
    "parts": [
        {"name": "body", "parent": "rig", "joint": [0, 0], "z": 1, "template": "t/body.svg"},
        {"name": "arm", "parent": "body", "joint": [-4, 10], "z": -1, "template": "t/arm.svg",
         "back": True},
    ],
    "animations": {
        "Stand": {"length": 20, "tracks": {"arm": {"rotation": [[0, 0], [10, 5], [20, 0]]}}},
        "Run": {"length": 10, "tracks": {"rig": {"position": [[0, [0, 0]], [5, [0, 4]],
                                                                [10, [0, 0]]]}}},
        "Fly": {"length": 8, "noPose": True,
                "tracks": {"arm": {"rotation": [[0, 90], [8, 90]]}}},
    },
}


class RigTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="rig-test-")
        self.art = os.path.join(self.root, "art")
        self.resources = os.path.join(self.root, "Resources")
        self.write("art/Role/_rigs/t/body.svg", PART % (20, 40, "-10 -20 20 40"))
        self.write("art/Role/_rigs/t/arm.svg", PART % (10, 20, "-5 -10 10 20"))
        self.write("art/Role/_rigs/two.json", json.dumps(RIG))
        self.roles = {"Role_07": {"rig": "two", "pose": {"arm": 30},
                                  "colours": {"skin": "#80a060", "outline": "#000000"}}}
        self.table = [{"INDEX": 7, "Role_Name": "Seven", "Role_path": "Role/Role_07.csb",
                       "Role_X": 30, "Role_Y": 40}]
        self.save()

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as stream:
            stream.write(text)

    def save(self):
        shutil.rmtree(os.path.join(self.art, "Role", "roles"), ignore_errors=True)
        os.makedirs(os.path.join(self.art, "Role", "roles"))
        for key, role in self.roles.items():
            self.write("art/Role/roles/%s.json" % key, json.dumps(role))
        self.write("Resources/Data/Role.json", json.dumps(self.table))

    def made(self):
        return rigs.generate(self.art, self.resources)

    def test_the_figure_stands_on_its_joints_at_the_role_size(self):
        files = self.made()
        layout = json.loads(files[("resources", "Role/Role_07.csb")])
        self.assertEqual(layout["sheets"], [["Role/Role.plist", "Role/Role.png"]])
        rig = layout["root"]["children"][0]
        self.assertEqual((layout["root"]["name"], rig["name"]), ("Role_07", "rig"))
        # A box 40 tall is half the rig's 80: joints and pictures at half size.
        self.assertEqual(rig["position"], [0, -10])
        body = rig["children"][0]
        self.assertEqual((body["picture"], body["position"], body["z"]),
                         ("Role/Role_07/body.png", [0, 0], 1))
        arm = body["children"][0]
        # Below a sprite, positions count from its bottom-left corner: half its 10 x 20 canvas
        # plus the joint at half size; the pose turns it at rest.
        self.assertEqual(arm["position"], [5 - 2, 10 + 5])
        self.assertEqual((arm["z"], arm["rotation"]), (-1, 30))
        self.assertIn('width="10" height="20"', files[("art", "Role/Role.sheet/Role/Role_07/body.svg")])

    def test_the_timeline_holds_the_three_loops_one_after_another(self):
        layout = json.loads(self.made()[("resources", "Role/Role_07.csb")])
        timeline = layout["timeline"]
        self.assertEqual(timeline["animations"], [
            {"name": "Stand", "start": 0, "end": 20}, {"name": "Run", "start": 30, "end": 40},
            {"name": "Fly", "start": 50, "end": 58}])
        self.assertEqual(timeline["duration"], 58)
        tracks = {(t["node"], t["property"]): [(k["frame"], k["value"]) for k in t["keys"]]
                  for t in timeline["tracks"]}
        # Run moves the rig by a scaled offset from its rest; the others hold it at rest.
        self.assertEqual(tracks[("rig", "position")],
                         [(0, [0, -10]), (20, [0, -10]), (30, [0, -10]), (35, [0, -8]),
                          (40, [0, -10]), (50, [0, -10]), (58, [0, -10])])
        # The pose adds to the turns, except in Fly, which says it wants none.
        self.assertEqual(tracks[("rig/body/arm", "rotation")],
                         [(0, 30), (10, 35), (20, 30), (30, 30), (40, 30), (50, 90), (58, 90)])

    def test_an_extra_rides_on_its_part_without_tracks_of_its_own(self):
        self.write("art/Role/_rigs/props/hat.svg", PART % (12, 12, "-6 -6 12 12"))
        self.roles["Role_07"]["extras"] = [
            {"name": "hat", "parent": "body", "joint": [2, 16], "z": 3, "rotation": -10,
             "template": "props/hat.svg"}]
        self.save()
        files = self.made()
        layout = json.loads(files[("resources", "Role/Role_07.csb")])
        body = layout["root"]["children"][0]["children"][0]
        hat = body["children"][1]
        self.assertEqual((hat["name"], hat["picture"], hat["z"], hat["rotation"]),
                         ("hat", "Role/Role_07/hat.png", 3, -10))
        self.assertEqual(hat["position"], [5 + 1, 10 + 8])
        self.assertIn(("art", "Role/Role.sheet/Role/Role_07/hat.svg"), files)
        self.assertNotIn("rig/body/hat", [t["node"] for t in layout["timeline"]["tracks"]])

        for bad in ({"name": "body", "parent": "body", "joint": [0, 0], "template": "props/hat.svg"},
                    {"name": "cap", "parent": "tail", "joint": [0, 0], "template": "props/hat.svg"},
                    {"name": "cap", "parent": "body", "template": "props/hat.svg"}):
            with self.subTest(bad=bad):
                self.roles["Role_07"]["extras"] = [bad]
                self.save()
                with self.assertRaises(rigs.RigError):
                    self.made()

    def test_far_parts_are_shaded_towards_the_outline(self):
        files = self.made()
        arm = files[("art", "Role/Role.sheet/Role/Role_07/arm.svg")]
        body = files[("art", "Role/Role.sheet/Role/Role_07/body.svg")]
        self.assertIn('fill="#80a060"', body)
        self.assertNotIn("#80a060", arm)
        self.assertIn('stroke="#000000"', arm)
        self.assertTrue(arm.startswith(rigs.GENERATED))

    def test_mistakes_in_rigs_and_roles_are_named(self):
        cases = [
            ("colour missing", lambda: self.roles["Role_07"]["colours"].pop("skin"), "skin"),
            ("part unknown", lambda: self.roles["Role_07"].update(pose={"tail": 5}), "tail"),
            ("role not in the table", lambda: self.roles.update(Role_99={"rig": "two"}),
             "Role_99"),
            ("key misspelt", lambda: self.roles["Role_07"].update(colors={}), "colors"),
            ("rig unknown", lambda: self.roles["Role_07"].update(rig="three"), "no rig 'three'"),
            ("loop jumps", lambda: RIG["animations"]["Run"]["tracks"]["rig"]["position"].append(
                [12, [0, 1]]), "end as it starts"),
        ]
        for name, spoil, hint in cases:
            with self.subTest(name):
                saved_roles, saved_rig = json.dumps(self.roles), json.dumps(RIG)
                spoil()
                self.write("art/Role/_rigs/two.json", json.dumps(RIG))
                self.save()
                with self.assertRaises(rigs.RigError) as raised:
                    self.made()
                self.assertIn(hint, str(raised.exception))
                self.roles = json.loads(saved_roles)
                RIG.clear()
                RIG.update(json.loads(saved_rig))
                self.write("art/Role/_rigs/two.json", json.dumps(RIG))
                self.save()

    def test_the_check_finds_figures_out_of_date_and_parts_of_removed_roles(self):
        build_art.write_generated(self.art, self.resources)
        self.assertEqual(build_art.check_generated(self.art, self.resources), [])
        self.roles["Role_07"]["pose"]["arm"] = 45
        self.save()
        problems = build_art.check_generated(self.art, self.resources)
        self.assertTrue(any("Role_07.csb: differs" in p for p in problems), problems)
        # A role whose file goes leaves generated parts behind: named, then removed.
        self.roles = {}
        self.save()
        problems = build_art.check_generated(self.art, self.resources)
        self.assertTrue(any("arm.svg: made for a role" in p for p in problems), problems)
        build_art.write_generated(self.art, self.resources)
        self.assertEqual(rigs.stale_parts(self.art, {}), [])


if __name__ == "__main__":
    unittest.main()
