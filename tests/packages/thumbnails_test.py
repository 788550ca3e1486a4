#!/usr/bin/python3
"""The installed package's thumbnails as file managers make them: GNOME's own
thumbnail factory (which Nautilus uses, running the thumbnailer in its
bubblewrap sandbox) makes the normal and large thumbnails, and tumbler,
Xfce's thumbnail service, the large one over D-Bus. A frame that fits is
pixel-exact against the decoded frame, scaled by the whole factor; for a
file whose first frames are empty, the first frame with pixels is shown; a
larger frame is shrunk to the size, close to Pillow's box filter; a damaged
file gets the factory's failure and no thumbnail. The type's description,
in English and German.
With TIRVANE_SCREENSHOT naming a PNG file, the factory's large thumbnails
of the fixtures and of SAMPLE are drawn there as a file manager's folder
shows them (README's picture).
Usage: thumbnails_test.py MAKEBAM SAMPLE   (the .deb installed;
/usr/bin/python3 with the GObject bindings)"""
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).parent.parent / "lib"))
import bam  # noqa: E402
from check import check, finish  # noqa: E402

makebam, sample = sys.argv[1], Path(sys.argv[2])
work = Path(tempfile.mkdtemp(prefix="tirvane-thumbnails-"))
# The caches the thumbnails go to, this test's own.
os.environ["HOME"] = str(work / "home")
os.environ["XDG_CACHE_HOME"] = str(work / "cache")

import gi  # noqa: E402
gi.require_version("GnomeDesktop", "3.0")
from gi.repository import Gio, GLib, GnomeDesktop  # noqa: E402

TYPE = "image/x-bam"
random.seed(52)


def noise(width, height):
    """Palette indices 1 to 9, about a fifth of them runs (0)."""
    return [0 if random.random() < 0.2 else random.randint(1, 9) for _ in range(width * height)]


def make_small(path):
    """20 x 10, by tirvane-makebam: letters and runs ('.')."""
    letters = "abcdefghi"
    lines = [f"colour {c} {30 * i} {255 - 25 * i} {(90 * i) % 256}" for i, c in enumerate(letters)]
    lines.append("frame")
    indices = noise(20, 10)
    lines += ["".join("." if k == 0 else letters[k - 1] for k in indices[y * 20:(y + 1) * 20]) for y in range(10)]
    (work / "small.txt").write_text("\n".join(lines) + "\n")
    subprocess.run([makebam, work / "small.txt", path], check=True)


def frames(path):
    """Every frame as /usr/bin/tirvane-cli extracts it, runs see-through, in RGBA."""
    folder = work / ("frames-" + path.stem)
    subprocess.run(["/usr/bin/tirvane-cli", "-q", "-f", "png", "-t", "-o", folder, path], check=True)
    return {int(p.stem): Image.open(p).convert("RGBA") for p in folder.glob("*.png")}


def enlarged(frame, size):
    k = min(8, size // max(frame.size))
    return frame.resize((frame.width * k, frame.height * k), Image.NEAREST)


def box_shrunk(frame, size):
    longer = max(frame.size)
    share = lambda side: max(1, (side * size + longer // 2) // longer)
    return frame.resize((share(frame.width), share(frame.height)), Image.BOX)


def pixels(image):
    """Each pixel's RGBA; a see-through pixel's colour does not count."""
    return [p if p[3] else (0, 0, 0, 0) for p in image.convert("RGBA").getdata()]


def farthest(a, b):
    """The largest difference of any channel of any pixel."""
    return max(max(abs(x - y) for x, y in zip(p, q)) for p, q in zip(pixels(a), pixels(b)))


def uri_of(path):
    return Gio.File.new_for_path(str(path)).get_uri()


def by_factory(path, size):
    """The factory's thumbnail, saved where file managers look it up, or the factory's failure."""
    factory = GnomeDesktop.DesktopThumbnailFactory.new(size)
    uri, mtime = uri_of(path), int(path.stat().st_mtime)
    try:
        pixbuf = factory.generate_thumbnail(uri, TYPE, None)
    except GLib.Error as failure:
        factory.create_failed_thumbnail(uri, mtime, None)
        return failure
    factory.save_thumbnail(pixbuf, uri, mtime, None)
    return Image.open(factory.lookup(uri, mtime))


def by_tumbler(path):
    """The large thumbnail, asked of tumbler on a session bus of its own."""
    uri = uri_of(path)
    script = """
gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
    --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
    --method org.freedesktop.thumbnails.Thumbnailer1.Queue "['$1']" "['$2']" large default 0 >/dev/null
for _ in $(seq 300); do [ -s "$3" ] && exit 0; sleep 0.1; done
exit 1
"""
    made = work / "cache/thumbnails/large" / (hashlib.md5(uri.encode()).hexdigest() + ".png")
    subprocess.run(["dbus-run-session", "--", "bash", "-c", script, "tumbler", uri, TYPE, str(made)],
                   stderr=subprocess.DEVNULL, timeout=120)
    return Image.open(made) if made.exists() else None


def description(language):
    """The type's description as a program in that language reads it."""
    return subprocess.run(["/usr/bin/python3", "-c", "from gi.repository import Gio; import sys; "
                           "print(Gio.content_type_get_description(sys.argv[1]))", TYPE],
                          env={**os.environ, "LANGUAGE": language}, capture_output=True, text=True).stdout.strip()


check("the type's description, in English and in German", ("BAM animation", "BAM-Animation"),
      (description("en"), description("de")))

small, empty_first, large, damaged = (work / f"{name}.bam" for name in ("small", "empty-first", "large", "damaged"))
make_small(small)
empty_first.write_bytes(bam.bam([(0, 0, 0), (7, 0, 0), (9, 5, 1)], [b"\x00\x00", bam.runs(noise(9, 5))]))
large.write_bytes(bam.bam([(400, 300, 0)], [bam.runs(noise(400, 300))]))
damaged.write_bytes(large.read_bytes()[:30000])

sizes = {"normal": (GnomeDesktop.DesktopThumbnailSize.NORMAL, 128),
         "large": (GnomeDesktop.DesktopThumbnailSize.LARGE, 256)}
for name, (flavour, size) in sizes.items():
    for path, frame in ((small, 1), (empty_first, 3)):
        made = by_factory(path, flavour)
        expected = enlarged(frames(path)[frame], size)
        check(f"{name}: {path.name}, frame {frame} enlarged by a whole factor",
              (expected.size, True), (made.size, pixels(made) == pixels(expected)))
    made, expected = by_factory(large, flavour), box_shrunk(frames(large)[1], size)
    check(f"{name}: a larger frame shrunk to {size}, close to a box filter",
          (expected.size, True), (made.size, farthest(made, expected) <= 1))
    failure = by_factory(damaged, flavour)
    check(f"{name}: a damaged file, the factory's failure and no thumbnail", (True, None),
          (isinstance(failure, GLib.Error),
           GnomeDesktop.DesktopThumbnailFactory.new(flavour).lookup(uri_of(damaged), int(damaged.stat().st_mtime))))


def draw_folder(files, path):
    """Each file's large thumbnail in a cell of a light folder view, its name below."""
    cell, gap = 256, 24
    folder = Image.new("RGB", (len(files) * (cell + gap) + gap, cell + 2 * gap + 20), (246, 245, 244))
    pen = ImageDraw.Draw(folder)
    for i, file in enumerate(files):
        thumbnail = by_factory(file, GnomeDesktop.DesktopThumbnailSize.LARGE).convert("RGBA")
        left = gap + i * (cell + gap)
        at = (left + (cell - thumbnail.width) // 2, gap + (cell - thumbnail.height) // 2)
        folder.paste(thumbnail, at, thumbnail)
        pen.text((left + cell // 2, gap + cell + 8), file.name, fill=(40, 40, 40), anchor="mt")
    folder.save(path)


if os.environ.get("TIRVANE_SCREENSHOT"):
    shutil.copy(sample, work / sample.name)
    draw_folder([work / sample.name, small, empty_first, large], os.environ["TIRVANE_SCREENSHOT"])

shutil.rmtree(work / "cache/thumbnails/large")
made = by_tumbler(large)
check("tumbler: the large thumbnail, as the factory makes it", (256, 192, True),
      made and (*made.size, farthest(made, box_shrunk(frames(large)[1], 256)) <= 1))

shutil.rmtree(work)
finish()
