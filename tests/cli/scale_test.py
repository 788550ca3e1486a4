#!/usr/bin/env python3
"""tirvane-cli --scale, read back by Pillow: every scaled product is the
unscaled one with each pixel a block of N x N (Pillow's NEAREST resize):
bitmaps, PNG frames, frames on the canvas, GIF and animated PNG frame by
frame, and each frame cut out of a sheet by its atlas, whose numbers are
all N times the unscaled ones. A sheet's padding and extruded edges stay
in its own pixels. The frames differ in size by odd and even amounts, one
has no pixels and two are alike. Past the limits, the refusal names the
scaled size.
Usage: scale_test.py CLI MAKEBAM"""
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageSequence

sys.path.insert(0, str(Path(__file__).parent.parent / "lib"))
import bam  # noqa: E402
from check import check, finish  # noqa: E402

cli, makebam = sys.argv[1:3]
work = Path(tempfile.mkdtemp(prefix="tirvane-scale-"))
N = 3

FRAMES = bam.STEPS
bam.steps(makebam, work)


def make(name, *options, file=work / "steps.bam"):
    """The product's folder, and tirvane-cli's status and standard error."""
    result = subprocess.run([cli, "-q", *options, "-o", work / name, file], capture_output=True, text=True)
    return work / name, result.returncode, result.stderr.strip()


def pictures(path):
    """Every picture of the file, frame by frame as Pillow composes them; a
    bitmap of no pixels, which Pillow does not open, as None."""
    if path.suffix == ".bmp" and path.stat().st_size == 54:
        return [None]
    with Image.open(path) as image:
        return [frame.convert("RGBA").copy() for frame in ImageSequence.Iterator(image)]


def scaled(picture):
    if picture is None:
        return None
    return picture.resize((picture.width * N, picture.height * N), Image.NEAREST)


def same(a, b):
    if a is None or b is None:
        return a is b
    return a.size == b.size and list(a.getdata()) == list(b.getdata())


# Frames and animations: the scaled product is the unscaled one, scaled.
PRODUCTS = {
    "bitmaps": (["-f", "bmp"], [f"{n}.bmp" for n in range(1, len(FRAMES) + 1)]),
    "pictures": (["-f", "png", "-t"], [f"{n}.png" for n in range(1, len(FRAMES) + 1)]),
    "canvas bitmaps": (["-f", "bmp", "--canvas"], [f"{n}.bmp" for n in range(1, len(FRAMES) + 1)]),
    "canvas pictures": (["-f", "png", "--canvas", "-t"], [f"{n}.png" for n in range(1, len(FRAMES) + 1)]),
    "GIF": (["-f", "gif", "-t"], ["steps.gif"]),
    "opaque GIF": (["-f", "gif"], ["steps.gif"]),
    "animated PNG": (["-f", "apng", "-t"], ["steps.png"]),
}
for what, (options, names) in PRODUCTS.items():
    plain, _, _ = make(f"{what}-1", *options)
    big, status, err = make(f"{what}-{N}", *options, "--scale", str(N))
    each = [(pictures(plain / name), pictures(big / name)) for name in names]
    check(f"{what}: each picture scaled {N} times, nearest neighbour", (0, [True] * sum(len(a) for a, _ in each)),
          (status, [same(scaled(a), b) for ones, bigs in each for a, b in zip(ones, bigs, strict=True)]))


def atlas_frames(folder):
    frames = json.loads((folder / "steps.json").read_text())["frames"]
    return [frames[str(n)] for n in range(1, len(FRAMES) + 1)]


def sizes(frame):
    """Its numbers but its place on the sheet, which the padding moves."""
    return [frame["frame"]["w"], frame["frame"]["h"], frame["spriteSourceSize"], frame["sourceSize"]]


def times(numbers, factor):
    if isinstance(numbers, list):
        return [times(item, factor) for item in numbers]
    if isinstance(numbers, dict):
        return {key: times(value, factor) for key, value in numbers.items()}
    return numbers if isinstance(numbers, bool) else numbers * factor


# Sheets: each frame cut out is the unscaled one scaled, every atlas number
# N times; padding and extrude stay as given, in the sheet's own pixels.
for layout, padding, extrude in [("packed", 2, 1), ("grid", 2, 1), ("strip", 0, 0)]:
    options = ["--sheet", "--layout", layout, "--padding", str(padding), "--extrude", str(extrude)]
    plain, _, _ = make(f"{layout}-1", *options)
    big, status, _ = make(f"{layout}-{N}", *options, "--scale", str(N))
    ones, bigs = atlas_frames(plain), atlas_frames(big)
    check(f"{layout} sheet: every size and place on the canvas {N} times the unscaled",
          times([sizes(f) for f in ones], N), [sizes(f) for f in bigs])
    sheet1, sheet3 = Image.open(plain / "steps.png").convert("RGBA"), Image.open(big / "steps.png").convert("RGBA")
    cut = lambda sheet, f: sheet.crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]))  # noqa: E731
    check(f"{layout} sheet: each frame cut out, scaled", (0, [True] * len(FRAMES)),
          (status, [same(scaled(cut(sheet1, a["frame"])), cut(sheet3, b["frame"])) for a, b in zip(ones, bigs)]))
    if layout == "grid":
        # Columns of cells, each ringed by the extruded edge, the padding between rings.
        columns = (sheet1.width + padding) // (ones[0]["sourceSize"]["w"] + 2 * extrude + padding)
        cell = bigs[0]["sourceSize"]["w"]
        check("grid sheet: padding and extrude in the sheet's own pixels",
              columns * (cell + 2 * extrude) + (columns - 1) * padding, sheet3.width)
    if layout == "strip":
        check("strip sheet of no padding: the whole sheet and its atlas scaled", (True, times(ones, N)),
              (same(scaled(sheet1), sheet3), bigs))

# The limits are of the scaled picture, and the refusal names its size.
(work / "wide.bam").write_bytes(bam.alternating(2, 9000, 1))
(work / "large.bam").write_bytes(bam.alternating(1, 4000, 3000))
(work / "lines.bam").write_bytes(bam.lines(5000))
REFUSALS = [
    (["-f", "gif", "--scale", "8"], "wide.bam",
     "the animation's canvas scaled 8 times would be 72000 x 8 pixels, and a GIF's sides end at 65535"),
    (["-f", "bmp", "--scale", "8"], "large.bam",
     "a frame scaled 8 times would be 32000 x 24000 pixels: more than 2 GB at 3 bytes a pixel"),
    (["-f", "png", "--canvas", "--scale", "8"], "lines.bam",
     "the animation's canvas scaled 8 times would be 40000 x 40000 pixels: more than 2 GB at 3 bytes a pixel"),
]
for options, name, said in REFUSALS:
    folder, status, err = make(f"refused-{name}", *options, file=work / name)
    check(f"{' '.join(options)} of {name}: refused, naming the scaled size", (1, True),
          (status, said in err))
wide, status, _ = make("wide-apng", "-f", "apng", "--scale", "8", file=work / "wide.bam")
check("the same canvas as an animated PNG, whose sides reach further", (0, (72000, 8)),
      (status, Image.open(wide / "wide.png").size))

shutil.rmtree(work)
finish()
