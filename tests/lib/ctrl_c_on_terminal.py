#!/usr/bin/env python3
"""Runs a command on a new pseudo-terminal and types Ctrl-C into it, as a user
would, a delay after the command first showed something; writes what the
terminal showed to a file and exits with the command's status, 128 + the
signal when a signal ended it.

Usage: ctrl_c_on_terminal.py SECONDS SCREEN-FILE COMMAND [ARG...]
"""
import os
import pty
import select
import sys
import time

delay, screen_file, command = float(sys.argv[1]), sys.argv[2], sys.argv[3:]
pid, terminal = pty.fork()
if pid == 0:
    os.execvp(command[0], command)

screen = b""
typed_at = None  # once something is shown
typed = False
while True:
    wait = typed_at - time.monotonic() if typed_at else None
    if typed_at and wait <= 0:
        os.write(terminal, b"\x03")  # the terminal turns it into SIGINT for the command
        typed, typed_at, wait = True, None, None
    if select.select([terminal], [], [], wait)[0]:
        try:
            chunk = os.read(terminal, 65536)
        except OSError:  # the command has ended and closed the terminal
            break
        if not chunk:
            break
        screen += chunk
        if not typed and typed_at is None:
            typed_at = time.monotonic() + delay
_, status = os.waitpid(pid, 0)
with open(screen_file, "wb") as out:
    out.write(screen)
sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
