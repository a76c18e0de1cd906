#!/usr/bin/env python3
"""Renders the SVG sources under art/ into the pictures and sprite sheets under Resources/.

    art/<dir>/<Name>.svg                    -> Resources/<dir>/<Name>.png
    art/<dir>/<Sheet>.sheet/<frame>.svg     -> frame "<frame>.png" of Resources/<dir>/<Sheet>.plist
                                               (texture Resources/<dir>/<Sheet>.png)

See docs/art.md. Needs only Python 3 and rsvg-convert (Debian's librsvg2-bin).

    build_art.py            render what changed and write it into Resources/
    build_art.py --check    render into a temporary folder and report every output that differs
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngio  # noqa: E402
import packer  # noqa: E402
import rigs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHEET_SUFFIX = ".sheet"
SHEET_OPTIONS = {"texture", "trim", "maxWidth", "comment"}
# Bumped whenever the way frames are cut or packed changes, so cached frames are not reused.
CACHE_VERSION = b"cryptrail-art 1"


class ArtError(Exception):
    pass


def hidden(name):
    return name.startswith("_") or name.startswith(".")


class Picture:
    def __init__(self, source, output):
        self.source = source
        self.output = output


class Sheet:
    def __init__(self, folder, plist, options):
        self.folder = folder
        self.plist = plist
        self.texture = options.get("texture", os.path.basename(plist)[:-len(".plist")] + ".png")
        self.trim = options.get("trim", True)
        self.max_width = options.get("maxWidth", 2048)
        self.frames = []  # (frame name, source path)


def find_sources(art):
    """Walks art/ in a fixed order and returns the plain pictures and the sheets."""
    pictures, sheets = [], []

    def walk(folder, relative):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if hidden(name):
                continue
            if os.path.isdir(path) and name.endswith(SHEET_SUFFIX):
                sheets.append(read_sheet(path, os.path.join(relative, name[:-len(SHEET_SUFFIX)])))
            elif os.path.isdir(path):
                walk(path, os.path.join(relative, name))
            elif name.endswith(".svg"):
                pictures.append(Picture(path, os.path.join(relative, name[:-4] + ".png")))

    walk(art, "")
    return pictures, sheets


def read_sheet(folder, relative):
    options = {}
    options_file = os.path.join(folder, "sheet.json")
    if os.path.exists(options_file):
        with open(options_file, encoding="utf-8") as stream:
            try:
                options = json.load(stream)
            except json.JSONDecodeError as error:
                raise ArtError("%s: %s" % (options_file, error))
        unknown = set(options) - SHEET_OPTIONS
        if not isinstance(options, dict) or unknown:
            raise ArtError("%s: unknown options %s (known: %s)"
                           % (options_file, sorted(unknown), sorted(SHEET_OPTIONS)))
    checks = [("texture", lambda v: isinstance(v, str) and v and "/" not in v, "a file name"),
              ("trim", lambda v: isinstance(v, bool), "true or false"),
              ("maxWidth", lambda v: isinstance(v, int) and not isinstance(v, bool) and v >= 16,
               "a whole number of pixels, 16 or more")]
    for key, valid, what in checks:
        if key in options and not valid(options[key]):
            raise ArtError("%s: %s must be %s" % (options_file, key, what))
    sheet = Sheet(folder, relative + ".plist", options)
    for base, folders, files in os.walk(folder):
        folders[:] = sorted(f for f in folders if not hidden(f))
        for name in sorted(files):
            if name.endswith(".svg") and not hidden(name):
                path = os.path.join(base, name)
                frame = os.path.relpath(path, folder).replace(os.sep, "/")[:-4] + ".png"
                sheet.frames.append((frame, path))
    sheet.frames.sort()
    if not sheet.frames:
        raise ArtError("%s: a sheet folder without SVG files" % folder)
    return sheet


_LENGTH = re.compile(r"^\s*([0-9]+(?:\.[0-9]+)?)\s*(px)?\s*$")


def svg_size(path, data):
    """The pixel size the SVG asks for: its root's width and height."""
    try:
        root = ElementTree.fromstring(data)
    except ElementTree.ParseError as error:
        raise ArtError("%s: not valid XML: %s" % (path, error))
    if not root.tag.endswith("svg"):
        raise ArtError("%s: the root element is not <svg>" % path)
    size = []
    for key in ("width", "height"):
        match = _LENGTH.match(root.get(key, ""))
        if not match or float(match.group(1)) < 1:
            raise ArtError("%s: the root needs %s in pixels (found %r)"
                           % (path, key, root.get(key)))
        size.append(float(match.group(1)))
    if any(int(v) != v for v in size):
        raise ArtError("%s: width and height must be whole pixels (found %s)" % (path, size))
    return int(size[0]), int(size[1])


class Renderer:
    """Runs rsvg-convert, remembering results in a cache folder keyed by the SVG's bytes."""

    def __init__(self, cache):
        self.cache = cache
        try:
            version = subprocess.run(["rsvg-convert", "--version"], check=True,
                                     capture_output=True).stdout
        except (OSError, subprocess.CalledProcessError):
            raise ArtError("rsvg-convert is missing: run tools/setup.sh (package librsvg2-bin)")
        self.version = version.strip()
        if cache:
            os.makedirs(cache, exist_ok=True)

    def key(self, data, kind):
        return hashlib.sha256(CACHE_VERSION + self.version + kind + b"\0" + data).hexdigest()

    def cached(self, key):
        if not self.cache:
            return None
        path = os.path.join(self.cache, key)
        if os.path.exists(path):
            with open(path, "rb") as stream:
                return stream.read()
        return None

    def remember(self, key, data):
        if self.cache:
            # Identical sources render at once in several threads: one scratch file each.
            temporary = os.path.join(self.cache, "%s.%d.%d.tmp" % (key, os.getpid(),
                                                                  threading.get_ident()))
            with open(temporary, "wb") as stream:
                stream.write(data)
            os.replace(temporary, os.path.join(self.cache, key))

    def render(self, path):
        """PNG bytes of the SVG at its own size."""
        with open(path, "rb") as stream:
            data = stream.read()
        width, height = svg_size(path, data)
        key = self.key(data, b"png")
        png = self.cached(key)
        if png is None:
            result = subprocess.run(["rsvg-convert", "--format", "png", path],
                                    capture_output=True)
            if result.returncode != 0:
                raise ArtError("%s: rsvg-convert failed: %s"
                               % (path, result.stderr.decode(errors="replace").strip()))
            png = result.stdout
            self.remember(key, png)
        if pngio.size_of(png) != (width, height):
            raise ArtError("%s: rendered at %s instead of %dx%d"
                           % (path, pngio.size_of(png), width, height))
        return png


def cut_frame(arguments):
    """Decodes one rendered frame and trims it; runs in a worker process."""
    png, trim = arguments
    image = pngio.read(png)
    return packer.trim(image) if trim else packer.untrimmed(image)


def frame_bytes(frame):
    header = json.dumps([frame.width, frame.height, frame.ox, frame.oy, frame.sw, frame.sh])
    return header.encode() + b"\n" + b"".join(frame.rows)


def frame_from_bytes(data):
    header, _, pixels = data.partition(b"\n")
    width, height, ox, oy, sw, sh = json.loads(header)
    stride = width * 4
    rows = [pixels[i * stride:(i + 1) * stride] for i in range(height)]
    return packer.Frame(width, height, rows, ox, oy, sw, sh)


def build(art, jobs, cache):
    """Renders everything; returns {output path relative to Resources: bytes}."""
    pictures, sheets = find_sources(art)
    renderer = Renderer(cache)
    sources = [p.source for p in pictures] + [path for s in sheets for _, path in s.frames]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        rendered = dict(zip(sources, pool.map(renderer.render, sources)))

    outputs = {}
    made_by = {}

    def claim(output, source):
        if output in made_by:
            raise ArtError("%s and %s both make Resources/%s" % (made_by[output], source, output))
        made_by[output] = source

    for picture in pictures:
        claim(picture.output, picture.source)
        outputs[picture.output] = rendered[picture.source]
    for sheet in sheets:
        claim(sheet.plist, sheet.folder)
        claim(os.path.join(os.path.dirname(sheet.plist), sheet.texture), sheet.folder)

    # Cutting frames is pure Python work: cache it, and spread what is left over processes.
    cut = {}
    todo = []
    for sheet in sheets:
        for _, path in sheet.frames:
            key = renderer.key(rendered[path], b"trim" if sheet.trim else b"whole")
            data = renderer.cached(key)
            if data is not None:
                cut[(path, sheet.trim)] = frame_from_bytes(data)
            else:
                todo.append((path, sheet.trim, key))
    if todo:
        arguments = [(rendered[path], trim) for path, trim, _ in todo]
        if len(todo) > 4 and jobs > 1:
            with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
                results = list(pool.map(cut_frame, arguments, chunksize=4))
        else:
            results = [cut_frame(a) for a in arguments]
        for (path, trim, key), frame in zip(todo, results):
            cut[(path, trim)] = frame
            renderer.remember(key, frame_bytes(frame))

    for sheet in sheets:
        frames = [(name, cut[(path, sheet.trim)]) for name, path in sheet.frames]
        try:
            atlas, places = packer.pack(frames, sheet.max_width)
        except packer.PackError as error:
            raise ArtError("%s: %s" % (sheet.folder, error))
        texture = os.path.join(os.path.dirname(sheet.plist), sheet.texture)
        outputs[texture] = pngio.write(atlas)
        outputs[sheet.plist] = packer.sheet_json(sheet.texture, places).encode()
    return outputs


def write_outputs(outputs, resources):
    changed = []
    for relative, data in sorted(outputs.items()):
        path = os.path.join(resources, relative)
        if os.path.exists(path):
            with open(path, "rb") as stream:
                if stream.read() == data:
                    continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(data)
        changed.append(relative)
    return changed


def compare_outputs(outputs, resources):
    """Names every committed output that is missing or differs from what the sources give."""
    problems = []
    for relative, data in sorted(outputs.items()):
        path = os.path.join(resources, relative)
        if not os.path.exists(path):
            problems.append("%s: missing (not rendered and committed)" % relative)
            continue
        with open(path, "rb") as stream:
            if stream.read() != data:
                problems.append("%s: differs from what its sources render to" % relative)
    return problems


def generated_files(art, resources, files):
    """Where each file made from the rigs goes: {absolute path: bytes}."""
    roots = {"art": art, "resources": resources}
    return {os.path.join(roots[side], relative): text.encode()
            for (side, relative), text in files.items()}


def write_generated(art, resources):
    files = rigs.generate(art, resources)
    for path, data in sorted(generated_files(art, resources, files).items()):
        if os.path.exists(path):
            with open(path, "rb") as stream:
                if stream.read() == data:
                    continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(data)
        print("made " + path)
    for path in rigs.stale_parts(art, files):
        os.remove(path)
        print("removed " + path)


def check_generated(art, resources):
    files = rigs.generate(art, resources)
    problems = []
    for path, data in sorted(generated_files(art, resources, files).items()):
        relative = os.path.relpath(path, ROOT)
        if not os.path.exists(path):
            problems.append("%s: missing (made from the role rigs)" % relative)
            continue
        with open(path, "rb") as stream:
            if stream.read() != data:
                problems.append("%s: differs from what the role rigs make" % relative)
    for path in rigs.stale_parts(art, files):
        problems.append("%s: made for a role that art/Role/roles no longer has"
                        % os.path.relpath(path, ROOT))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--art", default=os.path.join(ROOT, "art"), help="source folder")
    parser.add_argument("--resources", default=os.path.join(ROOT, "Resources"),
                        help="output folder (the committed outputs)")
    parser.add_argument("--check", action="store_true",
                        help="render into a temporary folder and compare with the outputs")
    parser.add_argument("--cache", default=os.path.join(ROOT, "build", "art-cache"),
                        help="folder for rendered frames (empty: no cache)")
    parser.add_argument("-j", "--jobs", type=int, default=6, help="parallel renderers")
    options = parser.parse_args(argv)
    try:
        if options.check:
            scratch = tempfile.mkdtemp(prefix="cryptrail-art-")
            try:
                problems = check_generated(options.art, options.resources)
                outputs = build(options.art, max(1, options.jobs), options.cache or None)
                write_outputs(outputs, scratch)
                problems += compare_outputs(outputs, options.resources)
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
            for problem in problems:
                print("art: " + problem)
            if problems:
                print("art: run python3 tools/art/build_art.py and commit the outputs")
                return 1
            print("art: %d outputs match their sources" % len(outputs))
            return 0
        write_generated(options.art, options.resources)
        outputs = build(options.art, max(1, options.jobs), options.cache or None)
        for relative in write_outputs(outputs, options.resources):
            print("wrote " + os.path.join(options.resources, relative))
        return 0
    except (ArtError, pngio.PngError, rigs.RigError) as error:
        print("art: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
