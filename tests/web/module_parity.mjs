// The WebAssembly module against the native tirvane-cli, file by file: the
// same pictures byte for byte (PNG too: both deflate as zlib does), the same
// message, the same listing, the same sheet and atlas; then the layout of collections, against
// the folders and sheets tirvane-cli writes; then the choices both refuse, in
// the same sentence, and the module's answer to arguments of the wrong type.
// Prints one line for each difference and exits non-zero when there is any.
// Usage: node module_parity.mjs TIRVANE_JS CLI INPUT...  (files or folders)
import {spawnSync} from "node:child_process";
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {basename, dirname, join, resolve} from "node:path";
import * as reference from "./reference.mjs";

const [moduleFile, cli, ...inputs] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const {createTirvane, createTirvaneModule} = require(resolve(moduleFile));
const work = mkdtempSync(join(tmpdir(), "tirvane-parity-"));
const differences = [];
const differ = (file, what) => differences.push(`${basename(file)}: ${what}`);

const native = (file, ...options) => reference.tirvaneCli(cli, join(work, "out"), [file], options);
const numbered = (files) => Object.keys(files).sort((a, b) => parseInt(a) - parseInt(b));
const same = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;

// Whether every frame on its own canvas stays small enough to hold in
// memory twice over: a damaged file's one huge frame would make every other
// frame as large. Scaled, each pixel counts as its block, and only a file
// read whole counts: a damaged one's listing stops short of its largest frames.
function smallCanvases(tirvane, bytes, scale = 1) {
    const {frames, error} = tirvane.list(bytes);
    const most = (side) => Math.max(1, ...frames.map((frame) => frame[side]));
    return (scale === 1 || error === null) && frames.length * most("width") * most("height") * scale * scale <= 1 << 22;
}

function compareFrames(tirvane, file, bytes) {
    const cases = [["bmp", false, []], ["png", true, ["-f", "png", "-t"]]];
    if (smallCanvases(tirvane, bytes)) {
        cases.push(["bmp", false, ["--canvas"], {canvas: true}],
            ["png", true, ["-f", "png", "-t", "--canvas"], {canvas: true}]);
    }
    if (smallCanvases(tirvane, bytes, 3)) {
        cases.push(["bmp", false, ["--scale", "2"], {scale: 2}],
            ["png", true, ["-f", "png", "-t", "--canvas", "--scale", "3"], {canvas: true, scale: 3}]);
    }
    for (const [format, transparent, options, canvas] of cases) {
        const web = tirvane.extract(bytes, {format, transparent, ...canvas});
        const cli = native(file, ...options);
        const names = numbered(cli.files);
        if (web.error !== cli.error) differ(file, `${format} message ${web.error} against ${cli.error}`);
        if (web.pictures.map((p) => p.name).join() !== names.join())
            differ(file, `${format} pictures ${web.pictures.map((p) => p.name)} against ${names}`);
        for (const picture of web.pictures) {
            const theirs = cli.files[picture.name];
            if (!theirs) continue;
            if (!same(picture.bytes, theirs)) differ(file, `${picture.name} differs`);
        }
    }
}

function compareListing(tirvane, file, bytes) {
    const [listed] = JSON.parse(spawnSync(cli, ["--list", "--json", file], {encoding: "utf8"}).stdout);
    delete listed.file;
    if (JSON.stringify(tirvane.list(bytes)) !== JSON.stringify(listed)) differ(file, "listing differs");
}

// Each atlas format, its text and the sheet byte for byte.
function compareSheet(tirvane, file, bytes) {
    const name = basename(file).replace(/\.[^.]*$/, "");
    for (const {name: atlas, extension} of tirvane.products.sheet.atlases) {
        const engine = atlas === "hash" ? {} : {atlas, extrude: 2, pot: true, fps: 12};
        // See-through by default, asked for, and opaque when asked.
        const [seeThrough, cliSeeThrough] = {hash: [{}, []], godot: [{transparent: false}, ["--opaque"]]}[atlas] ??
                                            [{transparent: true}, ["-t"]];
        const web = tirvane.sheet(bytes, {name, padding: 2, ...seeThrough, ...engine});
        const options = atlas === "hash" ? [] : ["--atlas", atlas, "--extrude", "2", "--pot", "--fps", "12"];
        const cli = native(file, "--sheet", ...cliSeeThrough, "--padding", "2", ...options);
        const png = cli.files[`${name}.png`], text = cli.files[`${name}${extension}`];
        if (web.error !== cli.error) differ(file, `${atlas} sheet message ${web.error} against ${cli.error}`);
        if (web.error === null && (!png || !same(web.png, png) || web.atlas !== text?.toString()))
            differ(file, `${atlas}: sheet or atlas differs`);
        if (web.error === null && (web.json !== null) !== (extension === ".json")) differ(file, `${atlas}: json`);
    }
    // Spread over sheets of at most 64 a side, every picture and atlas alike;
    // Aseprite's atlas, naming one picture, refused alike.
    for (const atlas of smallCanvases(tirvane, bytes) ? ["hash", "libgdx", "aseprite"] : []) {
        const web = tirvane.sheet(bytes, {name, atlas, maxSize: 64, padding: 40});
        const cli = native(file, "--sheet", "--atlas", atlas, "--max-size", "64", "--padding", "40");
        if (web.error !== cli.error) differ(file, `${atlas} sheets message ${web.error} against ${cli.error}`);
        const names = web.pictures.map((p) => p.name).sort().join();
        if (names !== Object.keys(cli.files).sort().join()) differ(file, `${atlas} sheets ${names}`);
        for (const {name: picture, bytes: made} of web.pictures) {
            const theirs = cli.files[picture];
            if (!theirs || !same(made, theirs)) differ(file, `${atlas}: ${picture} differs`);
        }
    }
    // Cells: a grid in the columns asked, a strip, and a scaled grid.
    const cells = [
        ...smallCanvases(tirvane, bytes) ? [["grid", "hash", ["--columns", "2"], {columns: 2}], ["strip", "godot3", [], {}]] : [],
        ...smallCanvases(tirvane, bytes, 2) ? [["grid", "hash", ["--scale", "2"], {scale: 2}]] : [],
    ];
    for (const [layout, atlas, options, asked] of cells) {
        const web = tirvane.sheet(bytes, {name, layout, atlas, extrude: 1, ...asked});
        const cli = native(file, "--sheet", "--layout", layout, "--atlas", atlas, "--extrude", "1", ...options);
        const extension = atlas === "hash" ? ".json" : ".tres";
        const png = cli.files[`${name}.png`], text = cli.files[`${name}${extension}`];
        if (web.error !== cli.error) differ(file, `${layout} sheet message ${web.error} against ${cli.error}`);
        if (web.error === null && (!png || !same(web.png, png) || web.atlas !== text?.toString()))
            differ(file, `${layout}: sheet or atlas differs`);
    }
}

// The GIF, the animated PNG and the Aseprite file byte for byte; small ones
// scaled too; each palette byte for byte.
function compareAnimations(tirvane, file, bytes) {
    const name = basename(file).replace(/\.[^.]*$/, "");
    const scaled = smallCanvases(tirvane, bytes, 2) ? [["gif", "gif", 2], ["aseprite", "aseprite", 3]] : [];
    for (const [format, extension, scale] of [["gif", "gif", 1], ["apng", "png", 1], ["aseprite", "aseprite", 1],
                                              ...scaled]) {
        const web = tirvane.animate(bytes, {format, transparent: true, fps: 7, name, scale});
        const cli = native(file, "-f", format, "-t", "--fps", "7", "--scale", String(scale));
        if (web.error !== cli.error) differ(file, `${format} message ${web.error} against ${cli.error}`);
        const theirs = cli.files[`${name}.${extension}`];
        if (web.error === null && (web.name !== `${name}.${extension}` || !theirs)) differ(file, `${format} missing`);
        else if (web.error === null && !same(web.bytes, theirs)) differ(file, `the ${format} differs`);
    }
    // A palette goes with a file's pictures, which a damaged file does not
    // give whole; the module's own call reads the colours alone.
    const cli = native(file, "--palette", tirvane.products.palettes.map((palette) => palette.name).join(","));
    for (const {name: format, extension} of cli.error === null ? tirvane.products.palettes : []) {
        const web = tirvane.palette(bytes, {format, name});
        if (web.error !== null || !same(web.bytes, cli.files[`${name}${extension}`] ?? []))
            differ(file, `the ${format} palette differs`);
    }
}

// The inputs of each case, made of copies of one animation file: a name
// ending in "/" is a folder INPUT, the names after it the files in it.
const layouts = [
    ["walk.bam"],
    ["walk.bam", "run.bam"],
    ["sprites/", "orc.bam"],
    ["walk.bam", "sprites/", "monsters/orc.BAM", "Über.bam", "notes.txt", "a b.bam", "jump.bam"],
    ["walk.bam", "clash/", "walk.bam"],
    ["in/", "...bam", "..bam", ".bam", "sub/...bam", "x.bam", ".hidden.bam"],
];

// The layout against the folders of tirvane-cli's bitmaps and its failure
// lines, and its sheets against tirvane-cli's.
function compareLayout(tirvane, sample, names) {
    const place = join(work, "layout"), out = join(work, "out");
    rmSync(place, {recursive: true, force: true});
    const inputs = [], paths = [];
    let folder = null;
    for (const name of names) {
        if (name.endsWith("/")) {
            inputs.push((folder = name.slice(0, -1)));
            continue;
        }
        const path = folder ? `${folder}/${name}` : name;
        mkdirSync(dirname(join(place, path)), {recursive: true});
        copyFileSync(sample, join(place, path));
        paths.push(path);
        if (!folder) inputs.push(name);
    }
    rmSync(out, {recursive: true, force: true});
    const run = spawnSync(resolve(cli), ["-q", "-o", out, ...inputs], {cwd: place, encoding: "utf8"});
    const written = statSync(out, {throwIfNoEntry: false}) ? readdirSync(out, {recursive: true}) : [];
    const cliSays = {
        folders: [...new Set(written.filter((n) => n.endsWith(".bmp")).map((n) => dirname(n).replace(/^\.$/, "")))].sort(),
        failures: run.stderr.trim().replace(/^tirvane-cli: /, "").split("\n").filter(Boolean).sort(),
    };
    const laidOut = tirvane.layout(paths);
    const moduleSays = laidOut.error !== null ? {folders: [], failures: [laidOut.error]} : {
        folders: laidOut.entries.filter((e) => e.folder !== null).map((e) => e.folder).sort(),
        failures: laidOut.entries.filter((e) => e.folder === null).map((e) => `${e.path}: ${e.failure}`).sort(),
    };
    if (JSON.stringify(moduleSays) !== JSON.stringify(cliSays))
        differ(names.join(" "), `layout ${JSON.stringify(moduleSays)} against ${JSON.stringify(cliSays)}`);

    rmSync(out, {recursive: true, force: true});
    spawnSync(resolve(cli), ["-q", "--sheet", "-o", out, ...inputs], {cwd: place});
    const cliSheets = statSync(out, {throwIfNoEntry: false}) ? readdirSync(out, {recursive: true}) : [];
    const sheets = cliSheets.filter((n) => n.endsWith(".png")).map((n) => n.slice(0, -4)).sort();
    const moduleSheets = (laidOut.entries ?? []).filter((e) => e.picture !== null).map((e) => e.picture).sort();
    if (JSON.stringify(moduleSheets) !== JSON.stringify(sheets))
        differ(names.join(" "), `sheets ${moduleSheets} against ${sheets}`);
}

// The module's RangeError against tirvane-cli's usage line, for the choices
// both refuse.
function compareRefusals(tirvane, sample) {
    const bytes = new Uint8Array(readFileSync(sample));
    const cases = [
        [() => tirvane.extract(bytes, {format: "webp"}), ["-f", "webp"]],
        [() => tirvane.extract(bytes, {format: "PNG", transparent: true}), ["-f", "PNG", "-t"]],
        [() => tirvane.extract(bytes, {transparent: true}), ["-t"]],
        [() => tirvane.extract(bytes, {format: "bmp", transparent: true}), ["-f", "bmp", "-t"]],
        [() => tirvane.sheet(bytes, {padding: -1}), ["--sheet", "--padding", "-1"]],
        [() => tirvane.sheet(bytes, {padding: 1.5}), ["--sheet", "--padding", "1.5"]],
        [() => tirvane.sheet(bytes, {padding: 1025}), ["--sheet", "--padding", "1025"]],
        [() => tirvane.sheet(bytes, {atlas: "Godot"}), ["--sheet", "--atlas", "Godot"]],
        [() => tirvane.sheet(bytes, {extrude: 17}), ["--sheet", "--extrude", "17"]],
        [() => tirvane.sheet(bytes, {fps: 51}), ["--sheet", "--fps", "51"]],
        [() => tirvane.sheet(bytes, {layout: "Grid"}), ["--sheet", "--layout", "Grid"]],
        [() => tirvane.sheet(bytes, {columns: 2}), ["--sheet", "--columns", "2"]],
        [() => tirvane.sheet(bytes, {layout: "grid", columns: 0}), ["--sheet", "--layout", "grid", "--columns", "0"]],
        [() => tirvane.sheet(bytes, {layout: "grid", pot: true}), ["--sheet", "--layout", "grid", "--pot"]],
        [() => tirvane.sheet(bytes, {maxSize: 63}), ["--sheet", "--max-size", "63"]],
        [() => tirvane.extract(bytes, {scale: 9}), ["--scale", "9"]],
        [() => tirvane.animate(bytes, {scale: 0}), ["-f", "gif", "--scale", "0"]],
        [() => tirvane.animate(bytes, {fps: 51}), ["-f", "gif", "--fps", "51"]],
        [() => tirvane.animate(bytes, {format: "apng", fps: 0}), ["-f", "apng", "--fps", "0"]],
    ];
    for (const [call, options] of cases) {
        const run = spawnSync(resolve(cli), ["-o", join(work, "refused"), ...options, sample], {encoding: "utf8"});
        const cliSays = `${run.status}: ${run.stderr.split("\n")[0].replace(/^tirvane-cli: /, "")}`;
        let moduleSays = "accepted";
        try {
            call();
        } catch (error) {
            moduleSays = `${error.constructor.name}: ${error.message}`;
        }
        if (moduleSays !== cliSays.replace(/^2: /, "RangeError: "))
            differ(options.join(" "), `the module says ${moduleSays}, tirvane-cli ${cliSays}`);
    }
}

// Each wrong argument refused with the error that names it.
function checkArguments(tirvane, sample) {
    const bytes = new Uint8Array(4);
    const ball = sample ? new Uint8Array(readFileSync(sample)) : bytes;
    const cases = [
        [() => tirvane.extract([1, 2]), "TypeError: bytes must be a Uint8Array"],
        [() => tirvane.list("walk.bam"), "TypeError: bytes must be a Uint8Array"],
        [() => tirvane.extract(bytes, "png"), "TypeError: options must be an object"],
        [() => tirvane.extract(bytes, {format: 1}), "TypeError: format must be a string"],
        [() => tirvane.extract(bytes, {format: "png", transparent: "yes"}), "TypeError: transparent must be a boolean"],
        [() => tirvane.extract(bytes, {fromat: "png"}), 'RangeError: there is no option "fromat"'],
        [() => tirvane.extract(bytes, {folder: "a/../b"}),
         'RangeError: folder "a/../b" is not a relative path of usable names'],
        [() => tirvane.sheet(bytes, {padding: "2"}), "TypeError: padding must be a number"],
        [() => tirvane.sheet(bytes, {name: "../walk"}),
         'RangeError: name "../walk" is not a relative path of usable names'],
        [() => tirvane.sheet(bytes, {name: "C:walk"}),
         'RangeError: name "C:walk" is not a relative path of usable names'],
        [() => tirvane.extract(bytes, {format: "gif"}),
         "RangeError: extract makes the formats bmp and png; animate makes gif, apng and aseprite"],
        [() => tirvane.animate(bytes, {format: "png"}), "RangeError: animate makes the formats gif, apng and aseprite"],
        [() => tirvane.animate(bytes, {fps: "10"}), "TypeError: fps must be a number"],
        [() => tirvane.layout("walk.bam"), "TypeError: paths must be an array of strings"],
        [() => tirvane.layout([1]), "TypeError: paths must be an array of strings"],
        // Values JSON cannot carry whole: named, never an opaque exception of the module.
        [() => tirvane.animate(bytes, {fps: NaN}), "RangeError: fps must be a finite number"],
        [() => tirvane.extract(bytes, {first: Infinity}), "RangeError: first must be a finite number"],
        [() => tirvane.extract(bytes, {last: -Infinity}), "RangeError: last must be a finite number"],
        [() => tirvane.sheet(bytes, {padding: NaN}), "RangeError: padding must be a finite number"],
        [() => tirvane.preview(bytes, {frame: NaN}), "RangeError: frame must be a finite number"],
        [() => tirvane.preview(bytes, {step: Infinity}), "RangeError: step must be a finite number"],
        [() => tirvane.sheet(bytes, {name: "walk\uD800"}), "TypeError: name must be well-formed UTF-16"],
        [() => tirvane.extract(bytes, {folder: "\uDC00"}), "TypeError: folder must be well-formed UTF-16"],
        [() => tirvane.layout(["sprites/\uD800.bam"]), "TypeError: paths must be well-formed UTF-16"],
        [() => tirvane.extract(ball, {first: 9}), "RangeError: first is 9, beyond the file's 8 frames"],
        [() => tirvane.extract(ball, {first: 3, last: 2}), "RangeError: first is after last"],
    ];
    for (const [call, expected] of cases) {
        let said = "accepted";
        try {
            call();
        } catch (error) {
            said = `${error.constructor.name}: ${error.message}`;
        }
        if (said !== expected) differ("arguments", `${call.toString()} says ${said}, not ${expected}`);
    }
}

const files = inputs.flatMap((input) =>
    statSync(input).isDirectory() ? readdirSync(input).filter((n) => n.endsWith(".bam")).map((n) => join(input, n))
                                  : [input]);
const tirvane = await createTirvane();
for (const file of files) {
    const bytes = new Uint8Array(readFileSync(file));
    compareFrames(tirvane, file, bytes);
    compareListing(tirvane, file, bytes);
    compareSheet(tirvane, file, bytes);
    compareAnimations(tirvane, file, bytes);
}
const sample = files.find((file) => basename(file) === "bouncing-ball.bam");
if (!sample) differ("the inputs", "no bouncing-ball.bam to lay out");
for (const names of sample ? layouts : []) compareLayout(tirvane, sample, names);
if (sample) compareRefusals(tirvane, sample);
checkArguments(tirvane, sample);
compareProductTable(tirvane);
// The product table the module exports is the one tirvane-cli's help, and
// the bash completion and the manual page it makes, offer.
function compareProductTable(tirvane) {
    const {formats, fps, padding, extrude, sheet} = tirvane.products;
    const said = (...words) => spawnSync(cli, words, {encoding: "utf8"}).stdout;
    const [help, completion, manual] = [said("--help"), said("--generate", "complete-bash"), said("--generate", "man")];
    const completed = completion.match(/--format\) mapfile -t COMPREPLY < <\(compgen -W '([^']*)'/)?.[1];
    if (completed !== formats.map((format) => format.name).join(" "))
        differ("the product table", `the completion offers the formats ${completed}`);
    const atlases = completion.match(/--atlas\) mapfile -t COMPREPLY < <\(compgen -W '([^']*)'/)?.[1];
    if (atlases !== sheet.atlases.map((atlas) => atlas.name).join(" "))
        differ("the product table", `the completion offers the atlases ${atlases}`);
    const rate = `${fps.least} to ${fps.most} (default ${fps.default})`, gap = `(default ${padding.default})`;
    const ring = `${extrude.least} to ${extrude.most} (default ${extrude.default})`;
    for (const [what, text] of [["the help", help], ["the manual page", manual]]) {
        if (![rate, gap, ring].every((limit) => text.includes(limit)))
            differ("the product table", `${what} says other limits`);
        const unnamed = sheet.atlases.filter((atlas) => !new RegExp(`\\b${atlas.name}\\b`).test(text));
        if (unnamed.length > 0) differ("the product table", `${what} leaves out ${unnamed.map((a) => a.name)}`);
        const missing = formats.filter((format) => !new RegExp(`\\b${format.name}\\b`).test(text));
        if (missing.length > 0) differ("the product table", `${what} leaves out ${missing.map((f) => f.name)}`);
    }
    // The help names each product's files, and notes a format as the table does.
    const named = [...formats.filter(({kind}) => kind === "animation").map(({name, extension}) => [`-f ${name}`, `NAME${extension}`]).flat(),
                   ...formats.filter(({note}) => note).map(({name, note}) => `${name} (${note})`),
                   ...sheet.atlases.map(({extension}) => `NAME${extension}`), `NAME${sheet.extension}`];
    const unsaid = named.filter((words) => !help.includes(words));
    if (unsaid.length > 0) differ("the product table", `the help does not say ${unsaid}`);
    // tirvane-cli counts what it made in the table's nouns.
    const out = mkdtempSync(join(tmpdir(), "tirvane-nouns-"));
    const products = [...formats.map(({name, noun}) => [["-f", name], noun]), [["--sheet"], sheet.noun]];
    for (const [options, noun] of sample ? products : []) {
        const said = spawnSync(cli, ["-o", out, ...options, sample], {encoding: "utf8"}).stdout;
        if (!new RegExp(`\\b\\d+ ${noun}s? written to `).test(said)) differ("the product table", `${options} says ${said}`);
    }
    rmSync(out, {recursive: true, force: true});
}

// A canvas larger than a frame may be: refused, and the meaning names it.
if (sample) {
    const wide = Buffer.from(readFileSync(sample));
    const entries = wide.readUInt32LE(12);
    wide.writeUInt16LE(65535, entries);
    wide.writeUInt16LE(65535, entries + 12 + 2);
    const {error, meaning} = tirvane.animate(new Uint8Array(wide), {format: "gif"});
    if (error !== "Fehler bei Bereichsprüfung." || !meaning?.includes("canvas") || !meaning.includes("65535 x 65535"))
        differ("a canvas of 65535 x 65535", `${error} ${meaning}`);
}
// A path that names no file is taken as none, as a folder's own path is.
const unnamed = tirvane.layout([""]).entries.length + tirvane.layout(["", "walk.bam"]).entries.length;
if (unnamed !== 1) differ("paths that name no file", `${unnamed} entries for "" and walk.bam`);
// The module keeps to the names Windows takes, where its ZIPs are unpacked.
const windows = tirvane.layout(["in/CON.bam", "in/x..bam", "in/x.bam", "in/a:b.bam"]).entries;
if (JSON.stringify(windows.map((e) => e.folder)) !== JSON.stringify([null, null, null, "x"]))
    differ("names Windows refuses", JSON.stringify(windows));
// The bare module names what is wrong with its own call, and says out of
// memory only when memory ran out: a kind it does not make is a TypeError,
// and a deflate that is missing or breaks is a fault, not a want of memory.
if (sample) {
    const bytes = readFileSync(sample);
    const make = (core, request) => {
        const at = core._TirvaneInput(bytes.length);
        core.HEAPU8.set(bytes, at);
        const answer = JSON.parse(core.ccall("TirvaneMake", "string", ["string"], [JSON.stringify(request)]));
        core._TirvaneRelease();
        return answer.wrongType ?? answer.error;
    };
    const broken = (onPiece) => ({push: () => { throw new TypeError("not a stream"); }, onPiece});
    const outcomes = [
        make(await createTirvaneModule({}), {kind: "frames", format: "png"}),
        make(await createTirvaneModule({deflate: broken}), {kind: "frames", format: "png"}),
        make(await createTirvaneModule({deflate: () => { throw new RangeError("no memory"); }}),
             {kind: "frames", format: "png"}),
        make(await createTirvaneModule({}), {kind: "Frames"}),
    ];
    const expected = [
        "program fault: the module's deflate failed: it was made without one, or its stream broke.",
        "program fault: the module's deflate failed: it was made without one, or its stream broke.",
        "Zu wenig Arbeitsspeicher.",
        'kind "Frames" is not frames, sheet or animation',
    ];
    if (JSON.stringify(outcomes) !== JSON.stringify(expected))
        differ("the bare module", `says ${JSON.stringify(outcomes)}`);
}
rmSync(work, {recursive: true, force: true});
for (const line of differences) console.log(line);
console.log(`${files.length} files and ${layouts.length} layouts compared, ${differences.length} differences`);
process.exit(differences.length === 0 && files.length > 0 ? 0 : 1);
