"""Animation files made from the format itself, for fixtures that makebam's
one-frame-one-data layout cannot give: many frame entries sharing one block
of coded pixels, so that a small file holds a long or large animation.

    python3 bam.py alternating FILE COUNT WIDTH HEIGHT [PAINTED GAP]  -- two frames taking turns
    python3 bam.py lines FILE SIDE                                   -- SIDE x 1 and 1 x SIDE
    python3 bam.py steps MAKEBAM FOLDER                              -- STEPS, made into FOLDER/steps.bam

and, for the tests, STEPS: frames of odd and even size differences, made by
tirvane-makebam.
"""
import struct
import subprocess
import sys


def runs(indices):
    """Index 0 as runs of at most 256 (a 0 and the count less one), every other index one byte."""
    out, i = bytearray(), 0
    while i < len(indices):
        if indices[i]:
            out.append(indices[i])
            i += 1
            continue
        n = 1
        while n < 256 and i + n < len(indices) and indices[i + n] == 0:
            n += 1
        out += bytes((0, n - 1))
        i += n
    return bytes(out)


def bam(frames, blocks):
    """frames: (width, height, block) for each entry; blocks: coded pixels, shared by entries."""
    entries_at = 24
    palette_at = entries_at + 12 * len(frames)
    at, offsets = palette_at + 1024, []
    for block in blocks:
        offsets.append(at)
        at += len(block)
    out = bytearray(b"BAM V1  " + struct.pack("<HHIII", len(frames), 0, entries_at, palette_at, 0))
    for width, height, block in frames:
        out += struct.pack("<HHII", width, height, 0, offsets[block])
    for i in range(256):  # blue, green, red, unused
        out += bytes(((i * 53 + 7) % 256, (i * 91 + 40) % 256, (i * 37) % 256, 0))
    return bytes(out + b"".join(blocks))


def alternating(count, width, height, painted=5, gap=3):
    """Two frames taking turns, stripes of two colours `painted` pixels wide
    between runs `gap` wide: every painted pixel changes each frame."""
    period = painted + gap
    row = lambda colour: ([colour] * painted + [0] * gap) * (width // period) + [colour] * (width % period)
    blocks = [runs(row(colour) * height) for colour in (1, 2)]
    return bam([(width, height, k % 2) for k in range(count)], blocks)


# Frames differing in size by odd and even amounts, one of no pixels and the
# second and last alike, as tirvane-makebam describes them: the rows of each,
# "." a run.
STEPS = [["abcab", "b...c", "cabca"], ["ab", ".c", "ca", "bb"], [], ["c"],
         ["abcabc", "b....a", "c.ab.b", "b....c", "cbacba"], ["ab", ".c", "ca", "bb"]]


def steps(makebam, folder):
    """STEPS made by tirvane-makebam into folder/steps.bam, whose path it returns."""
    lines = ["colour a 200 10 20", "colour b 30 180 40", "colour c 50 60 170"]
    for rows in STEPS:
        lines += ["frame", *rows]
    (folder / "steps.txt").write_text("\n".join(lines) + "\n")
    subprocess.run([makebam, folder / "steps.txt", folder / "steps.bam"], check=True)
    return folder / "steps.bam"


def lines(side):
    """A side x 1 frame and a 1 x side frame: a canvas of side x side, held by no frame."""
    return bam([(side, 1, 0), (1, side, 0)], [runs([3] * side)])


if __name__ == "__main__":
    if sys.argv[1] == "steps":
        from pathlib import Path
        steps(sys.argv[2], Path(sys.argv[3]))
        sys.exit(0)
    kind, path, *numbers = sys.argv[1:]
    made = alternating(*map(int, numbers)) if kind == "alternating" else lines(*map(int, numbers))
    with open(path, "wb") as file:
        file.write(made)
