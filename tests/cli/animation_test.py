#!/usr/bin/env python3
"""tirvane-cli -f gif and -f apng against an independent decoder: Pillow
composes every frame of each animation, as a browser would, and each must be
exactly the frame tirvane-cli -f png -t writes, placed on the canvas; the
delays must add up as the rate says. Also a damaged file, usage errors, the
memory of animations whose canvas or length is huge, the canvas's limit, and
memory running out.
Usage: animation_test.py CLI MAKEBAM [--sanitized]
With --sanitized (a build under the sanitizers, whose memory is theirs), the
memory is neither bounded nor limited."""
import os
import random
import resource
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).parent.parent / "lib"))
import bam  # noqa: E402
from check import check, finish  # noqa: E402

cli, makebam = sys.argv[1:3]
sanitized = "--sanitized" in sys.argv[3:]
work = Path(tempfile.mkdtemp(prefix="tirvane-animation-"))


LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJLMNOPQRSTUVWXYZ0123456789"  # K is black


def animation(name, frames, black_entry=False):
    """An animation file of frames given as lists of rows ('.' the runs' black)."""
    lines = [f"colour {letter} {(i * 37) % 256} {(i * 91 + 40) % 256} {(i * 53 + 7) % 256}"
             for i, letter in enumerate(LETTERS)]
    if black_entry:
        lines.append("colour K 0 0 0")  # a palette entry of black, beside the runs' black
    for rows in frames:
        lines.append("frame")
        lines.extend(rows)
    (work / f"{name}.txt").write_text("\n".join(lines) + "\n")
    subprocess.run([makebam, work / f"{name}.txt", work / f"{name}.bam"], check=True)
    return work / f"{name}.bam"


def run(*args):
    return subprocess.run([cli, *map(str, args)], capture_output=True, text=True)


random.seed(7)
ball = ["....aa....", "...abba...", "..abccba..", "...abba...", "....aa...."]
fixtures = {
    "sizes": animation("sizes", [ball, ["aK", "Ka"], ["...", ".a.", "..."], ["abcdefghijklm"] * 9], black_entry=True),
    "empty-frame": animation("empty-frame", [ball, [], ball]),
    "still": animation("still", [ball] * 5),
    "every-pixel": animation("every-pixel", [["".join(random.choice(LETTERS + ".") for _ in range(120)) for _ in range(70)]
                                             for _ in range(4)]),
}
(work / "no-frames.bam").write_bytes(bytes(24) + bytes(1024))  # no frames; the palette at 0
fixtures["no-frames"] = work / "no-frames.bam"


def expected_frames(path, transparent):
    """The frames as tirvane-cli -f png -t writes them, centred on the canvas of the largest box."""
    out = work / "png"
    subprocess.run(["rm", "-rf", out], check=True)
    run("-q", "-f", "png", "-t", "-o", out, path)
    pictures = sorted(out.glob("*.png"), key=lambda p: int(p.stem))
    frames = [Image.open(p).convert("RGBA") for p in pictures]
    # A frame of no pixels is one see-through pixel there: on the canvas, nothing.
    sizes = [(0, 0) if f.size == (1, 1) and f.getpixel((0, 0))[3] == 0 else f.size for f in frames]
    width, height = max([w for w, _ in sizes] + [1]), max([h for _, h in sizes] + [1])
    background = (0, 0, 0, 0) if transparent else (0, 0, 0, 255)
    placed = []
    for frame, (w, h) in zip(frames, sizes) if frames else [(None, (0, 0))]:
        canvas = Image.new("RGBA", (width, height), background)
        if w:
            if not transparent:
                frame = Image.alpha_composite(Image.new("RGBA", frame.size, (0, 0, 0, 255)), frame)
            canvas.paste(frame, ((width - w) // 2, (height - h) // 2))
        placed.append(list(canvas.getdata()))
    return placed


def decoded(path):
    """Every frame as Pillow composes it, and its duration in milliseconds."""
    image = Image.open(path)
    frames, durations = [], []
    for k in range(getattr(image, "n_frames", 1)):
        image.seek(k)
        frames.append(list(image.convert("RGBA").getdata()))
        durations.append(image.info.get("duration"))
    return frames, durations


def gif_delays(count, fps):
    rounded = [(200 * k + fps) // (2 * fps) for k in range(count + 1)]
    return [10 * (rounded[k + 1] - rounded[k]) for k in range(count)]


for name, path in fixtures.items():
    for transparent in (False, True):
        expected = expected_frames(path, transparent)
        for form, fps in (("gif", 7), ("gif", 30), ("apng", 10)):
            out = work / f"{form}-{fps}"
            args = ["-q", "-f", form, "--fps", fps, "-o", out, path] + (["-t"] if transparent else [])
            status = run(*args).returncode
            picture = out / f"{path.stem}.{'gif' if form == 'gif' else 'png'}"
            frames, durations = decoded(picture) if picture.exists() else ([], [])
            what = f"{name}, {form} at {fps} a second{', see-through' if transparent else ''}"
            check(f"{what}: every frame composed exactly", (0, len(expected), True),
                  (status, len(frames), frames == expected))
            if form == "gif":
                check(f"{what}: the delays add up", gif_delays(len(expected), fps), durations)
            else:
                check(f"{what}: each frame 1/{fps} s", [1000 / fps] * len(expected), durations)

# A damaged file: no animation, which would look complete, and its failure line.
whole = fixtures["sizes"].read_bytes()
(work / "cut.bam").write_bytes(whole[:-4])
result = run("-f", "gif", "-o", work / "cut-out", work / "cut.bam")
check("a damaged file: its failure, and no picture or temporary file left",
      (1, "Versuch hinter dem Dateiende zu lesen.", []),
      (result.returncode, result.stderr.strip().split(": ")[-1], sorted(p.name for p in (work / "cut-out").glob("*"))))

for args, sentence in ((["--fps", "10"], "--fps goes with --sheet or --format gif, apng or aseprite"),
                       (["-f", "gif", "--fps", "51"], "--fps is a whole number from 1 to 50"),
                       (["-f", "png", "--fps", "10"], "--fps goes with --sheet or --format gif, apng or aseprite"),
                       (["-f", "apng", "--sheet"], "--sheet is a PNG picture: it goes with --format png or none"),
                       (["--list", "--fps", "5"], "--fps goes with --sheet or --format gif, apng or aseprite")):
    result = run(*args, "-o", work / "usage", fixtures["still"])
    check(f"usage error {' '.join(args)}", (2, f"tirvane-cli: {sentence}"),
          (result.returncode, result.stderr.splitlines()[0]))



def measured(*args, address_space=None):
    """tirvane-cli's status, standard error and peak resident memory in MiB,
    optionally under a limit of its address space in bytes. /usr/bin/time
    measures it: a child forked from here would count this script's memory."""
    limited = (lambda: resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))) if address_space else None
    report = work / "peak"
    result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, cli, *map(str, args)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, preexec_fn=limited)
    peak = report.read_text().split()[-1]
    return result.returncode, result.stderr.strip(), int(peak) / 1024


# Memory holds a few frames and a row of the canvas, never the canvas or the
# picture: a canvas of 23000 x 23000 that no frame fills, and 3000 frames of
# 400 x 400 taking turns (a GIF of 390 MB), each within 64 MiB.
hostile = {"a canvas of 23000 x 23000": bam.lines(23000),
           "3000 frames of 400 x 400": bam.alternating(3000, 400, 400)}
for what, made in {} if sanitized else hostile.items():
    path = work / "hostile.bam"
    path.write_bytes(made)
    for form in ("gif", "apng", "aseprite"):
        status, err, peak = measured("-q", "-f", form, "-t", "-o", work / "hostile", path)
        print(f"  {what}, {form}: {peak:.1f} MiB at the peak")
        check(f"{what} ({len(made) // 1024} KB), -f {form} -t: made within 64 MiB", (0, "", True),
              (status, err, peak <= 64))
    subprocess.run(["rm", "-rf", work / "hostile"], check=True)

# A canvas is written up to the limit of a frame, 2,147,483,647 bytes at 3 a pixel.
for side, said in ((26754, ""), (26755, "Fehler bei Bereichsprüfung.")):
    (work / "canvas.bam").write_bytes(bam.lines(side))
    status, err, _ = measured("-q", "-f", "gif", "-t", "-o", work / "canvas", work / "canvas.bam")
    check(f"a canvas of {side} x {side}: {'refused' if said else 'written'}", (1 if said else 0, said),
          (status, err.split(": ")[-1] if err else ""))

# Wherever memory runs out, frames, the animations and their writers alike,
# the message is the program's own: two frames of 8000 x 8000 need hundreds
# of MiB, and the limits fall before, between and after what each needs.
(work / "large.bam").write_bytes(bam.alternating(2, 8000, 8000, painted=1, gap=255))
for form in () if sanitized else ("png", "gif", "apng", "aseprite"):
    outcomes = set()
    for mebibytes in (64, 128, 256, 320, 384, 448, 512, 2048):
        status, err, _ = measured("-q", "-f", form, "-t", "-o", work / "large", work / "large.bam",
                                  address_space=mebibytes << 20)
        outcomes.add("made" if status == 0 else err.split(": ")[-1])
    check(f"-f {form} under a limit of its memory: made, or \"Zu wenig Arbeitsspeicher.\"",
          {"made", "Zu wenig Arbeitsspeicher."}, outcomes)
    subprocess.run(["rm", "-rf", work / "large"], check=True)

subprocess.run(["rm", "-rf", work])
finish()
