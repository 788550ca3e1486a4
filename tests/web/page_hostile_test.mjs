// The page under files whose headers make them huge, and under many files:
// it does not crash, holds memory bounded by what it shows, stops its work on
// Clear, steps through frames by keyboard, and axe-core finds nothing to
// fault in light and dark mode. Prints one line for each check, and the
// figures measured (times, long tasks), which no check depends on; exits
// non-zero when a check fails.
// Usage: node page_hostile_test.mjs PAGE SAMPLE TIRVANE_JS AXE_JS
import {readFileSync, readdirSync, mkdtempSync, rmSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {pathToFileURL} from "node:url";
import {withPage} from "../browser/harness.mjs";
import {check, finish} from "../lib/check.mjs";

const [pageFile, sample, moduleFile, axeFile] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), "tirvane-hostile-"));

// An animation file: the 24-byte header, a grey palette, the frame entries
// (width, height, data offset) and the data they share.
function animation(frames, data) {
    const entries = 24 + 1024, start = entries + 12 * frames.length;
    const bytes = Buffer.alloc(start + data.length);
    bytes.writeUInt16LE(frames.length, 8);
    bytes.writeUInt32LE(entries, 12);
    bytes.writeUInt32LE(24, 16);
    for (let i = 0; i < 256; ++i) bytes.fill(i, 24 + 4 * i, 24 + 4 * i + 3);
    frames.forEach(({width, height}, i) => {
        bytes.writeUInt16LE(width, entries + 12 * i);
        bytes.writeUInt16LE(height, entries + 12 * i + 2);
        bytes.writeUInt32LE(start, entries + 12 * i + 8);
    });
    Buffer.from(data).copy(bytes, start);
    return bytes;
}
// Runs of 256 black pixels, enough for `pixels`.
const runs = (pixels) => Buffer.alloc(2 * Math.ceil(pixels / 256), Buffer.from([0, 255]));
const hostile = {
    "many-tiny.bam": animation(Array(65535).fill({width: 1, height: 1}), [7]),
    "one-huge.bam": animation([{width: 16384, height: 16384}], runs(16384 * 16384)),
    "many-large.bam": animation(Array(65535).fill({width: 256, height: 256}), runs(256 * 256)),
};
for (const [name, bytes] of Object.entries(hostile)) writeFileSync(join(work, name), bytes);
const ordinary = [];
for (let i = 1; i <= 200; ++i) {
    ordinary.push(join(work, `sprite-${i}.bam`));
    writeFileSync(ordinary.at(-1), readFileSync(sample));
}

// What the module alone takes for the ordinary files in Node: each read and
// listed, and its frames made into PNG pictures.
const {createTirvane} = createRequire(import.meta.url)(resolve(moduleFile));
const tirvane = await createTirvane();
let started = performance.now();
for (const file of ordinary) {
    const bytes = new Uint8Array(readFileSync(file));
    tirvane.list(bytes);
    tirvane.extract(bytes, {format: "png", transparent: true});
}
const moduleMs = performance.now() - started;

// The resident memory, proportionally shared, of the browser and all its processes.
function memoryMiB(pid) {
    const pids = [pid];
    for (let i = 0; i < pids.length; ++i) {
        for (const task of readdirSync(`/proc/${pids[i]}/task`, {withFileTypes: true})) {
            const children = readFileSync(`/proc/${pids[i]}/task/${task.name}/children`, "utf8").trim();
            if (children) pids.push(...children.split(/\s+/).map(Number));
        }
    }
    let kib = 0;
    for (const one of pids) {
        try {
            kib += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${one}/smaps_rollup`, "utf8"))[1]);
        } catch {
            // Ended meanwhile.
        }
    }
    return kib / 1024;
}

const choose = async (page, files) => (await page.$("#files")).uploadFile(...files);
const summary = (page) => page.$eval(".card .summary", (e) => e.textContent).catch(() => "");
// Until `done` says so, at most `seconds`; meanwhile the memory's peak. Returns [done, peak MiB, seconds].
async function watch(page, browser, seconds, done) {
    const begun = performance.now();
    let peak = 0, finished = false;
    while (!finished && performance.now() - begun < seconds * 1000) {
        peak = Math.max(peak, memoryMiB(browser.process().pid));
        finished = await done();
        await new Promise((go) => setTimeout(go, 200));
    }
    return [finished, Math.round(peak), Math.round((performance.now() - begun) / 100) / 10];
}
const longTasks = (page) => page.evaluate(() => window.longTasks.splice(0));
const clear = async (page) => {
    await page.click("#clear");
    await page.evaluate(() => window.gc?.());
};

const beforeLoad = async (page) => {
    // axe-core is put into the page, whose own policy admits no script from outside.
    await page.setBypassCSP(true);
    await page.evaluateOnNewDocument(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => Math.round(e.duration))))
            .observe({type: "longtask"});
    });
};

await withPage(pathToFileURL(pageFile).href, async (page, errors, browser) => {
    await page.setViewport({width: 1000, height: 800});
    // At rest: the sample read and cleared, the new worker's module made.
    await choose(page, [sample]);
    await watch(page, browser, 60, async () => (await summary(page)) === "8 frames · 31 × 25");
    await clear(page);
    await new Promise((go) => setTimeout(go, 2000));
    const atStart = memoryMiB(browser.process().pid);
    console.log(`the page at rest: ${Math.round(atStart)} MiB`);

    for (const [name, expected] of [["many-tiny.bam", "65535 frames · 1 × 1"], ["one-huge.bam", "1 frame · 16384 × 16384"],
                                    ["many-large.bam", "65535 frames · 256 × 256"]]) {
        started = performance.now();
        await choose(page, [join(work, name)]);
        const [carded] = await watch(page, browser, 60, async () => (await summary(page)).startsWith(expected.split(" ·")[0]));
        const cardMs = Math.round(performance.now() - started);
        const [read, peak, seconds] = await watch(page, browser, 120, async () => (await summary(page)) === expected);
        const tasks = await longTasks(page);
        console.log(`${name}: its card after ${cardMs} ms, read in ${seconds} s, at most ${peak} MiB, ` +
                    `long tasks ${JSON.stringify(tasks)}`);
        check(`${name}: its card, the file read whole, the page's processes under 1 GB`, [true, true, true],
              [carded, read, peak < 1024]);
        await clear(page);
    }

    // Clear while the large file is being read: the sample is shown at once after it.
    await choose(page, [join(work, "many-large.bam")]);
    await new Promise((go) => setTimeout(go, 1000));
    await clear(page);
    started = performance.now();
    await choose(page, [sample]);
    const [shownSoon] = await watch(page, browser, 60, async () => (await summary(page)) === "8 frames · 31 × 25");
    check("Clear during a long read: the sample chosen next is shown, not kept waiting behind it", true, shownSoon);
    console.log(`the sample shown ${Math.round(performance.now() - started)} ms after Clear`);
    check("after Clear, the focus is on the file chooser", "choose-files",
          await (async () => {
              await clear(page);
              return page.evaluate(() => document.activeElement.id);
          })());
    await new Promise((go) => setTimeout(go, 2000));
    const afterClear = memoryMiB(browser.process().pid);
    console.log(`after Clear: ${Math.round(afterClear)} MiB, at rest ${Math.round(atStart)} MiB`);
    check("after Clear, memory back within 50 MB of the page at rest", true, afterClear - atStart < 50);

    // Stepping through the sample by keyboard.
    await choose(page, [sample]);
    await watch(page, browser, 10, async () => (await summary(page)) === "8 frames · 31 × 25");
    const shownFrame = () => page.$eval(".card .frame-shown", (e) => e.textContent);
    const after = async (key) => {
        const before = await shownFrame();
        await page.focus(".card .stage");
        await page.keyboard.press(key);
        await page.waitForFunction((was) => document.querySelector(".card .frame-shown").textContent !== was,
                                   {timeout: 2000}, before).catch(() => {});
        return shownFrame();
    };
    check("the arrow keys, Home and End step through the frames",
          ["Frame 2 of 8 · 31 × 25", "Frame 8 of 8 · 31 × 25", "Frame 1 of 8 · 31 × 25", "Frame 8 of 8 · 31 × 25"],
          [await after("ArrowRight"), await after("End"), await after("Home"), await after("ArrowLeft")]);

    // The rate field: a value outside 1 to 60 shown as invalid, an empty one the default.
    const rateSays = async (text) => {
        await page.$eval("#rate", (field, value) => {
            field.value = value;
            field.dispatchEvent(new Event("input"));
        }, text);
        return page.$eval("#rate", (field) => [field.getAttribute("aria-invalid"),
                                               document.querySelector("#rate-problem").hidden]);
    };
    check("the rate field: 0 and 1000 invalid and said so, 12 and empty valid",
          [["true", false], ["true", false], ["false", true], ["false", true]],
          [await rateSays("0"), await rateSays("1000"), await rateSays("12"), await rateSays("")]);

    // axe-core over the page with a card and a damaged one, in light and dark mode.
    writeFileSync(join(work, "damaged.bam"), readFileSync(sample).subarray(0, 600));
    await choose(page, [join(work, "damaged.bam")]);
    await new Promise((go) => setTimeout(go, 1000));
    await page.addScriptTag({content: readFileSync(axeFile, "utf8")});
    for (const scheme of ["light", "dark"]) {
        await page.emulateMediaFeatures([{name: "prefers-color-scheme", value: scheme}]);
        const violations = await page.evaluate(async () =>
            (await window.axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`));
        check(`axe-core finds no violation in ${scheme} mode`, [], violations);
    }
    await clear(page);

    // Many ordinary files, against the module's own time.
    started = performance.now();
    await choose(page, ordinary);
    const [allRead] = await watch(page, browser, 120, () => page.$eval("#status", (e) => e.textContent === "200 files read."));
    const pageMs = performance.now() - started;
    const tasks = await longTasks(page);
    console.log(`200 files: ${Math.round(pageMs)} ms on the page, ${Math.round(moduleMs)} ms for the module in Node ` +
                `(${(pageMs / moduleMs).toFixed(2)} times), long tasks ${JSON.stringify(tasks)}`);
    check("200 files: all read, none failed", true, allRead);
    // The first card's file is long out of its worker's memory: scrolled
    // away and back, its frames are pictured from the file again.
    await page.$eval(".card:last-child", (card) => card.scrollIntoView());
    await page.waitForFunction(() => !document.querySelector(".card").querySelector(".frames li, .stage canvas"));
    await page.$eval(".card", (card) => card.scrollIntoView());
    const pictured = await page.waitForFunction(() => document.querySelector(".card").querySelector(".frames canvas") &&
                                                      document.querySelector(".card").querySelector(".stage canvas"),
                                                {timeout: 30_000}).then(() => true, () => false);
    check("  scrolled back to, the first card's frames and its player are pictured again", true, pictured);
    check("no error in the console", [], errors);
}, {beforeLoad});
rmSync(work, {recursive: true, force: true});
finish();
