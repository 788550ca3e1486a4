// The page on a whole game's sprites, in headless Chromium: 1,200 files in 12
// folders, 50 frames of about 90 x 100 each. The page is served from
// 127.0.0.1, so that it writes its ZIPs into its own storage as they are
// made, as into a file chosen in the save dialog, which headless Chromium
// cannot show; opened from disk without that dialog, a page can only have
// the browser hold the ZIP's parts until it is whole. Prints the time to
// read them, to make the ZIP of their bitmaps and of their PNG frames, and the
// peak memory (proportional set size) of all of Chromium's processes above
// the page's idle; then the same collection through tirvane-cli -j 2 into a
// folder, and through the module in Node.
// Last, a picture's compression in Chromium: fflate against the browser's own.
// Usage: node page.mjs PAGE CLI MAKEBAM TIRVANE_JS FFLATE_UMD [FILES]
import {spawnSync} from "node:child_process";
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {basename, dirname, join, resolve} from "node:path";
import {downloadInto, serve, withPage} from "../tests/browser/harness.mjs";

const [pageFile, cli, makebam, moduleFile, fflateFile, count = "1200"] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), "tirvane-page-bench-"));
const collection = join(work, "game"), downloads = join(work, "downloads");

// A sprite's description as tirvane-makebam takes it: a disc of palette
// colours on the black of runs, its colours shifting from frame to frame.
// Its colours' letters: any character but '.' (black) and '#' (a comment).
const Letters = Array.from({length: 94}, (_, i) => String.fromCharCode(33 + i)).filter((c) => c !== "." && c !== "#");
function description(seed, frames = 50) {
    const lines = Letters.map((letter, i) => `colour ${letter} ${((i + 1) * 37) % 256} ${((i + 1) * 91 + 40) % 256} ${((i + 1) * 53 + 7) % 256}`);
    for (let f = 0; f < frames; ++f) {
        lines.push("frame");
        const width = 86 + ((seed + f) % 9), height = 96 + ((seed * 7 + f) % 9);
        for (let y = 0; y < height; ++y) {
            let row = "";
            for (let x = 0; x < width; ++x) {
                const inside = ((x - width / 2) / (width / 2.4)) ** 2 + ((y - height / 2) / (height / 2.2)) ** 2 < 1;
                const colour = (x * 3 + y * 5 + f * 11 + seed) % 7 === 0 ? x + f : (y >> 3) + seed % 40;
                row += inside ? Letters[colour % Letters.length] : ".";
            }
            lines.push(row);
        }
    }
    return lines.join("\n") + "\n";
}

// Twelve sprites, each file of the collection a copy of one of them.
const variants = Array.from({length: 12}, (_, seed) => {
    const [text, file] = [join(work, `sprite ${seed}.txt`), join(work, `sprite ${seed}.bam`)];
    writeFileSync(text, description(seed));
    if (spawnSync(makebam, [text, file], {stdio: "inherit"}).status !== 0) throw new Error(`tirvane-makebam failed on ${text}`);
    return file;
});
const files = [];
for (let i = 0; i < Number(count); ++i) {
    const folder = join(collection, `folder ${i % 12}`);
    mkdirSync(folder, {recursive: true});
    files.push(join(folder, `sprite ${String(i).padStart(4, "0")}.bam`));
    copyFileSync(variants[(i * 5) % 12], files.at(-1));
}
const inputBytes = files.reduce((sum, file) => sum + statSync(file).size, 0);

// The proportional set size of a process and all its descendants, in bytes.
function memoryOf(root) {
    const children = new Map();
    for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
        try {
            const parent = Number(readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /s, "").split(" ")[1]);
            children.set(parent, [...(children.get(parent) ?? []), Number(pid)]);
        } catch { /* gone meanwhile */ }
    }
    let total = 0;
    for (const pending = [root]; pending.length > 0;) {
        const pid = pending.pop();
        try {
            total += 1024 * Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))[1]);
        } catch { /* gone meanwhile */ }
        pending.push(...(children.get(pid) ?? []));
    }
    return total;
}

const seconds = (from) => (performance.now() - from) / 1000;
const MB = (bytes) => (bytes / 1e6).toFixed(0);
const figures = [], zipSizes = [];
let compression;

const site = await serve(dirname(resolve(pageFile)));
await withPage(`${site.origin}/${basename(pageFile)}`, async (page) => {
    const landed = await downloadInto(page, downloads, 1_800_000);
    const browser = page.browser().process().pid;
    await page.waitForFunction(() => document.querySelector("#zip-format").options.length > 0);
    await page.evaluate(() => window.gc?.());
    const idle = memoryOf(browser);
    let peak = idle;
    const sampling = setInterval(() => (peak = Math.max(peak, memoryOf(browser))), 200);
    // Each step's time, the peak memory above idle while it ran, and the
    // longest task of the page's own thread (the page answers within it).
    const step = async (what, action) => {
        peak = idle;
        await page.evaluate(() => {
            window.longest = 0;
            new PerformanceObserver((list) => {
                for (const task of list.getEntries()) window.longest = Math.max(window.longest, task.duration);
            }).observe({type: "longtask"});
        });
        const started = performance.now();
        await action();
        figures.push([what, seconds(started), peak - idle, await page.evaluate(() => window.longest)]);
    };
    await step(`page: read ${files.length} files`, async () => {
        await (await page.$("#files")).uploadFile(...files);
        await page.waitForFunction((n) => {
            const cards = [...document.querySelectorAll(".card")];
            return cards.length === n && cards.every((card) => !card.querySelector(".summary").textContent.startsWith("Waiting"));
        }, {timeout: 1_800_000, polling: 500}, files.length);
    });
    // What reading can take no less than: the files' bytes alone, fetched
    // by as many workers as the page has, as many files at once as it asks.
    await page.evaluate(() => document.body.append(Object.assign(document.createElement("input"), {type: "file", multiple: true, id: "bytes-alone"})));
    await (await page.$("#bytes-alone")).uploadFile(...files);
    figures.push([`page: the ${files.length} files' bytes alone`, await page.evaluate(async () => {
        const files = [...document.querySelector("#bytes-alone").files];
        const reader = `onmessage = async ({data: files}) => {
            for (let i = 0; i < files.length; i += 16)
                await Promise.all(files.slice(i, i + 16).map((file) => file.arrayBuffer()));
            postMessage(null);
        };`;
        const url = URL.createObjectURL(new Blob([reader], {type: "text/javascript"}));
        const workers = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 8));
        const started = performance.now();
        await Promise.all(Array.from({length: workers}, (_, k) => new Promise((done) => {
            const worker = new Worker(url);
            worker.onmessage = () => done(worker.terminate());
            worker.postMessage(files.filter((_, i) => i % workers === k));
        })));
        return (performance.now() - started) / 1000;
    }), null]);
    for (const [format, what] of [["bmp", "bitmaps"], ["png", "PNG frames"]]) {
        await step(`page: ZIP of ${what}`, async () => {
            rmSync(downloads, {recursive: true, force: true});
            mkdirSync(downloads);
            await page.select("#zip-format", format);
            const since = landed.whole();
            await page.click("#download-all");
            const zip = join(downloads, "tirvane-frames.zip");
            await page.waitForFunction(() => /^(The ZIP is ready|No ZIP)/.test(document.querySelector("#status").textContent),
                                       {timeout: 1_800_000, polling: 200});
            await landed.untilWhole(since + 1);
            zipSizes.push(`${what} ${MB(statSync(zip).size)} MB`);
        });
    }
    clearInterval(sampling);

    // A ZIP's compression of one picture, in this browser: fflate at level 1
    // against the browser's own deflate-raw stream.
    const {createTirvane} = createRequire(import.meta.url)(resolve(moduleFile));
    const bitmap = (await createTirvane()).extract(new Uint8Array(readFileSync(variants[0]))).pictures[0].bytes;
    await page.addScriptTag({path: fflateFile});
    compression = await page.evaluate(async (bytes) => {
        bytes = new Uint8Array(bytes);
        const time = async (deflate) => {
            let size = 0;
            const started = performance.now();
            for (let i = 0; i < 200; ++i) size = (await deflate()).length;
            return [(performance.now() - started) / 200, size];
        };
        return {
            size: bytes.length,
            fflate: await time(async () => window.fflate.deflateSync(bytes, {level: 1})),
            native: await time(async () => {
                const stream = new CompressionStream("deflate-raw");
                const writer = stream.writable.getWriter();
                writer.write(bytes).then(() => writer.close());
                let length = 0;
                for (const reader = stream.readable.getReader(); ;) {
                    const {done, value} = await reader.read();
                    if (done) return {length};
                    length += value.length;
                }
            }),
        };
    }, [...bitmap]);
}, {beforeLoad: (page) => page.evaluateOnNewDocument(() => Object.defineProperty(window, "showSaveFilePicker", {value: undefined}))});
site.close();

for (const [options, what] of [[[], "bitmaps"], [["-f", "png"], "PNG frames"]]) {
    const out = join(work, "cli");
    rmSync(out, {recursive: true, force: true});
    const started = performance.now();
    spawnSync(cli, ["-q", "-j", "2", ...options, "-o", out, collection]);
    figures.push([`tirvane-cli -j 2: ${what} into a folder`, seconds(started), null]);
}

const {createTirvane} = createRequire(import.meta.url)(resolve(moduleFile));
const tirvane = await createTirvane();
for (const [what, work] of [["list", (bytes) => tirvane.list(bytes)], ["extract bitmaps", (bytes) => tirvane.extract(bytes)]]) {
    const started = performance.now();
    for (const file of files) work(new Uint8Array(readFileSync(file)));
    figures.push([`module in Node: ${what}`, seconds(started), null]);
}

console.log(`${files.length} files, ${MB(inputBytes)} MB of animation files; the page's ZIPs: ${zipSizes.join(", ")}`);
console.log("step".padEnd(44) + "seconds".padStart(9) + "  memory above idle  longest task");
for (const [what, time, memory, longest] of figures)
    console.log(what.padEnd(44) + time.toFixed(1).padStart(9) +
                (memory === null ? "" : `${MB(memory)} MB`.padStart(19) + `${longest.toFixed(0)} ms`.padStart(14)));
const {size, fflate, native} = compression;
console.log(`a bitmap of ${size} bytes, deflated in Chromium: fflate level 1 ${fflate[0].toFixed(2)} ms to ${fflate[1]} bytes, ` +
            `CompressionStream("deflate-raw") ${native[0].toFixed(2)} ms to ${native[1]} bytes`);
rmSync(work, {recursive: true, force: true});
