#!/usr/bin/env python3
"""Sheets played by a real engine: Debian's Godot 3 imports each sheet in a
small project of our own and draws every frame of an AnimatedSprite from our
--atlas godot3 resource under Xvfb (GLES2); each must be, pixel for pixel,
the GIF's frame at that index as Pillow composes it. The frames differ in
size by odd and even amounts, one has no pixels and two are alike; some
sheets are spread over several (--max-size), and the frames of a scaled one
are the GIF's scaled by Pillow (nearest neighbour). Godot 3
missing is a failure: it is what scripts/test installs.
Usage: godot_test.py CLI MAKEBAM DRAW_SCRIPT"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).parent.parent / "lib"))
import bam  # noqa: E402
from check import check, finish  # noqa: E402

cli, makebam, draw_script = sys.argv[1:4]
work = Path(tempfile.mkdtemp(prefix="tirvane-godot-"))
project = work / "project"
MAGENTA = (255, 0, 255, 255)  # the engine's clear colour, under every frame

FRAMES = bam.STEPS
bam.steps(makebam, work)

# Each case: a folder of the project, and the options of its sheet.
CASES = {
    "packed": ["--extrude", "1"],
    "pot": ["--pot", "--padding", "0"],
    "grid": ["--layout", "grid", "--padding", "2", "--extrude", "1"],
    "strip": ["--layout", "strip"],
    "several": ["--max-size", "64", "--padding", "40"],
    "grids": ["--layout", "grid", "--max-size", "64", "--padding", "30"],
    "scaled": ["--scale", "3", "--extrude", "1"],
}
SCALED = 3  # the scaled case's, whose frames are the GIF's scaled by Pillow


def run(*args, **options):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, **options)


def run_godot(*args, env):
    """Godot under Xvfb, in a process group of its own: past two minutes the
    whole group is killed, Godot and Xvfb too, not xvfb-run alone."""
    process = subprocess.Popen([str(a) for a in args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               env=env, start_new_session=True)
    try:
        out, err = process.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        err += "\nstill running after 120 s: killed"
    return subprocess.CompletedProcess(process.args, process.returncode, out, err)


def gif_frames(path, scale):
    """Every frame as Pillow composes it, over the engine's clear colour,
    each pixel a block of scale x scale."""
    frames = []
    with Image.open(path) as image:
        for k in range(image.n_frames):
            image.seek(k)
            under = Image.new("RGBA", image.size, MAGENTA)
            under.alpha_composite(image.convert("RGBA"))
            frames.append(list(under.resize((image.width * scale, image.height * scale), Image.NEAREST).getdata()))
    return frames


def drawn_frames(case, count):
    return [list(Image.open(work / "drawn" / f"{case}-{k}.png").convert("RGBA").getdata()) for k in range(count)]


if shutil.which("godot3") is None or shutil.which("xvfb-run") is None:
    check("Godot 3 and Xvfb are installed (scripts/test installs godot3 and xvfb)", True, False)
    finish()

project.mkdir()
(project / "project.godot").write_text('config_version=4\n\n[application]\nconfig/name="sheets"\n\n'
                                       '[rendering]\nquality/driver/driver_name="GLES2"\n')
shutil.copy(draw_script, project / "draw_frames.gd")
run(cli, "-q", "-f", "gif", "-t", "-o", work, work / "steps.bam", check=True)
for case, options in CASES.items():
    run(cli, "-q", "--sheet", "--atlas", "godot3", "--fps", "12", *options, "-o", project / case, work / "steps.bam",
        check=True)

# Its own settings and caches in the test's folder; no sound card.
environment = {**os.environ, "HOME": str(work), "XDG_DATA_HOME": str(work / "data"),
               "XDG_CONFIG_HOME": str(work / "config"), "XDG_CACHE_HOME": str(work / "cache"), "LC_ALL": "C.UTF-8"}
godot = ["xvfb-run", "-a", "godot3", "--audio-driver", "Dummy", "--path", project]
# The editor imports the sheets, then quits; Godot 3.2 may crash on its way out, after the import.
imported = run_godot(*godot, "--editor", "--quit", env=environment)
sheets = list(project.glob("*/*.png"))
stex = list((project / ".import").glob("*.stex")) if (project / ".import").exists() else []
check("Godot 3 imports every sheet, several of some", (len(sheets), True), (len(stex), len(sheets) > len(CASES) + 1))
(work / "drawn").mkdir()
resources = [f"res://{case}/steps.tres" for case in CASES]
drawn = run_godot(*godot, "-s", "draw_frames.gd", "--", work / "drawn", *resources, env=environment)
if drawn.returncode != 0 or len(stex) != len(sheets):
    print(imported.stdout[-2000:], imported.stderr[-2000:], drawn.stdout[-2000:], drawn.stderr[-2000:], sep="\n")

gifs = {1: gif_frames(work / "steps.gif", 1), SCALED: gif_frames(work / "steps.gif", SCALED)}
for case in CASES:
    gif = gifs[SCALED if case == "scaled" else 1]
    told = json.loads((work / "drawn" / f"{case}.json").read_text()) if (work / "drawn" / f"{case}.json").exists() else {}
    check(f"{case}: one looping animation by its name at the rate, a frame for each",
          {"name": "steps", "frames": len(FRAMES), "speed": 12, "loop": True}, told)
    frames = drawn_frames(case, told.get("frames", 0))
    check(f"{case}: every frame Godot draws is the GIF's", [True] * len(gif),
          [k < len(frames) and frames[k] == pixels for k, pixels in enumerate(gif)])
shutil.rmtree(work)
finish()
