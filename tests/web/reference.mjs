// The yardsticks of the web tests: what tirvane-cli writes and says, and what
// a PNG picture shows.
import {spawnSync} from "node:child_process";
import {readdirSync, readFileSync, rmSync, statSync} from "node:fs";
import {join} from "node:path";
import {decodeIndexedPng} from "./png.mjs";

// tirvane-cli run on INPUTS into OUT, emptied first: every file it wrote, by
// its path inside OUT ("/" between folders), and what it said, or null. A
// lone file's failure in a sheet run is told behind the file's name, as in a
// collection; the name is left out.
export function tirvaneCli(cli, out, inputs, options = []) {
    rmSync(out, {recursive: true, force: true});
    const run = spawnSync(cli, ["-q", ...options, "-o", out, ...inputs], {encoding: "utf8"});
    const files = {};
    const names = statSync(out, {throwIfNoEntry: false}) ? readdirSync(out, {recursive: true}) : [];
    for (const name of names)
        if (statSync(join(out, name)).isFile()) files[name.replaceAll("\\", "/")] = readFileSync(join(out, name));
    const said = run.stderr.trim();
    return {files, error: (inputs.length === 1 ? said.replace(`${inputs[0]}: `, "") : said) || null};
}

// What a PNG picture shows: its size and every pixel's red, green, blue and alpha.
export function pixels(png, unzlib) {
    const {width, height, rgba} = decodeIndexedPng(png, unzlib);
    return `${width}x${height}:${Buffer.from(rgba).toString("base64")}`;
}
