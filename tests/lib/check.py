"""Named checks for the Python tests, counted, and the closing line the shell
and JavaScript tests print too."""
import sys

_counts = {"passed": 0, "failed": 0}


def check(what, expected, actual):
    ok = expected == actual
    _counts["passed" if ok else "failed"] += 1
    print(f"{'ok' if ok else 'FAILED'} {what}" + ("" if ok else f"\n  expected: {expected!r}\n  actual:   {actual!r}"))


def finish():
    """Ends the process: non-zero when any check failed."""
    print(f"{_counts['passed']} passed, {_counts['failed']} failed")
    sys.exit(1 if _counts["failed"] else 0)
