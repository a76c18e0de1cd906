"""Tests of the art pipeline: PNG reading and writing, trimming, packing and the whole build."""

import os
import random
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_art  # noqa: E402
import packer  # noqa: E402
import pngio  # noqa: E402

HAVE_RSVG = shutil.which("rsvg-convert") is not None


def filtered_png(width, height, channels, colour, lines, filters):
    """A PNG whose rows use the given filter types (what other encoders write)."""
    bpp = channels
    raw = b""
    previous = bytes(width * bpp)
    for line, kind in zip(lines, filters):
        out = bytearray()
        for i, value in enumerate(line):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 0:
                predictor = 0
            elif kind == 1:
                predictor = a
            elif kind == 2:
                predictor = b
            elif kind == 3:
                predictor = (a + b) >> 1
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            out.append((value - predictor) & 0xFF)
        raw += bytes([kind]) + bytes(out)
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def random_rgba(rng, width, height):
    return pngio.Image(width, height,
                       [bytes(rng.randrange(256) for _ in range(width * 4)) for _ in range(height)])


class PngTest(unittest.TestCase):
    def test_reads_every_filter_and_colour_type(self):
        rng = random.Random(3)
        width, height = 7, 10
        filters = [0, 1, 2, 3, 4, 4, 3, 2, 1, 0]
        cases = [  # colour type, channels, how one source pixel becomes RGBA
            (6, 4, lambda p: p),
            (2, 3, lambda p: p + b"\xff"),
            (0, 1, lambda p: p * 3 + b"\xff"),
            (4, 2, lambda p: p[:1] * 3 + p[1:]),
        ]
        for colour, channels, to_rgba in cases:
            with self.subTest(colour=colour):
                # Few distinct values, so that the predictors' ties come up too.
                lines = [bytes(rng.choice(b"\x00\x01\x02\x03\x04\x80\xfe\xff")
                               for _ in range(width * channels)) for _ in range(height)]
                image = pngio.read(filtered_png(width, height, channels, colour, lines, filters))
                expected = [b"".join(to_rgba(line[i:i + channels])
                                     for i in range(0, len(line), channels)) for line in lines]
                self.assertEqual((image.width, image.height), (width, height))
                self.assertEqual(image.rows, expected)

    def test_written_pictures_read_back_and_always_give_the_same_bytes(self):
        image = random_rgba(random.Random(5), 13, 9)
        data = pngio.write(image)
        self.assertEqual(pngio.read(data).rows, image.rows)
        self.assertEqual(pngio.write(pngio.read(data)), data)
        self.assertEqual(pngio.size_of(data), (13, 9))

    def test_refuses_what_it_cannot_read(self):
        good = pngio.write(pngio.Image.blank(2, 2))
        sixteen_bit = good[:24] + b"\x10" + good[25:]
        for name, data in [("not a PNG", b"GIF89a"), ("truncated", good[:30]),
                           ("16-bit", sixteen_bit)]:
            with self.subTest(name):
                with self.assertRaises(pngio.PngError):
                    pngio.read(data)


def picture_with_box(width, height, box, colour=b"\x10\x20\x30\xff"):
    x0, y0, x1, y1 = box
    rows = []
    for y in range(height):
        row = bytearray(width * 4)
        if y0 <= y < y1:
            row[x0 * 4:x1 * 4] = colour * (x1 - x0)
        rows.append(bytes(row))
    return pngio.Image(width, height, rows)


class TrimTest(unittest.TestCase):
    def test_cuts_transparent_borders_and_remembers_where_the_rest_was(self):
        cases = [  # picture size, opaque box (x0, y0, x1, y1) -> w, h, ox, oy
            ((20, 10), (3, 2, 9, 7), (6, 5, 3, 2)),
            ((20, 10), (0, 0, 20, 10), (20, 10, 0, 0)),
            ((20, 10), (19, 9, 20, 10), (1, 1, 19, 9)),
            ((5, 5), (0, 4, 5, 5), (5, 1, 0, 4)),
        ]
        for size, box, expected in cases:
            with self.subTest(box=box):
                frame = packer.trim(picture_with_box(size[0], size[1], box))
                self.assertEqual((frame.width, frame.height, frame.ox, frame.oy), expected)
                self.assertEqual((frame.sw, frame.sh), size)
                self.assertEqual(len(frame.rows), frame.height)
                self.assertTrue(all(len(r) == frame.width * 4 for r in frame.rows))

    def test_a_faint_pixel_counts_and_an_empty_picture_keeps_one_pixel(self):
        faint = packer.trim(picture_with_box(8, 8, (6, 1, 7, 2), b"\x00\x00\x00\x01"))
        self.assertEqual((faint.width, faint.height, faint.ox, faint.oy), (1, 1, 6, 1))
        empty = packer.trim(pngio.Image.blank(8, 6))
        self.assertEqual((empty.width, empty.height, empty.sw, empty.sh), (1, 1, 8, 6))
        self.assertEqual(empty.rows, [bytes(4)])


class PackTest(unittest.TestCase):
    def frames(self, count, seed):
        rng = random.Random(seed)
        return [("frame-%03d.png" % i,
                 packer.untrimmed(random_rgba(rng, rng.randint(1, 60), rng.randint(1, 60))))
                for i in range(count)]

    def test_frames_keep_their_pixels_apart_with_edges_copied_around_them(self):
        frames = self.frames(60, 1)
        atlas, placed = packer.pack(frames, 1024)
        self.assertEqual([name for name, _, _, _ in placed], sorted(n for n, _ in frames))
        for value in (atlas.width, atlas.height):
            self.assertEqual(value & (value - 1), 0, "texture sides are powers of two")
        boxes = []
        pixel = lambda x, y: atlas.rows[y][x * 4:x * 4 + 4]
        for name, frame, x, y in placed:
            for r in range(frame.height):
                self.assertEqual(atlas.rows[y + r][x * 4:(x + frame.width) * 4], frame.rows[r])
            # The ring around the frame repeats its edge pixels (corners included).
            self.assertEqual(pixel(x - 1, y - 1), frame.rows[0][:4])
            self.assertEqual(pixel(x + frame.width, y + frame.height - 1), frame.rows[-1][-4:])
            self.assertEqual(pixel(x + frame.width - 1, y + frame.height), frame.rows[-1][-4:])
            self.assertEqual(pixel(x - 1, y + frame.height // 2), frame.rows[frame.height // 2][:4])
            boxes.append((x - 1, y - 1, x + frame.width + 1, y + frame.height + 1))
        for i, a in enumerate(boxes):
            self.assertTrue(a[0] >= 0 and a[1] >= 0 and a[2] <= atlas.width and a[3] <= atlas.height)
            for b in boxes[i + 1:]:
                # At least one transparent pixel between two padded frames.
                apart = a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1]
                self.assertTrue(apart, "padded frames %s and %s touch" % (a, b))

    def test_the_order_frames_come_in_does_not_change_the_texture(self):
        frames = self.frames(40, 2)
        shuffled = list(frames)
        random.Random(9).shuffle(shuffled)
        first, places = packer.pack(frames, 512)
        second, _ = packer.pack(shuffled, 512)
        self.assertEqual(pngio.write(first), pngio.write(second))
        self.assertEqual(packer.sheet_json("t.png", places),
                         packer.sheet_json("t.png", packer.pack(shuffled, 512)[1]))

    def test_a_frame_wider_than_the_texture_may_be_is_refused(self):
        with self.assertRaises(packer.PackError):
            packer.pack([("wide.png", packer.untrimmed(pngio.Image.blank(300, 2)))], 256)

    def test_the_sheet_names_the_trim_only_of_trimmed_frames(self):
        whole = packer.untrimmed(pngio.Image.blank(4, 4))
        cut = packer.trim(picture_with_box(10, 8, (2, 3, 5, 4)))
        text = packer.sheet_json("S.png", [("a.png", whole, 1, 1), ("b.png", cut, 7, 1)])
        self.assertIn('"a.png": {"x": 1, "y": 1, "w": 4, "h": 4}', text)
        self.assertIn('"b.png": {"x": 7, "y": 1, "w": 3, "h": 1, "sw": 10, "sh": 8, "ox": 2, '
                      '"oy": 3}', text)


SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
       '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/></svg>\n')


@unittest.skipUnless(HAVE_RSVG, "rsvg-convert is not installed (tools/setup.sh)")
class BuildTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="art-test-")
        self.art = os.path.join(self.root, "art")
        self.resources = os.path.join(self.root, "Resources")

    def tearDown(self):
        shutil.rmtree(self.root)

    def source(self, relative, text):
        path = os.path.join(self.art, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as stream:
            stream.write(text)

    def test_pictures_and_sheets_land_where_the_folders_say(self):
        self.source("Dafault/Logo.svg", SVG % (8, 6, 0, 0, 4, 6, "#ff0000"))
        self.source("UI/UI_A.sheet/Resource/UI/a-00.svg", SVG % (10, 10, 2, 3, 4, 5, "#00ff00"))
        self.source("UI/UI_A.sheet/b.svg", SVG % (6, 6, 0, 0, 6, 6, "#0000ff"))
        self.source("UI/UI_A.sheet/_draft.svg", SVG % (6, 6, 0, 0, 6, 6, "#0000ff"))
        self.source("Theme_X/Scene.sheet/sheet.json", '{"texture": "Scene.pvr.ccz"}')
        self.source("Theme_X/Scene.sheet/Segment/floor.svg", SVG % (16, 4, 0, 0, 16, 4, "#808080"))
        outputs = build_art.build(self.art, 2, os.path.join(self.root, "cache"))
        self.assertEqual(sorted(outputs), ["Dafault/Logo.png", "Theme_X/Scene.plist",
                                           "Theme_X/Scene.pvr.ccz", "UI/UI_A.plist", "UI/UI_A.png"])
        logo = pngio.read(outputs["Dafault/Logo.png"])
        self.assertEqual((logo.width, logo.height), (8, 6))
        self.assertEqual(logo.rows[0][:4], b"\xff\x00\x00\xff")
        self.assertEqual(logo.rows[0][-4:][3], 0, "the right half stays transparent")

        import json
        sheet = json.loads(outputs["UI/UI_A.plist"])
        self.assertEqual(sheet["texture"], "UI_A.png")
        self.assertEqual(sorted(sheet["frames"]), ["Resource/UI/a-00.png", "b.png"])
        a = sheet["frames"]["Resource/UI/a-00.png"]
        self.assertEqual((a["w"], a["h"], a["sw"], a["sh"], a["ox"], a["oy"]), (4, 5, 10, 10, 2, 3))
        texture = pngio.read(outputs["UI/UI_A.png"])
        self.assertEqual(texture.rows[a["y"]][a["x"] * 4:a["x"] * 4 + 4], b"\x00\xff\x00\xff")
        self.assertEqual(json.loads(outputs["Theme_X/Scene.plist"])["texture"], "Scene.pvr.ccz")

    def test_the_check_names_outputs_that_differ_or_are_missing(self):
        self.source("UI/Bg.svg", SVG % (4, 4, 0, 0, 4, 4, "#123456"))
        self.source("UI/UI_B.sheet/x.svg", SVG % (4, 4, 1, 1, 2, 2, "#654321"))
        arguments = ["--art", self.art, "--resources", self.resources, "--cache", "", "-j", "2"]
        self.assertEqual(build_art.main(arguments), 0)
        self.assertEqual(build_art.main(arguments + ["--check"]), 0)
        # A cached render must not hide a change of the source.
        cached = arguments[:5] + [os.path.join(self.root, "cache")] + arguments[6:]
        self.assertEqual(build_art.main(cached + ["--check"]), 0)
        self.source("UI/UI_B.sheet/x.svg", SVG % (4, 4, 0, 1, 3, 2, "#654321"))
        self.assertEqual(build_art.main(cached + ["--check"]), 1)
        self.assertEqual(build_art.main(cached), 0)
        os.remove(os.path.join(self.resources, "UI", "Bg.png"))
        self.assertEqual(build_art.main(cached + ["--check"]), 1)

    def test_two_sources_that_would_make_the_same_file_are_refused(self):
        self.source("UI/UI_C.svg", SVG % (2, 2, 0, 0, 2, 2, "#000000"))
        self.source("UI/UI_C.sheet/a.svg", SVG % (2, 2, 0, 0, 2, 2, "#000000"))
        with self.assertRaises(build_art.ArtError) as raised:
            build_art.build(self.art, 1, None)
        self.assertIn("UI/UI_C.png", str(raised.exception))

    def test_sources_that_cannot_be_built_say_which_file_and_why(self):
        cases = [
            ("UI/NoSize.svg", '<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>', "width"),
            ("UI/Percent.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="50%" height="4"/>',
             "width"),
            ("UI/Broken.svg", "<svg", "not valid XML"),
            ("UI/Half.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="4.5" height="4"/>',
             "whole pixels"),
            ("UI/S.sheet/sheet.json", '{"textures": "x.png"}', "unknown options"),
            ("UI/S.sheet/sheet.json", '{"maxWidth": "wide"}', "maxWidth must be"),
            ("UI/S.sheet/sheet.json", '{"texture": "../x.png"}', "texture must be"),
        ]
        for relative, text, hint in cases:
            with self.subTest(relative):
                shutil.rmtree(self.art, ignore_errors=True)
                self.source(relative, text)
                if relative.endswith("sheet.json"):
                    self.source("UI/S.sheet/a.svg", SVG % (2, 2, 0, 0, 2, 2, "#000000"))
                with self.assertRaises(build_art.ArtError) as raised:
                    build_art.build(self.art, 1, None)
                self.assertIn(hint, str(raised.exception))
                self.assertIn(os.path.basename(relative), str(raised.exception))


if __name__ == "__main__":
    unittest.main()
