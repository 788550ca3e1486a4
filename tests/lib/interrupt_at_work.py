#!/usr/bin/env python3
"""Interrupts a command while it provably still has work to do, on a fast
machine as on a slow one. Once a check says the command is at work, and a
random delay later, the command is stopped (SIGSTOP); only if the check still
says so is the interruption sent before the command is let go on. A command
that is done before that is left to end, and this script exits with 75, so
that the caller can give it more work and try again.

The interruption is Ctrl-C typed on a new pseudo-terminal, as a user would
(--terminal SCREEN-FILE, which receives what the terminal showed), or a
signal (--signal NAME; the command's standard streams are this script's).
Otherwise exits with the command's status, 128 + the signal when a signal
ended it.

Usage: interrupt_at_work.py (--terminal SCREEN-FILE | --signal NAME) MOST-SECONDS AT-WORK COMMAND [ARG...]
AT-WORK is a shell command that succeeds while the command has begun and has
work left.
"""
import os
import pty
import random
import select
import signal
import subprocess
import sys
import time

TOO_LATE = 75

mode, target, most_delay, at_work, command = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5:]
if mode == "--terminal":
    pid, terminal = pty.fork()
else:
    pid, terminal = os.fork(), None
if pid == 0:
    os.execvp(command[0], command)
screen = b""


def watch(seconds):
    """Waits, keeping what the terminal shows; False once the command has closed it."""
    global screen
    if terminal is None:
        time.sleep(seconds or 0)
        return seconds is not None
    if not select.select([terminal], [], [], seconds)[0]:
        return True
    try:
        chunk = os.read(terminal, 65536)
    except OSError:  # the command has ended and closed the terminal
        return False
    screen += chunk
    return bool(chunk)


def working():
    return subprocess.run(at_work, shell=True).returncode == 0


def ended():
    """The command's wait status once it has ended, without waiting."""
    done, status = os.waitpid(pid, os.WNOHANG)
    return status if done else None


def interrupt():
    if terminal is not None:
        os.write(terminal, b"\x03")  # the terminal turns it into SIGINT for the command
    else:
        os.kill(pid, getattr(signal, "SIG" + target))


def finish(status, interrupted):
    while watch(None):
        pass
    if terminal is not None:
        with open(target, "wb") as out:
            out.write(screen)
    if not interrupted:
        sys.exit(TOO_LATE)
    sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


while not working():
    watch(0.01)
    status = ended()
    if status is not None:
        finish(status, False)

deadline = time.monotonic() + random.uniform(0, most_delay)
while time.monotonic() < deadline:
    watch(deadline - time.monotonic())
os.kill(pid, signal.SIGSTOP)
_, status = os.waitpid(pid, os.WUNTRACED)
if not os.WIFSTOPPED(status):
    finish(status, False)
# Stopped, it can finish nothing before the interruption arrives.
interrupted = working()
if interrupted:
    interrupt()
os.kill(pid, signal.SIGCONT)
while watch(None):
    pass
finish(os.waitpid(pid, 0)[1], interrupted)
