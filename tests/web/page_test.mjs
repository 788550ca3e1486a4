// The page as a user meets it: opened from disk in headless Chromium, with no
// flag that loosens what a file page may do. Prints one line for each check
// and exits non-zero when any fails.
// Usage: node page_test.mjs PAGE CLI SAMPLE FFLATE_DIR
// With TIRVANE_SCREENSHOT=FILE, the page with the sample is saved there as PNG.
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {basename, dirname, join, resolve} from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
import {spawnSync} from "node:child_process";
import {downloadInto, serve, withPage} from "../browser/harness.mjs";
import {check, finish} from "../lib/check.mjs";
import * as reference from "./reference.mjs";

const [pageFile, cli, sample, fflateDir] = process.argv.slice(2);
const {unzipSync, unzlibSync} = createRequire(import.meta.url)(resolve(fflateDir));
const work = mkdtempSync(join(tmpdir(), "tirvane-page-"));

// What tirvane-cli writes for these files, and what it says.
const cliWrites = (files, ...options) => reference.tirvaneCli(cli, join(work, "cli"), files, options);
const pixels = (png) => reference.pixels(png, unzlibSync);

// The fixtures: the sample, cut short in its fifth frame, a header claiming 65535 x 65535, and copies.
const bytes = readFileSync(sample);
const ball = join(work, "ball.bam"), damaged = join(work, "damaged.bam"), hostile = join(work, "hostile.bam");
copyFileSync(sample, ball);
writeFileSync(damaged, bytes.subarray(0, bytes.readUInt32LE(24 + 4 * 12 + 8) + 40));
const claiming = Buffer.from(bytes);
claiming.writeUInt16LE(65535, 24);
claiming.writeUInt16LE(65535, 26);
writeFileSync(hostile, claiming);
// A folder as tirvane-cli takes one: .bam files at any depth and in any case, and a file of another kind.
const folder = join(work, "sprites");
mkdirSync(join(folder, "monsters"), {recursive: true});
copyFileSync(sample, join(folder, "walk.bam"));
copyFileSync(damaged, join(folder, "monsters", "orc.BAM"));
writeFileSync(join(folder, "notes.txt"), "not an animation");
// A folder from an archive with names that would lead out of the ZIP's root, and one good file.
const archive = join(work, "archive");
mkdirSync(join(archive, "sub"), {recursive: true});
for (const name of ["...bam", "..bam", "sub/...bam", "walk.bam"]) copyFileSync(sample, join(archive, name));
// A folder holding one animation file: a collection all the same. Its first
// frame is narrowed to 29 x 21, so that it lies inside the canvas.
const lone = join(work, "lone");
mkdirSync(lone);
const narrowed = Buffer.from(bytes);
narrowed.writeUInt16LE(29, 24);
narrowed.writeUInt16LE(21, 26);
writeFileSync(join(lone, "only.bam"), narrowed);
// A long animation, 3000 frames of 400 x 400 sharing two blocks of pixels.
const long = join(work, "long.bam");
spawnSync("python3", [join(dirname(fileURLToPath(import.meta.url)), "..", "lib", "bam.py"), "alternating", long,
                      "3000", "400", "400"]);
const many = [];
for (let i = 1; i <= 100; ++i) {
    many.push(join(work, `sprite-${i}.bam`));
    copyFileSync(sample, many.at(-1));
}
const downloads = join(work, "downloads");

async function choose(page, files) {
    const input = await page.$("#files");
    await input.uploadFile(...files);
}
// Until every card is read, and so every frame of it drawn.
function allDrawn(page, cards) {
    return page.waitForFunction((count) => {
        const shown = [...document.querySelectorAll(".card")];
        return shown.length === count &&
               shown.every((card) => !card.querySelector(".summary").textContent.startsWith("Waiting"));
    }, {timeout: 60_000}, cards);
}
// Card i scrolled into view, until it pictures `frames` frames; how many it does after at most 10 s.
async function seen(page, i, frames) {
    await page.$$eval(".card", (all, n) => all[n].scrollIntoView(), i);
    const count = () => page.$$eval(".card", (all, n) => all[n].querySelectorAll(".frames canvas").length, i);
    for (let waited = 0; waited < 100 && (await count()) !== frames; ++waited) await new Promise((go) => setTimeout(go, 100));
    return count();
}
function cards(page) {
    return page.$$eval(".card", (all) => all.map((card) => ({
        summary: card.querySelector(".summary").textContent,
        error: card.querySelector(".failure").hidden ? null : card.querySelector(".error").textContent,
        frames: card.querySelectorAll(".frames canvas").length,
    })));
}
// The pixels a frame's canvas shows, as reference.pixels gives them.
function drawn(page, card, frame) {
    return page.evaluate((c, f) => {
        const canvas = document.querySelectorAll(".card")[c].querySelectorAll(".frames canvas")[f];
        const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let text = "";
        for (const byte of data) text += String.fromCharCode(byte);
        return `${canvas.width}x${canvas.height}:${btoa(text)}`;
    }, card, frame);
}
// The files of these names that the page downloads when `action` is done, once all are whole.
let landed;
async function downloadsOf(names, action) {
    rmSync(downloads, {recursive: true, force: true});
    mkdirSync(downloads);
    const since = landed.whole();
    await action();
    await landed.untilWhole(since + names.length);
    return Object.fromEntries(names.map((name) => [name, readFileSync(join(downloads, name))]));
}
async function downloadZip(page, format) {
    await page.select("#zip-format", format);
    const zip = await downloadsOf(["tirvane-frames.zip"], () => page.click("#download-all"));
    return unzipSync(zip["tirvane-frames.zip"]);
}
const clear = (page) => page.click("#clear");

// Chromium asks where to save a ZIP as it is written; headless, there is no
// one to answer: the page then writes it to its own storage and downloads it.
const noSavePicker = (page) => page.evaluateOnNewDocument(() => Object.defineProperty(window, "showSaveFilePicker", {value: undefined}));

await withPage(pathToFileURL(pageFile).href, async (page, errors) => {
    landed = await downloadInto(page, downloads);

    let started = performance.now();
    await choose(page, [ball]);
    await allDrawn(page, 1);
    console.log(`the sample drawn ${Math.round(performance.now() - started)} ms after it was chosen`);
    check("the sample: one card, 8 frames of 31 x 25, no error", [{summary: "8 frames · 31 × 25", error: null, frames: 8}],
          await cards(page));
    const png = cliWrites([ball], "-f", "png", "-t").files;
    const frames = [];
    for (let f = 0; f < 8; ++f) frames.push((await drawn(page, 0, f)) === pixels(png[`${f + 1}.png`]));
    check("every frame drawn with tirvane-cli's pixels, runs see-through", Array(8).fill(true), frames);
    if (process.env.TIRVANE_SCREENSHOT) {
        await page.setViewport({width: 900, height: 760});
        await page.$eval("#zoom", (zoom) => {
            zoom.value = 3;
            zoom.dispatchEvent(new Event("input"));
        });
        await page.screenshot({path: process.env.TIRVANE_SCREENSHOT, fullPage: true});
    }

    const first = await page.$eval(".card .frame-shown", (e) => e.textContent);
    await page.click(".card .play");
    const movedOn = await page
        .waitForFunction((was) => document.querySelector(".card .frame-shown").textContent !== was, {timeout: 5000}, first)
        .then(() => true, () => false);
    check("playing starts at the first frame and moves on", ["Frame 1 of 8 · 31 × 25", true], [first, movedOn]);

    const third = await downloadsOf(["ball-3.png"], () => page.click(".card [aria-label='Download frame 3 as ball-3.png']"));
    check("one frame downloaded as PNG: tirvane-cli's pixels", pixels(png["3.png"]), pixels(third["ball-3.png"]));
    const sheet = cliWrites([ball], "--sheet", "-t").files;
    const atlas = sheet["ball.json"].toString();
    const madeHere = await downloadsOf(["ball.json", "ball.png"], async () => {
        await page.click(".card .make-sheet");
        await page.waitForSelector(".card .sheet-links a");
        for (const link of await page.$$(".card .sheet-links a")) await link.click();
    });
    check("the sprite sheet and its atlas, as tirvane-cli --sheet -t makes them", [true, true],
          [pixels(madeHere["ball.png"]) === pixels(sheet["ball.png"]), madeHere["ball.json"].toString() === atlas]);
    // The card's sheet for Godot after choose() sets its other choices, its
    // links downloaded, against tirvane-cli's with those options.
    const typed = (selector, text) => page.$eval(selector, (field, value) => {
        field.value = value;
        field.dispatchEvent(new Event("input", {bubbles: true}));
    }, text);
    async function godotSheet(names, choose, ...options) {
        const theirs = cliWrites([ball], "--sheet", "-t", "--atlas", "godot", "--fps", "12", ...options).files;
        const ours = await downloadsOf(names, async () => {
            await choose();
            await page.click(".card .make-sheet");
            await page.waitForSelector(`.card .sheet-links a[download='${names[0]}']`);
            for (const link of await page.$$(".card .sheet-links a")) await link.click();
        });
        return {theirs, ours};
    }
    const sameSheet = ({theirs, ours}) => [pixels(ours["ball.png"]) === pixels(theirs["ball.png"]),
                                           ours["ball.tres"].toString() === theirs["ball.tres"].toString()];
    // For an engine, at the card's rate beside it.
    const forGodot = await godotSheet(["ball.tres", "ball.png"], async () => {
        await page.select(".card .atlas", "godot");
        await typed(".card .card-rate", "12");
    });
    check("the sprite sheet for Godot at 12 frames a second, as tirvane-cli --atlas godot --fps 12 makes it",
          [true, true], sameSheet(forGodot));
    // Its cells in a grid of three columns.
    const inGrid = await godotSheet(["ball.tres", "ball.png"], async () => {
        await page.select(".card .layout", "grid");
        await page.type(".card .columns", "3");
    }, "--layout", "grid", "--columns", "3");
    check("a grid sheet of three columns, as tirvane-cli --layout grid --columns 3 makes it", [true, true],
          sameSheet(inGrid));
    // Scaled three times, packed.
    const scaled = await godotSheet(["ball.tres", "ball.png"], async () => {
        await page.select(".card .layout", "packed");
        await typed(".card .scale", "3");
    }, "--scale", "3");
    check("a sheet scaled three times, as tirvane-cli --scale 3 makes it", [true, true], sameSheet(scaled));
    // Packed within 64 a side: several sheets, downloaded as one ZIP.
    const {theirs: several, ours: severalHere} = await godotSheet(["ball.zip"], async () => {
        await typed(".card .scale", "");
        await page.type(".card .max-size", "64");
    }, "--max-size", "64");
    const unzipped = unzipSync(severalHere["ball.zip"]);
    check("sheets within 64 a side, as tirvane-cli --max-size 64 makes them, in one ZIP",
          Object.keys(several).sort(), Object.keys(unzipped).filter((name) => several[name] && (name.endsWith(".png")
              ? pixels(unzipped[name]) === pixels(several[name]) : Buffer.compare(unzipped[name], several[name]) === 0))
              .sort());
    check("  several of them", true, Object.keys(several).length > 2);

    // The animations: Chromium's own decoder composes every frame of both, and
    // each is the frame tirvane-cli -f png -t writes (the sample's frames fill the canvas).
    const {createTirvane} = createRequire(import.meta.url)(join(dirname(resolve(pageFile)), "tirvane.js"));
    const animated = (await createTirvane()).products.formats.filter(({kind}) => kind === "animation");
    check("a card's animation buttons are the product table's animated formats",
          animated.map(({name, title}) => `${name}: Download ${title}`),
          await page.$$eval(".card .animate", (buttons) => buttons.map((b) => `${b.dataset.format}: ${b.textContent}`)));
    const animations = await downloadsOf(["ball.gif", "ball.png", "ball.aseprite"], async () => {
        for (const button of await page.$$(".card .animate")) await button.click();
    });
    check("the card's GIF at the card's rate: tirvane-cli -f gif -t --fps 12's bytes", true,
          Buffer.compare(animations["ball.gif"], cliWrites([ball], "-f", "gif", "-t", "--fps", "12").files["ball.gif"]) === 0);
    check("the card's Aseprite file: tirvane-cli -f aseprite --fps 12's bytes", true,
          Buffer.compare(animations["ball.aseprite"], cliWrites([ball], "-f", "aseprite", "--fps", "12").files["ball.aseprite"]) === 0);
    const palette = await downloadsOf(["ball.pal"], async () => {
        await page.select(".card .palette-format", "pal");
        await page.click(".card .download-palette");
    });
    check("the card's palette in the format chosen: tirvane-cli --palette pal's bytes", true,
          Buffer.compare(palette["ball.pal"], cliWrites([ball], "--palette", "pal").files["ball.pal"]) === 0);
    const scaledGif = await downloadsOf(["ball.gif"], async () => {
        await typed(".card .scale", "2");
        await page.click(".card .animate[data-format='gif']");
    });
    await typed(".card .scale", "");
    check("the card's GIF scaled twice: tirvane-cli -f gif -t --fps 12 --scale 2's bytes", true, Buffer.compare(
        scaledGif["ball.gif"], cliWrites([ball], "-f", "gif", "-t", "--fps", "12", "--scale", "2").files["ball.gif"]) === 0);
    const composed = await page.evaluate(async (animated) => {
        const framesOf = async (base64, type) => {
            const decoder = new ImageDecoder({data: Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), type});
            await decoder.tracks.ready;
            const frames = [];
            for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
                const {image} = await decoder.decode({frameIndex: i});
                const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
                canvas.getContext("2d").drawImage(image, 0, 0);
                image.close();
                let text = "";
                for (const byte of canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data) text += String.fromCharCode(byte);
                frames.push(`${canvas.width}x${canvas.height}:${btoa(text)}`);
            }
            return frames;
        };
        return [await framesOf(animated[0], "image/gif"), await framesOf(animated[1], "image/apng")];
    }, [animations["ball.gif"].toString("base64"), animations["ball.png"].toString("base64")]);
    const framesWritten = Array.from({length: 8}, (_, f) => pixels(png[`${f + 1}.png`]));
    check("the GIF and the animated PNG, each frame as Chromium composes it: tirvane-cli's frames", [true, true],
          composed.map((frames) => JSON.stringify(frames) === JSON.stringify(framesWritten)));

    const zip = await downloadZip(page, "bmp");
    const bitmaps = cliWrites([ball]).files;
    check("the ZIP of one file: its bitmaps at the top, byte for byte tirvane-cli's",
          Object.keys(bitmaps).sort(), Object.keys(zip).sort());
    check("  and their bytes", true, Object.keys(bitmaps).every((name) => zip[name] && Buffer.compare(zip[name], bitmaps[name]) === 0));
    check("  the focus stays on Download ZIP", "download-all", await page.evaluate(() => document.activeElement.id));
    await page.select(".card .card-zip-format", "bmp");
    const cardZip = unzipSync((await downloadsOf(["ball.zip"], () => page.click(".card .card-zip")))["ball.zip"]);
    check("the card's own ZIP: the same bitmaps", true, Object.keys(bitmaps).length === Object.keys(cardZip).length &&
          Object.keys(bitmaps).every((name) => cardZip[name] && Buffer.compare(cardZip[name], bitmaps[name]) === 0));

    await clear(page);
    await choose(page, [damaged, hostile, ball]);
    await allDrawn(page, 3);
    const told = (file) => cliWrites([file]).error;
    const shown = await cards(page);
    check("a damaged file: its message and the frames before the damage",
          {error: told(damaged), frames: Object.keys(cliWrites([damaged]).files).length},
          {error: shown[0].error, frames: shown[0].frames});
    check("a header claiming 65535 x 65535: its message, no frame; the file after it whole",
          [told(hostile), 0, null, 8], [shown[1].error, shown[1].frames, shown[2].error, await seen(page, 2, 8)]);
    const collection = cliWrites([damaged, hostile, ball], "-f", "png", "-t").files;
    const zipped = await downloadZip(page, "png-transparent");
    check("the ZIP of three files: laid out as tirvane-cli lays out a collection",
          Object.keys(collection).sort(), Object.keys(zipped).sort());
    check("  each picture with tirvane-cli's pixels", true,
          Object.keys(collection).every((name) => zipped[name] && pixels(zipped[name]) === pixels(collection[name])));

    const report = await page.evaluate(() => ({
        status: document.querySelector("#status").textContent,
        listed: [...document.querySelectorAll("#zip-report li")].map((item) => item.textContent),
        shown: !document.querySelector("#zip-report").hidden,
    }));
    const meaning = "The file ends before its frames do: it is cut short, or it is not an animation file.";
    check("  the status says what is not whole, the report beside it lists all of it",
          {status: `The ZIP is ready: 1 of 3 files whole. damaged.bam: ${told(damaged)} All 2 are listed below.`,
           listed: [`damaged.bam: ${told(damaged)} ${meaning}`, `hostile.bam: ${told(hostile)}`], shown: true},
          {...report, listed: report.listed.map((line) => line.replace(/ A frame is too large.*/, ""))});
    const onCanvas = cliWrites([damaged, hostile, ball], "-f", "png", "-t", "--canvas").files;
    await page.click("#canvas");
    const zippedOnCanvas = await downloadZip(page, "png-transparent");
    await page.click("#canvas");
    check("the ZIP of three files on the canvas, as tirvane-cli --canvas makes them", true, Object.keys(onCanvas).length ===
          Object.keys(zippedOnCanvas).length && Object.keys(onCanvas).every((name) => zippedOnCanvas[name] &&
          pixels(zippedOnCanvas[name]) === pixels(onCanvas[name])));
    // The frameless file's own ZIP would be empty: none is offered, and its card says why.
    const frameless = ".card:nth-child(2)";
    rmSync(downloads, {recursive: true, force: true});
    mkdirSync(downloads);
    await page.click(`${frameless} .card-zip`);
    await page.waitForFunction((card) => !document.querySelector(`${card} .download-problem`).hidden,
                               {timeout: 30_000}, frameless);
    check("a frameless file's own ZIP: none, and its card says why; no sheet or animation offered for it",
          {problem: `hostile.bam: ${told(hostile)}`, downloaded: [], offered: [true, true],
           status: `No ZIP: none of the 1 file gave a picture. hostile.bam: ${told(hostile)}`},
          await page.evaluate((card) => ({
              problem: document.querySelector(`${card} .download-problem`).textContent.replace(/ A frame is too large.*/, ""),
              offered: [document.querySelector(`${card} .sheet`).hidden, document.querySelector(`${card} .animations`).hidden],
              status: document.querySelector("#status").textContent,
          }), frameless).then(({problem, offered, status}) => ({problem, downloaded: readdirSync(downloads), offered, status})));

    // A long GIF: its button shows the work under way, a second press stops
    // it, and the card says so; the reading goes on meanwhile.
    await clear(page);
    await choose(page, [long, ball]);
    await allDrawn(page, 2);
    const gifButton = ".card .animate[data-format=gif]";
    await page.waitForSelector(gifButton, {visible: true, timeout: 60_000});
    rmSync(downloads, {recursive: true, force: true});
    mkdirSync(downloads);
    await page.click(gifButton);
    const working = await page.$eval(gifButton, (button) => [button.getAttribute("aria-busy"), button.textContent]);
    await page.click(gifButton);
    await page.waitForFunction((button) => !document.querySelector(button).hasAttribute("aria-busy"), {timeout: 30_000},
                               gifButton);
    check("a long GIF: its button shows its work, a second press stops it, its card says so, nothing downloaded",
          [["true", "Making GIF… (press to stop)"], "long.bam: Stopped.", [], "Download GIF"],
          [working, await page.$eval(".card .download-problem", (p) => p.textContent), readdirSync(downloads),
           await page.$eval(gifButton, (button) => button.textContent)]);
    check("  the other card still read whole", 8, await seen(page, 1, 8));

    await clear(page);
    await (await page.$("#folder")).uploadFile(folder);
    await allDrawn(page, 2);
    const fromFolder = cliWrites([folder]).files;
    const folderZip = await downloadZip(page, "bmp");
    check("a folder: its .bam files at any depth, in any case, zipped under their paths as tirvane-cli writes them",
          Object.keys(fromFolder).sort(), Object.keys(folderZip).sort());
    check("  byte for byte", true, Object.keys(fromFolder).every((n) => folderZip[n] && Buffer.compare(folderZip[n], fromFolder[n]) === 0));
    const sheets = cliWrites([folder], "--sheet", "-t").files;
    const sheetZip = await downloadZip(page, "sheet-hash");
    check("the ZIP of sprite sheets: named and placed as tirvane-cli --sheet -t writes them, none for the damaged file",
          Object.keys(sheets).sort(), Object.keys(sheetZip).sort());
    check("  each sheet with tirvane-cli's pixels, each atlas its bytes", true, Object.keys(sheets).every((n) =>
        sheetZip[n] && (n.endsWith(".png") ? pixels(sheetZip[n]) === pixels(sheets[n]) : Buffer.compare(sheetZip[n], sheets[n]) === 0)));
    const strips = cliWrites([folder], "--sheet", "-t", "--layout", "strip", "--max-size", "64").files;
    await page.select("#layout", "strip");
    await page.type("#max-size", "64");
    const stripZip = await downloadZip(page, "sheet-hash");
    await page.select("#layout", "packed");
    await page.$eval("#max-size", (field) => (field.value = ""));
    check("  as strips within 64 a side, several a file: as tirvane-cli --layout strip --max-size 64 makes them", true, Object.keys(strips).length ===
          Object.keys(stripZip).length && Object.keys(strips).every((n) => stripZip[n] && (n.endsWith(".png")
        ? pixels(stripZip[n]) === pixels(strips[n]) : Buffer.compare(stripZip[n], strips[n]) === 0)));
    const edits = cliWrites([folder], "-f", "aseprite", "-t", "--palette", "hex").files;
    await page.select("#zip-palette", "hex");
    const editZip = await downloadZip(page, "aseprite");
    await page.select("#zip-palette", "");
    check("  Aseprite files with their palettes: byte for byte tirvane-cli -f aseprite --palette hex's",
          [Object.keys(edits).sort(), true],
          [Object.keys(editZip).sort(), Object.keys(edits).every((n) => Buffer.compare(editZip[n], edits[n]) === 0)]);
    const scaledBitmaps = cliWrites([folder], "--scale", "2").files;
    await page.type("#scale", "2");
    const scaledZip = await downloadZip(page, "bmp");
    await page.$eval("#scale", (field) => (field.value = ""));
    check("  bitmaps scaled twice: byte for byte tirvane-cli --scale 2's", [Object.keys(scaledBitmaps).sort(), true],
          [Object.keys(scaledZip).sort(), Object.keys(scaledBitmaps).every((n) => Buffer.compare(scaledZip[n], scaledBitmaps[n]) === 0)]);

    await clear(page);
    await (await page.$("#folder")).uploadFile(lone);
    await allDrawn(page, 1);
    check("a folder holding one file: its pictures in a folder of their own, as tirvane-cli writes them",
          Object.keys(cliWrites([lone]).files).sort(), Object.keys(await downloadZip(page, "bmp")).sort());
    const loneOnCanvas = cliWrites([lone], "-f", "png", "-t", "--canvas").files;
    await page.select(".card .card-zip-format", "png-transparent");
    await page.click(".card .canvas");
    const cardOnCanvas = unzipSync((await downloadsOf(["only.zip"], () => page.click(".card .card-zip")))["only.zip"]);
    check("  the card's own ZIP on the canvas: as tirvane-cli --canvas makes it", Object.keys(loneOnCanvas).sort(),
          Object.keys(cardOnCanvas).filter((name) => loneOnCanvas[name] &&
              pixels(cardOnCanvas[name]) === pixels(loneOnCanvas[name])).sort());

    await clear(page);
    await (await page.$("#folder")).uploadFile(archive);
    await allDrawn(page, 4);
    const archiveZip = await downloadZip(page, "bmp");
    check("names that would leave the ZIP's root: left out, as tirvane-cli leaves them; one file in a folder gets a folder",
          Object.keys(cliWrites([archive]).files).sort(), Object.keys(archiveZip).sort());
    check("  no entry outside the root", [], Object.keys(archiveZip).filter((name) => name.split("/").some((part) => part === ".." || part === "." || part === "")));

    // A file dropped on the page, as the browser's own drag and drop hands it over.
    await clear(page);
    const cdp = await page.createCDPSession();
    const dragged = {items: [], files: [damaged], dragOperationsMask: 1};
    for (const type of ["dragEnter", "dragOver", "drop"]) await cdp.send("Input.dispatchDragEvent", {type, x: 200, y: 200, data: dragged});
    await allDrawn(page, 1);
    check("a dropped file gets its card", ["damaged.bam"], await page.$$eval(".card .name", (names) => names.map((n) => n.textContent)));

    await clear(page);
    started = performance.now();
    await choose(page, many);
    await allDrawn(page, 100);
    console.log(`100 files drawn ${Math.round(performance.now() - started)} ms after they were chosen`);
    const hundred = await cards(page);
    check("100 files at once: every card read, none failed", true,
          hundred.every((card) => card.summary === "8 frames · 31 × 25" && !card.error));
    check("  the frames of the cards in view drawn, of those far out of view none", [8, 0],
          [hundred[0].frames, hundred[99].frames]);

    const unnamed = await page.evaluate(() =>
        [...document.querySelectorAll("button, select, input:not([hidden]), a")]
            .filter((e) => !e.textContent.trim() && !e.getAttribute("aria-label") && !e.labels?.length)
            .map((e) => e.outerHTML.slice(0, 60)));
    check("every control named for screen readers", [], unnamed);
    await page.focus("#choose-files");
    await page.keyboard.press("Tab");
    check("the keyboard goes from one control to the next", "choose-folder", await page.evaluate(() => document.activeElement.id));

    await page.setViewport({width: 360, height: 640});
    check("at 360 pixels wide nothing reaches past the window's width", true,
          await page.evaluate(() => document.documentElement.scrollWidth <= 360));
    check("no error in the console, nothing fetched", [], errors);
}, {beforeLoad: noSavePicker});

// The same page served as a static site.
const site = await serve(dirname(pageFile));
await withPage(`${site.origin}/${basename(pageFile)}`, async (page, errors) => {
    await choose(page, [ball]);
    await allDrawn(page, 1);
    check("served over HTTP: the sample's 8 frames, no error, nothing fetched from elsewhere", [8, []],
          [(await cards(page))[0].frames, errors]);
});
site.close();
rmSync(work, {recursive: true, force: true});
finish();
