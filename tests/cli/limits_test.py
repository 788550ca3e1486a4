#!/usr/bin/env python3
"""tirvane-cli where a hostile or unlucky user takes it: memory running out
in every sheet and listing, names that are not UTF-8 or as long as a file
system allows, a pipe or a file that keeps open() waiting, and a folder that
cannot be read. Every run ends whole or with the program's own message and
status, and names what it refused.
Usage: limits_test.py CLI [--sanitized]
With --sanitized (a build under the sanitizers, whose memory is theirs),
memory is not limited."""
import fcntl
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent.parent / "lib"))
import bam  # noqa: E402
from check import check, finish  # noqa: E402

cli = sys.argv[1]
sanitized = "--sanitized" in sys.argv[2:]
work = Path(tempfile.mkdtemp(prefix="tirvane-limits-"))
ATLASES = {"hash": ".json", "aseprite": ".json", "godot": ".tres", "godot3": ".tres", "libgdx": ".atlas"}


def run(*args, address_space=None, user=None):
    """Its status and standard error; as another user when one is given."""
    limited = (lambda: resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))) if address_space else None
    prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] if user else []
    environment = {**os.environ, "MALLOC_ARENA_MAX": "1"} if address_space else None
    try:
        result = subprocess.run([*prefix, cli, *map(os.fsencode, args)], capture_output=True, preexec_fn=limited,
                                env=environment, timeout=30)
    except subprocess.TimeoutExpired:
        return "still running after 30 s", ""
    return result.returncode, os.fsdecode(result.stderr).strip()


def files_in(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


# Memory running out while an atlas or a listing of many frames is written:
# the program's own message, never an abort (status 134 of std::terminate).
# One arena of the C library's allocator: under a tight limit it would try
# and fail to map one for each thread again and again, seconds a run.
many = work / "many.bam"
many.write_bytes(bam.alternating(65535, 3, 3))
for args in () if sanitized else ([*("--sheet", "--atlas", atlas)] for atlas in ATLASES):
    outcomes = set()
    for mebibytes in (32, 48, 64, 96, 128):
        status, err = run("-q", *args, "-o", work / "limited", many, address_space=mebibytes << 20)
        outcomes.add("made" if status == 0 else f"{status}: {err.split(': ')[-1]}")
    check(f"{' '.join(args)} of 65535 frames under limits of its memory: made, or the program's message",
          set(), outcomes - {"made", "1: Zu wenig Arbeitsspeicher."})
if not sanitized:
    outcomes = {run("--list", "--json", many, address_space=mebibytes << 20)[0] for mebibytes in (16, 32, 48, 64)}
    check("--list --json of 65535 frames under limits of its memory: listed or failed, never aborted",
          set(), outcomes - {0, 1})
shutil.rmtree(work / "limited", ignore_errors=True)

# Every atlas names its sheet's file byte for byte; a name that is not UTF-8
# cannot be written into one and gets no sheet, but its animation keeps it.
small = bam.alternating(3, 5, 4)
names = work / "names"
names.mkdir()
(names / "Über walk.bam").write_bytes(small)
latin = os.fsencode(names) + b"/caf\xe9.bam"
Path(os.fsdecode(latin)).write_bytes(small)


def image_named(atlas_text, atlas):
    """The picture's name as each format gives it."""
    if atlas in ("hash", "aseprite"):
        return json.loads(atlas_text)["meta"]["image"]
    if atlas in ("godot", "godot3"):
        return atlas_text.split('path="', 1)[1].split('"', 1)[0]
    return atlas_text.split("\n")[1]


for atlas, extension in ATLASES.items():
    out = work / f"sheets-{atlas}"
    status, err = run("-q", "--sheet", "--atlas", atlas, "-o", out, names)
    check(f"{atlas}: a name not UTF-8 refused, the other sheet made",
          (1, True, sorted(["Über walk" + extension, "Über walk.png"])),
          (status, "caf\udce9.bam: its name is not UTF-8 text" in err, files_in(out)))
    text = (out / f"Über walk{extension}").read_text(encoding="utf-8")
    check(f"{atlas}: the atlas names its picture's file byte for byte", True,
          (out / image_named(text, atlas)).is_file())
status, _ = run("-q", "-f", "gif", "-o", work / "gif", os.fsdecode(latin))
check("a name not UTF-8: its GIF keeps it", (0, True), (status, os.path.exists(os.fsencode(work / "gif") + b"/caf\xe9.gif")))

# Names as long as a file system takes (255 bytes): each picture whose name
# fits is made, its temporary name shortened to fit too; one that does not
# fit is refused in words that say so.
long_names = work / "long"
long_names.mkdir()
for length in (230, 250, 251):
    (long_names / ("a" * length + ".bam")).write_bytes(small)
for args, extension in ((("-f", "gif"), ".gif"), (("-f", "apng"), ".png"),
                        *((("--sheet", "--atlas", atlas), extension) for atlas, extension in ATLASES.items())):
    out = work / "long-out"
    shutil.rmtree(out, ignore_errors=True)
    status, err = run("-q", *args, "-o", out, long_names)
    too_long = [length for length in (230, 250, 251) if length + len(extension) > 255]
    made = sorted(len(name) - len(extension) for name in files_in(out) if name.endswith(extension))
    check(f"{' '.join(args)}: stems of 230, 250, 251 bytes made where they fit, the rest refused as too long",
          (1 if too_long else 0, [n for n in (230, 250, 251) if n not in too_long], len(too_long), []),
          (status, made, err.count("is too long for a file"), [n for n in files_in(out) if n.endswith(".part")]))

# A pipe named on the command line is refused, never opened: it would wait
# for a writer for ever. The line, in English, names it, alone or not.
os.mkfifo(work / "pipe.bam")
for args in ((), ("-f", "gif"), ("--list",)):
    status, err = run("-q", *args, "-o", work / "piped", work / "pipe.bam")
    check(f"a pipe named with {' '.join(args) or 'frames'}: refused at once", (1, f"{work / 'pipe.bam'}: it is not a regular file"),
          (status, err.strip()))


def interrupted_while_opening(args):
    """tirvane-cli kept waiting in open() by a lease that another program
    holds, then Ctrl-C: its status and last line, or None without leases."""
    held = work / "held.bam"
    held.write_bytes(small)
    signal.signal(signal.SIGIO, signal.SIG_IGN)  # the lease holder's notice to let go, ignored
    holder = os.open(held, os.O_RDONLY)
    try:
        fcntl.fcntl(holder, fcntl.F_SETLEASE, fcntl.F_WRLCK)
    except OSError as error:
        print(f"  no lease on {work}: {error}")
        os.close(holder)
        return None
    started = time.monotonic()
    process = subprocess.Popen([cli, *args, "-o", work / "held-out", held], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    time.sleep(1)
    process.send_signal(signal.SIGINT)
    try:
        err = process.communicate(timeout=10)[1]
    finally:
        process.kill()
        os.close(holder)
    return process.returncode, err.strip().split("\n")[-1].split(":")[0], time.monotonic() - started < 5


for args in ((), ("-f", "gif"), ("--list",)):
    outcome = interrupted_while_opening(args)
    if outcome is not None:
        check(f"Ctrl-C while {' '.join(args) or 'frames'} waits to open a file: ended at once, as interrupted",
              (-signal.SIGINT, "interrupted", True), outcome)

# A folder that cannot be read is told, never passed over: as an ordinary
# user (root reads every folder).
user = None if os.geteuid() != 0 else 65534
walked = work / "walked"
for folder in ("a", "locked", "b"):
    (walked / folder).mkdir(parents=True)
    (walked / folder / "x.bam").write_bytes(small)
os.chmod(work, 0o755)
(work / "walk-out").mkdir(mode=0o777)
os.chmod(work / "walk-out", 0o777)
os.chmod(walked / "locked", 0)
status, err = run("-o", work / "walk-out", walked, user=user)
check("an unreadable subfolder: its own failure line, counted", (1, [f"{walked / 'locked'}: Dateizugriff verweigert."]),
      (status, [line for line in err.split("\n") if "locked" in line]))
status, err = run("-o", work / "walk-out", walked / "locked", user=user)
check("an unreadable folder named itself: not called empty", (1, f"{walked / 'locked'}: Dateizugriff verweigert."),
      (status, err.split("\n")[0]))
os.chmod(walked / "locked", 0o755)

shutil.rmtree(work)
finish()
