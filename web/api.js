// The API of tirvane.js, in Node and in a page alike:
//   const tirvane = await createTirvane();
//   tirvane.extract(bytes, {format: "bmp" | "png", transparent}) -> {pictures: [{name, bytes}], error}
//   tirvane.list(bytes) -> the file's header, frames and error
//   tirvane.sheet(bytes, {name, transparent, padding}) -> {png, json, error}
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
