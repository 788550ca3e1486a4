// The page's ZIP of a collection, in headless Chromium from disk: more
// pictures than the classic records count, read back by three independent
// readers against tirvane-cli's files; the same bytes with one maker and with
// two; a stop that leaves nothing; a file chosen to be written as it goes.
// Usage: node page_zip_test.mjs PAGE CLI SAMPLE YAUZL_DIR
import {spawnSync} from "node:child_process";
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {basename, dirname, join, resolve} from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
import {downloadInto, serve, withPage} from "../browser/harness.mjs";
import {check, finish} from "../lib/check.mjs";
import * as reference from "./reference.mjs";

const [pageFile, cli, sample, yauzlDir] = process.argv.slice(2);
const yauzl = createRequire(import.meta.url)(resolve(yauzlDir));
const work = mkdtempSync(join(tmpdir(), "tirvane-page-zip-"));
const downloads = join(work, "downloads");
const bamPy = join(dirname(fileURLToPath(import.meta.url)), "..", "lib", "bam.py");
const made = (name, ...numbers) => {
    spawnSync("python3", [bamPy, "alternating", join(work, name), ...numbers.map(String)]);
    return join(work, name);
};

// Two files of 35,000 frames each: 70,000 bitmaps, more than 65,535.
const many = [made("many-a.bam", 35000, 2, 3), made("many-b.bam", 35000, 3, 2)];
// A small collection: the sample thrice, one copy cut short in its fifth frame.
const small = [1, 2, 3].map((n) => join(work, `ball-${n}.bam`));
for (const file of small) copyFileSync(sample, file);
const bytes = readFileSync(sample);
writeFileSync(small[2], bytes.subarray(0, bytes.readUInt32LE(24 + 4 * 12 + 8) + 40));
// Long enough to be stopped: 40 files of 100 frames of 200 x 200.
const long = Array.from({length: 40}, (_, i) => made(`long-${i}.bam`, 100, 200, 200));

// Chromium asks where to save a ZIP as it is written; headless, no one answers.
const noSavePicker = () => Object.defineProperty(window, "showSaveFilePicker", {value: undefined});
const processors = (count) => Object.defineProperty(navigator, "hardwareConcurrency", {get: () => count});

// Every entry yauzl lists, by its end records, with its bytes.
function unzipped(file) {
    return new Promise((done, fail) => {
        yauzl.open(file, {lazyEntries: true, strictFileNames: true}, (error, zip) => {
            if (error) return fail(error);
            const entries = {};
            zip.on("entry", (entry) => zip.openReadStream(entry, (failure, stream) => {
                if (failure) return fail(failure);
                const parts = [];
                stream.on("data", (part) => parts.push(part));
                stream.on("end", () => {
                    entries[entry.fileName] = Buffer.concat(parts);
                    zip.readEntry();
                });
            }));
            zip.on("end", () => done(entries));
            zip.on("error", fail);
            zip.readEntry();
        });
    });
}

// The page's ZIP of these files in this format: the downloaded file's path,
// once there, unless it goes elsewhere.
async function pageZip(page, files, format, downloaded = true) {
    await page.click("#clear");
    await (await page.$("#files")).uploadFile(...files);
    await page.waitForFunction((count) => {
        const shown = [...document.querySelectorAll(".card")];
        return shown.length === count && shown.every((card) => !card.querySelector(".summary").textContent.startsWith("Waiting"));
    }, {timeout: 120_000}, files.length);
    await page.select("#zip-format", format);
    rmSync(downloads, {recursive: true, force: true});
    mkdirSync(downloads);
    const since = landed.whole();
    await page.click("#download-all");
    if (downloaded) await landed.untilWhole(since + 1);
    return join(downloads, "tirvane-frames.zip");
}

// The downloads of the page open just then.
let landed;
async function withDownloads(setUp, action, url = pathToFileURL(pageFile).href) {
    return withPage(url, async (page, errors) => {
        landed = await downloadInto(page, downloads);
        await action(page, errors);
    }, {beforeLoad: (page) => Promise.all(setUp.map((step) => page.evaluateOnNewDocument(...step)))});
}

const zips = {};
// "the same", or how these bytes differ from the small collection's ZIP
// made first: what a failure needs to be understood.
function sameAsTwo(bytes) {
    const [ours, theirs] = [Buffer.from(bytes), zips.two];
    if (theirs.length > 0 && Buffer.compare(ours, theirs) === 0) return "the same";
    let at = 0;
    while (at < ours.length && ours[at] === theirs[at]) ++at;
    return `${ours.length} bytes against ${theirs.length}, the first different at ${at}`;
}
await withDownloads([[noSavePicker], [processors, 2]], async (page, errors) => {
    const file = await pageZip(page, many, "bmp");
    const written = reference.tirvaneCli(cli, join(work, "cli"), many).files;
    const entries = await unzipped(file);
    check("70,000 bitmaps: yauzl lists every one, each tirvane-cli's bytes", [70000, 70000, true],
          [Object.keys(written).length, Object.keys(entries).length,
           Object.entries(written).every(([name, picture]) => entries[name] && Buffer.compare(entries[name], picture) === 0)]);
    const python = spawnSync("python3", ["-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nprint(len(z.infolist()), z.testzip())", file],
                             {encoding: "utf8"});
    check("70,000 bitmaps: Python's zipfile lists them and finds every CRC right", "70000 None", python.stdout.trim());
    check("70,000 bitmaps: unzip finds them whole", 0, spawnSync("unzip", ["-tqq", file]).status);

    zips.two = readFileSync(await pageZip(page, small, "bmp"));
    check("no error in the console", [], errors);
});

await withDownloads([[noSavePicker], [processors, 1]], async (page) => {
    zips.one = readFileSync(await pageZip(page, small, "bmp"));
    check("the ZIP's bytes, damaged file and all, the same with one maker and with two", "the same", sameAsTwo(zips.one));

    // walk-0.bam is named as walk.bam's further sheet: neither's sheets are
    // written over the other's, as tirvane-cli names them.
    const walks = mkdtempSync(join(work, "walks-"));
    const both = ["walk.bam", "walk-0.bam"].map((name) => join(walks, name));
    for (const file of both) copyFileSync(sample, file);
    await page.$eval("#max-size", (field) => { field.value = "64"; });
    const entries = await unzipped(await pageZip(page, both, "sheet-hash"));
    const written = reference.tirvaneCli(cli, join(work, "walk-sheets"), both, ["--sheet", "--max-size", "64"]).files;
    const atlases = (files) => Object.keys(files).sort().map((name) => name.endsWith(".json") ? `${name} ${files[name]}` : name);
    check("a file named as another's further sheet: both files' sheets and atlases, as tirvane-cli names them",
          [true, atlases(written)], [Object.keys(written).includes("walk--1.png"), atlases(entries)]);
    await page.$eval("#max-size", (field) => { field.value = ""; });
});

await withDownloads([[noSavePicker]], async (page) => {
    await page.click("#clear");
    await (await page.$("#files")).uploadFile(...long);
    await page.waitForFunction(() => document.querySelectorAll(".card").length === 40 && !document.querySelector("#download-all").disabled);
    await page.select("#zip-format", "bmp");
    rmSync(downloads, {recursive: true, force: true});
    mkdirSync(downloads);
    await page.click("#download-all");
    await page.waitForFunction(() => /^File \d+ of 40, [\d.]+ MB written$/.test(document.querySelector("#status").textContent),
                               {timeout: 120_000, polling: 20});
    const said = await page.$eval("#status", (status) => status.textContent);
    await page.click("#download-all");
    await new Promise((go) => setTimeout(go, 3000));
    check("while the ZIP is made: the file it is at and the bytes written", true, /^File \d+ of 40/.test(said));
    check("stopped in the middle: nothing downloaded, and said so", [[], "Stopped."],
          [readdirSync(downloads), await page.$eval("#status", (status) => status.textContent)]);
});

// A file gone from disk after it was read: the ZIP holds the others, and
// names it with the browser's reason.
await withDownloads([[noSavePicker]], async (page) => {
    const gone = join(work, "gone.bam");
    copyFileSync(sample, gone);
    await page.click("#clear");
    await (await page.$("#files")).uploadFile(small[0], gone);
    await page.waitForFunction(() => document.querySelector("#status").textContent === "2 files read.", {timeout: 60_000});
    rmSync(gone);
    rmSync(downloads, {recursive: true, force: true});
    mkdirSync(downloads);
    await page.select("#zip-format", "bmp");
    const since = landed.whole();
    await page.click("#download-all");
    await page.waitForFunction(() => /^(The ZIP is ready|No ZIP)/.test(document.querySelector("#status").textContent), {timeout: 60_000});
    const said = await page.$eval("#status", (status) => status.textContent);
    await landed.untilWhole(since + 1);
    const file = join(downloads, "tirvane-frames.zip");
    check("a file gone from disk since it was read: named, the other file's 8 bitmaps in the ZIP", [true, true, 8],
          [said.startsWith("The ZIP is ready: 1 of 2 files whole."), said.includes("gone.bam: The file could not be read"),
           Object.keys(await unzipped(file)).length]);
});

// Where the browser lets the page write a file as it goes: the file chosen
// gets the same ZIP, a megabyte or so at a time as it is made, and nothing is
// downloaded.
const intoChosenFile = () => Object.defineProperty(window, "showSaveFilePicker", {
    value: async ({suggestedName}) => ({
        name: suggestedName,
        createWritable: async () => {
            const chosen = window.chosenFile = {name: suggestedName, pieces: [], closed: false};
            return {
                write: async (bytes) => chosen.pieces.push(bytes.slice()),
                close: async () => void (chosen.closed = true),
                abort: async () => {},
            };
        },
    }),
});
// The chosen file as written: its name, whether it was closed, its pieces'
// sizes, and its bytes when asked for.
const chosenFile = (page, withBytes) => page.evaluate((withBytes) => {
    const {name, closed, pieces} = window.chosenFile;
    const sizes = pieces.map((piece) => piece.length);
    return {name, closed, sizes, bytes: withBytes ? pieces.flatMap((piece) => [...piece]) : []};
}, withBytes);
await withDownloads([[intoChosenFile], [processors, 2]], async (page) => {
    await pageZip(page, small, "bmp", false);
    await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("The ZIP is ready"), {timeout: 60_000});
    const chosen = await chosenFile(page, true);
    check("a file chosen to be written as the ZIP is made: the same bytes, and no download",
          ["tirvane-frames.zip", true, "the same", []],
          [chosen.name, chosen.closed, sameAsTwo(chosen.bytes), readdirSync(downloads)]);
    await pageZip(page, long, "bmp", false);
    await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("The ZIP is ready"), {timeout: 300_000});
    const {sizes} = await chosenFile(page, false);
    check("  a larger ZIP goes there a megabyte or so at a time, none of it held till the end", [true, true],
          [sizes.length >= 2, Math.max(...sizes) < 1.5e6]);
});

// Served from a site, the page writes the ZIP into its own storage and
// offers that file once whole; nothing of it stays there.
const site = await serve(dirname(pageFile));
await withDownloads([[noSavePicker], [processors, 2]], async (page) => {
    const served = readFileSync(await pageZip(page, small, "bmp"));
    await new Promise((go) => setTimeout(go, 500));
    const kept = await page.evaluate(async () => {
        const names = [];
        for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
        return names;
    });
    check("served from a site: the same ZIP through the page's own storage", "the same", sameAsTwo(served));
    check("  written there: its storage holds that one ZIP until the browser has copied it", true,
          kept.length === 1 && kept[0].startsWith("tirvane-zip-"));
}, `${site.origin}/${basename(pageFile)}`);
site.close();

// A file chosen that refuses a piece (a full disk): the page says so and offers nothing.
const intoFullDisk = () => Object.defineProperty(window, "showSaveFilePicker", {
    value: async () => ({
        createWritable: async () => ({
            write: async () => { throw new DOMException("The disk is full.", "QuotaExceededError"); },
            close: async () => {},
            abort: async () => {},
        }),
    }),
});
await withDownloads([[intoFullDisk]], async (page) => {
    await pageZip(page, small, "bmp", false);
    await page.waitForFunction(() => document.querySelector("#status").textContent.startsWith("The ZIP could not"), {timeout: 60_000});
    check("a file chosen that refuses a piece: said, nothing downloaded",
          ["The ZIP could not be written: The disk is full.", []],
          [await page.$eval("#status", (status) => status.textContent), readdirSync(downloads)]);
});

rmSync(work, {recursive: true, force: true});
finish();
