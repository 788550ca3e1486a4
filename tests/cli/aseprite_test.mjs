// tirvane-cli -f aseprite and --palette, read by independent readers: two
// npm readers of the Aseprite format (ase-parser, and aseprite, generated
// from a Kaitai description) must each give, frame by frame, the indices of
// the frame's own PNG picture where the canvas shows it, with the palette,
// the transparent index, the durations and the tag as written. Both skip
// what they do not know, so a strict walk of our own holds every count and
// size to the format. The palettes are read by anypalette, and their fields
// that readers forgive are checked here.
// Usage: node aseprite_test.mjs CLI MAKEBAM   (tests/browser's packages installed)
import {spawnSync} from "node:child_process";
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";
import {inflateSync} from "node:zlib";
import {check, finish} from "../lib/check.mjs";
import {decodeIndices} from "../web/png.mjs";

const [cli, makebam] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "browser", "package.json"));
const AseParser = require("ase-parser");
const KaitaiAseprite = require("aseprite");
const AnyPalette = require("anypalette");
const work = mkdtempSync(join(tmpdir(), "tirvane-aseprite-"));

const run = (...args) => spawnSync(cli, ["-q", ...args], {encoding: "utf8"});
function made(name, text) {
    writeFileSync(join(work, `${name}.txt`), text);
    spawnSync(makebam, [join(work, `${name}.txt`), join(work, `${name}.bam`)]);
    return join(work, `${name}.bam`);
}

// Odd and even size differences, an empty frame, frames alike apart; a frame
// held for three frames; 300 frames taking turns; none at all.
spawnSync("python3", [join(here, "..", "lib", "bam.py"), "steps", makebam, work]);
const files = {
    steps: join(work, "steps.bam"),
    held: made("held", "colour a 10 200 30\ncolour b 250 0 90\nframe\nab.\n.ba\nframe\nab.\n.ba\nframe\nab.\n.ba\nframe\nb\n"),
    none: made("none", "colour a 1 2 3\n"),
};
spawnSync("python3", [join(here, "..", "lib", "bam.py"), "alternating", join(work, "long.bam"), "300", "9", "6", "2", "1"]);
files.long = join(work, "long.bam");

// What tirvane-cli says the file holds: each frame's size, and its indices as
// its PNG picture holds them (scaled as asked), whose palette is the file's.
function expected(file, scale) {
    const [listing] = JSON.parse(run("--list", "--json", file).stdout);
    const out = join(work, "png");
    rmSync(out, {recursive: true, force: true});
    run("-f", "png", "-t", "--scale", String(scale), "-o", out, file);
    const frames = listing.frames.map(({number, width, height}) => ({
        indices: width * height > 0 ? decodeIndices(readFileSync(join(out, `${number}.png`)), inflateSync).indices : null,
        width, height,
    }));
    const canvas = {width: Math.max(1, ...frames.map((f) => f.width)), height: Math.max(1, ...frames.map((f) => f.height))};
    return {frames, canvas};
}

// A reader's frames as [{x, y, width, height, indices} or null], linked cels
// followed to the cel they show.
function aseParserFrames(bytes) {
    const ase = new AseParser(bytes, "file");
    ase.parse();
    const frames = ase.frames.map((frame) => frame.cels[0] ?? null);
    return {
        header: {frames: ase.numFrames, width: ase.width, height: ase.height, depth: ase.colorDepth,
                 transparent: ase.paletteIndex, colours: ase.numColors},
        cels: frames.map((cel) => cel && {x: cel.xpos, y: cel.ypos, width: cel.w, height: cel.h,
                                          indices: Buffer.from(cel.rawCelData).toString("base64")}),
        palette: ase.palette.colors.map(({red, green, blue, alpha}) => [red, green, blue, alpha]),
        durations: ase.frames.map((frame) => frame.frameDuration),
        tags: ase.tags.map(({name, from, to, animDirection}) => ({name, from, to, direction: animDirection})),
        layers: ase.layers.map(({name, flags}) => ({name, visible: flags.visible, background: flags.background})),
    };
}

function kaitaiFrames(bytes) {
    const ase = KaitaiAseprite.parse(bytes);
    const chunksOf = (frame, type) => frame.chunks.filter((chunk) => chunk.type === type).map((chunk) => chunk.data);
    const cels = ase.frames.map((frame) => chunksOf(frame, 0x2005)[0] ?? null);
    const shown = (cel) => (cel?.type === 1 ? cels[cel.frameLink] : cel);
    return {
        header: {frames: ase.header.numFrames, width: ase.header.width, height: ase.header.height,
                 depth: ase.header.pixelFormat, transparent: ase.header.transparentIndex, colours: ase.header.numColors},
        cels: cels.map((cel) => cel && {x: cel.x, y: cel.y, width: shown(cel).width, height: shown(cel).height,
                                        indices: Buffer.from(shown(cel).pixels).toString("base64")}),
        palette: chunksOf(ase.frames[0], 0x2019)[0].entries.map(({r, g, b, a}) => [r, g, b, a]),
        durations: ase.frames.map((frame) => frame.header.duration),
    };
}

// Every frame size, chunk size and count exact, as a reader that jumps by
// sizes and one that reads in order both need: a list of what is wrong.
function strictWalk(bytes) {
    const faults = [];
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (view.getUint32(0, true) !== bytes.length) faults.push("the header's size is not the file's");
    if (view.getUint16(4, true) !== 0xA5E0) faults.push("no magic number");
    let at = 128;
    for (let frame = 0; frame < view.getUint16(6, true); ++frame) {
        const size = view.getUint32(at, true), end = at + size;
        const oldCount = view.getUint16(at + 6, true), newCount = view.getUint32(at + 12, true);
        if (view.getUint16(at + 4, true) !== 0xF1FA) faults.push(`frame ${frame}: no magic number`);
        if (oldCount !== newCount) faults.push(`frame ${frame}: counts ${oldCount} and ${newCount}`);
        let chunks = 0;
        for (at += 16; at < end; ++chunks) {
            const chunkSize = view.getUint32(at, true), type = view.getUint16(at + 4, true);
            const fields = documentedSize(type, bytes.subarray(at + 6, at + chunkSize), view, at);
            if (fields !== chunkSize - 6) faults.push(`frame ${frame}: chunk ${type.toString(16)} of ${chunkSize - 6} bytes holds ${fields}`);
            at += chunkSize;
        }
        if (at !== end || chunks !== newCount) faults.push(`frame ${frame}: ${chunks} chunks in ${size} bytes, said ${newCount}`);
    }
    if (at !== bytes.length) faults.push(`${bytes.length - at} bytes after the last frame`);
    return faults;
}

// The length of a chunk's documented fields, read from its data.
function documentedSize(type, data, view, at) {
    const word = (offset) => view.getUint16(at + 6 + offset, true);
    const string = (offset) => 2 + word(offset);
    if (type === 0x2019) return 20 + 6 * (view.getUint32(at + 14, true) - view.getUint32(at + 10, true) + 1);
    if (type === 0x2004) return 16 + string(16);
    if (type === 0x2018) return 10 + 17 + string(27);  // one tag
    if (type === 0x2005 && word(7) === 1) return 18;
    if (type === 0x2005) {  // the compressed pixels, which must inflate to exactly width x height
        const pixels = inflateSync(data.subarray(20));
        return pixels.length === word(16) * word(18) ? data.length : -1;
    }
    return -2;
}

const duration = (k, fps) => Math.round(1000 * (k + 1) / fps) - Math.round(1000 * k / fps);
for (const [name, options, scale, fps] of [["steps", [], 1, 10], ["steps", ["--scale", "3"], 3, 10],
                                           ["held", ["--fps", "7"], 1, 7], ["long", [], 1, 10], ["none", [], 1, 10]]) {
    const what = `${name} ${options.join(" ")}`;
    const out = join(work, "ase");
    rmSync(out, {recursive: true, force: true});
    const status = run("-f", "aseprite", ...options, "--palette", "hex", "-o", out, files[name]).status;
    const bytes = readFileSync(join(out, `${name}.aseprite`));
    const colours = readFileSync(join(out, `${name}.hex`), "utf8").trim().split("\n")
        .map((hex) => [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)).concat(255));
    const {frames, canvas} = expected(files[name], scale);
    const count = Math.max(1, frames.length);
    const cels = frames.map((frame) => frame.indices && {
        x: scale * Math.floor((canvas.width - frame.width) / 2), y: scale * Math.floor((canvas.height - frame.height) / 2),
        width: scale * frame.width, height: scale * frame.height, indices: Buffer.from(frame.indices).toString("base64"),
    });
    if (frames.length === 0) cels.push(null);
    const header = {frames: count, width: scale * canvas.width, height: scale * canvas.height, depth: 8, transparent: 0,
                    colours: 256};
    const durations = Array.from({length: count}, (_, k) => duration(k, fps));
    for (const [reader, read] of [["ase-parser", aseParserFrames], ["aseprite (Kaitai)", kaitaiFrames]]) {
        const got = read(bytes);
        check(`${what}: ${reader} reads the header, every frame's cel where the canvas shows it, the palette and durations`,
              [0, header, cels, colours, durations], [status, got.header, got.cels, got.palette, got.durations]);
        if (got.tags) {
            check(`${what}: ${reader} reads one tag over every frame, forward, and one layer that is no background`,
                  [[{name, from: 0, to: count - 1, direction: "Forward"}], [{name: "frames", visible: true, background: false}]],
                  [got.tags, got.layers]);
        }
    }
    check(`${what}: every count and size exact`, [], strictWalk(bytes));
}
// A frame like the one before it links to its cel.
const heldFile = join(work, "held-ase");
run("-f", "aseprite", "-o", heldFile, files.held);
const heldCels = KaitaiAseprite.parse(readFileSync(join(heldFile, "held.aseprite"))).frames
    .map((frame) => frame.chunks.find((chunk) => chunk.type === 0x2005).data)
    .map((cel) => (cel.type === 1 ? `linked to ${cel.frameLink}` : "compressed"));
check("frames like the one before them: linked cels", ["compressed", "linked to 0", "linked to 0", "compressed"], heldCels);

// Refused with a line that names the option.
const refusals = [["--opaque"], ["--canvas"], ["--sheet"], ["--list"]].map((options) => {
    const said = run("-f", "aseprite", ...options, "-o", join(work, "refused"), files.steps);
    return `${said.status}: ${said.stderr.split("\n")[0].includes(options[0])}`;
});
check("-f aseprite with --opaque, --canvas, --sheet or --list: status 2, the option named", Array(4).fill("2: true"), refusals);
const seeThrough = join(work, "see-through");
run("-f", "aseprite", "-t", "-o", seeThrough, files.steps);
run("-f", "aseprite", "-o", join(work, "plain"), files.steps);
check("-t changes no byte", true,
      readFileSync(join(seeThrough, "steps.aseprite")).equals(readFileSync(join(work, "plain", "steps.aseprite"))));

// The palettes: read by anypalette as their formats, 256 colours the same;
// the fields the readers forgive, here.
const palettes = join(work, "palettes");
run("--palette", "gpl,act,pal,hex", "-o", palettes, files.steps);
const hex = readFileSync(join(palettes, "steps.hex"), "utf8");
const hexColours = hex.trim().split("\n").map((line) => `rgb(${[0, 2, 4].map((i) => parseInt(line.slice(i, i + 2), 16)).join(", ")})`);
for (const [extension, format] of [["gpl", "GIMP palette"], ["act", "Adobe Color Table"], ["pal", "Paint Shop Pro palette"]]) {
    const data = readFileSync(join(palettes, `steps.${extension}`));
    const read = await new Promise((done) => AnyPalette.loadPalette({data, fileName: `steps.${extension}`},
        (error, palette, loaded) => done(error ? String(error) : {format: loaded.name, colours: palette.map(String)})));
    check(`${extension}: anypalette reads a ${format} of the same 256 colours`, {format, colours: hexColours}, read);
}
const gpl = readFileSync(join(palettes, "steps.gpl"), "utf8").split("\n");
const act = readFileSync(join(palettes, "steps.act"));
const pal = readFileSync(join(palettes, "steps.pal"), "latin1");
check("the palettes' own fields: gpl's head and lines, act's size, count and transparent index, pal's count and CR LF, hex's lines",
      [["GIMP Palette", "Name: steps", "Columns: 16", "#"], 261, 772, [1, 0, 0, 0], "JASC-PAL\r\n0100\r\n256\r\n", 260, true,
       256, true],
      [gpl.slice(0, 4), gpl.length, act.length, [...act.subarray(768)], pal.slice(0, 21), pal.split("\r\n").length,
       !pal.replaceAll("\r\n", "").includes("\n"), hex.trim().split("\n").length, /^([0-9a-f]{6}\n){256}$/.test(hex)]);

rmSync(work, {recursive: true, force: true});
finish();
