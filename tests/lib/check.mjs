// Named checks for the JavaScript tests, counted, and the closing line the
// shell and Python tests print too.
let passed = 0;
let failed = 0;

export function check(what, expected, actual) {
    const ok = JSON.stringify(expected) === JSON.stringify(actual);
    if (ok) ++passed;
    else ++failed;
    console.log(`${ok ? "ok" : "FAILED"} ${what}${ok ? "" : `\n  expected: ${JSON.stringify(expected)}\n  actual:   ${JSON.stringify(actual)}`}`);
}

// Ends the process: non-zero when any check failed.
export function finish() {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
}
