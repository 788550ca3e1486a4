// The API of tirvane.js, in Node and in a page alike:
//   const tirvane = await createTirvane();
//   tirvane.extract(bytes, {format: "bmp" | "png", transparent}) -> {pictures: [{name, bytes}], error}
//   tirvane.list(bytes) -> the file's header, frames and error
//   tirvane.sheet(bytes, {name, transparent, padding}) -> {png, json, error}
//   tirvane.layout(paths) -> {entries: [{path, folder}], error}: where tirvane-cli
//     would write each file's pictures; paths are names alone ("walk.bam") or a
//     folder's name, "/" and the path inside it ("sprites/orc.BAM"); a file whose
//     name cannot be a folder's has folder null and a failure; error is the
//     message of two files meeting in one folder, and entries then null.
// bytes are a Uint8Array; error is the message the window shows, or null.
async function createTirvane() {
    const core = await createTirvaneModule();
    const FS = core.FS;
    const input = "/input.bam";
    const output = "/output";

    function call(name, types, args) {
        return JSON.parse(core.ccall(name, "string", types, args));
    }
    // The input in place for the call, and nothing left of the call behind it.
    function withInput(bytes, work) {
        if (!(bytes instanceof Uint8Array)) throw new TypeError("tirvane: the file's bytes must be a Uint8Array");
        FS.writeFile(input, bytes);
        try {
            return work();
        } finally {
            FS.unlink(input);
            if (FS.analyzePath(output).exists) {
                for (const name of FS.readdir(output)) if (name !== "." && name !== "..") FS.unlink(`${output}/${name}`);
                FS.rmdir(output);
            }
        }
    }

    return {
        extract(bytes, {format = "bmp", transparent = false} = {}) {
            if (format !== "bmp" && format !== "png") throw new RangeError(`tirvane: no format "${format}"`);
            const kind = format === "bmp" ? 0 : transparent ? 2 : 1;
            return withInput(bytes, () => {
                const outcome = call("TirvaneExtract", ["string", "string", "number"], [input, output, kind]);
                const pictures = [];
                for (let number = 1; number <= outcome.pictures; ++number) {
                    const name = `${number}.${format}`;
                    pictures.push({name, bytes: FS.readFile(`${output}/${name}`)});
                }
                return {pictures, error: outcome.error};
            });
        },

        layout(paths) {
            if (!Array.isArray(paths) || !paths.every((path) => typeof path === "string"))
                throw new TypeError("tirvane: the paths must be an array of strings");
            return call("TirvaneLayout", ["string"], [JSON.stringify(paths)]);
        },

        list(bytes) {
            return withInput(bytes, () => call("TirvaneList", ["string"], [input]));
        },

        sheet(bytes, {name = "sheet", transparent = false, padding = 1} = {}) {
            if (!Number.isInteger(padding) || padding < 0 || padding > 1024)
                throw new RangeError("tirvane: padding must be a whole number from 0 to 1024");
            // A name, never a path.
            const safe = String(name).replace(/[\/\\\0]/g, "_").replace(/^\.*$/, "sheet");
            return withInput(bytes, () => {
                const sheet = `${output}/${safe}`;
                const outcome = call("TirvaneSheet", ["string", "string", "number", "number"],
                                     [input, sheet, transparent ? 1 : 0, padding]);
                if (outcome.error !== null) return {png: null, json: null, error: outcome.error};
                return {png: FS.readFile(`${sheet}.png`), json: FS.readFile(`${sheet}.json`, {encoding: "utf8"}), error: null};
            });
        },
    };
}

if (typeof module === "object" && module.exports) module.exports = {createTirvane};
