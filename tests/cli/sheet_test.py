#!/usr/bin/env python3
"""tirvane-cli --sheet with --extrude and --pot, read back by Pillow: each
frame cut out by its atlas is its own PNG picture, its ring repeats its edge
(the corners their corner pixel), rings keep the padding apart, frames alike
still share a rectangle, and with --pot both sides are powers of two.
Usage: sheet_test.py CLI MAKEBAM"""
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).parent.parent / "lib"))
from check import check, finish  # noqa: E402

cli, makebam = sys.argv[1:3]
work = Path(tempfile.mkdtemp(prefix="tirvane-sheet-"))

# Frames of odd sizes whose every edge pixel differs from its neighbours,
# the first and the last alike.
edges = ["abcde", "f...g", "hijkl"]
frames = [edges, ["mn", "op", "qr", "st"], ["u"], ["vwxyzA"] * 5, edges]
lines = [f"colour {letter} {(i * 37) % 256} {(i * 91 + 40) % 256} {(i * 53 + 7) % 256}"
         for i, letter in enumerate("abcdefghijklmnopqrstuvwxyzA")]
for rows in frames:
    lines += ["frame", *rows]
(work / "edges.txt").write_text("\n".join(lines) + "\n")
subprocess.run([makebam, work / "edges.txt", work / "edges.bam"], check=True)
subprocess.run([cli, "-q", "-f", "png", "-t", "-o", work / "frames", work / "edges.bam"], check=True)
own = [Image.open(work / "frames" / f"{n}.png").convert("RGBA") for n in range(1, len(frames) + 1)]


def rectangles(atlas):
    return [(f["frame"]["x"], f["frame"]["y"], f["frame"]["w"], f["frame"]["h"])
            for f in (atlas["frames"][str(n)] for n in range(1, len(frames) + 1))]


def ring_repeats_edge(sheet, rect, extrude):
    x0, y0, w, h = rect
    return all(sheet.getpixel((x, y)) == sheet.getpixel((min(max(x, x0), x0 + w - 1), min(max(y, y0), y0 + h - 1)))
               for y in range(y0 - extrude, y0 + h + extrude) for x in range(x0 - extrude, x0 + w + extrude))


def apart(a, b, extrude, padding):
    """The rings of the two rectangles, at least `padding` apart."""
    (ax, ay, aw, ah), (bx, by, bw, bh) = a, b
    gap = padding + 2 * extrude
    return ax >= bx + bw + gap or bx >= ax + aw + gap or ay >= by + bh + gap or by >= ay + ah + gap


for extrude, pot in [(0, False), (1, False), (3, True), (16, True)]:
    options = ["--extrude", str(extrude)] + (["--pot"] if pot else [])
    what = " ".join(options)
    out = work / f"sheet-{extrude}-{pot}"
    subprocess.run([cli, "-q", "--sheet", "-t", "--padding", "2", *options, "-o", out, work / "edges.bam"], check=True)
    sheet = Image.open(out / "edges.png").convert("RGBA")
    places = rectangles(json.loads((out / "edges.json").read_text()))
    check(f"{what}: each frame cut out is its own picture",
          [list(picture.getdata()) for picture in own],
          [list(sheet.crop((x, y, x + w, y + h)).getdata()) for x, y, w, h in places])
    check(f"{what}: each ring repeats its frame's edge", [True] * len(places),
          [ring_repeats_edge(sheet, place, extrude) for place in places])
    distinct = sorted(set(places))
    check(f"{what}: rings the padding apart, frames alike sharing one", (4, True, places[0]),
          (len(distinct), all(apart(a, b, extrude, 2) for i, a in enumerate(distinct) for b in distinct[i + 1:]),
           places[4]))
    if pot:
        power = lambda side: side & (side - 1) == 0  # noqa: E731
        check(f"{what}: both sides powers of two", (True, True), (power(sheet.width), power(sheet.height)))

shutil.rmtree(work)
finish()
