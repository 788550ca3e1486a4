// The API of tirvane.js, in Node and in a page alike:
//   const tirvane = await createTirvane();
//   tirvane.products -> {formats: [{name, kind: "frames" | "animation", title,
//     note, noun, extension, mime, seeThrough, compressed}], sheet: {format,
//     noun, defaultName, extension, mime, atlases, defaultAtlas, mostSide}, fps,
//     padding, extrude, columns, scale, frameNumbers, defaultAnimationName,
//     choices: [{name, type, takers, range}]}: the core's product table,
//     each limit as {least, most, default}; the sheet's layouts as
//     sheet.layouts [{name, title}] and sheet.defaultLayout; choices, every
//     option of the calls below, which call takes it ("frames" for extract,
//     "sheet", "animation" for animate, "listing" for list, "preview",
//     "layout"), and a number's range
//   tirvane.extract(bytes, {format: "bmp" | "png", transparent, canvas, folder, first, last, scale})
//     -> {pictures: [{name, bytes}], error, meaning}: "1.bmp", ..., or
//     "FOLDER/1.bmp", ...; frames first to last only, when given (first
//     beyond the file's frames, or after last, is a RangeError); with
//     canvas, each the animation's canvas, as tirvane-cli --canvas; with
//     scale N, each pixel a block of N x N, as tirvane-cli --scale, in
//     extract, sheet and animate alike
//   tirvane.list(bytes, {first, last}) -> the file's header, frames and error,
//     as tirvane-cli --list --json says, and meaning
//   tirvane.preview(bytes, {frame, step}) -> {width, height, rgba, error, meaning}:
//     the frame as RGBA, runs see-through, every step-th pixel of every step-th row
//   tirvane.sheet(bytes, {name, dash, transparent, padding, atlas, extrude, pot, fps, layout, columns, maxSize,
//     scale}) -> {pictures: [NAME.png, its atlas], png, atlas, json, error, meaning}:
//     with maxSize, frames beyond one sheet go on further ones, pictures
//     [NAME-0.png, NAME-1.png, ..., their atlases], png and atlas the first's,
//     dash ("-" unless given, as layout gives it) before each number;
//     atlas "hash" (the default, NAME.json), "aseprite" (NAME.json), "godot"
//     or "godot3" (NAME.tres) or "libgdx" (NAME.atlas), its text in atlas, and in json
//     too when it is JSON; NAME may hold folders; see-through unless
//     transparent is false, as tirvane-cli --sheet is unless --opaque
//   tirvane.animate(bytes, {format: "gif" | "apng" | "aseprite", transparent, fps, name, scale})
//     -> {bytes, name: "NAME.gif", "NAME.png" or "NAME.aseprite", error, meaning}:
//     one animated picture, as tirvane-cli -f gif, apng or aseprite makes it;
//     NAME may hold folders; pictures, it and its palettes
//   tirvane.palette(bytes, {format: "gpl" | "act" | "pal" | "hex", name})
//     -> {bytes, name: "NAME.gpl", ..., error, meaning}: the file's 256 colours
//     as tirvane-cli --palette writes them, named NAME ("palette" unless given);
//     extract, sheet and animate take palettes too, as "gpl,act", and give
//     them with their pictures
//   tirvane.layout(paths, {kind: "frames" | "sheet" | "animation", atlas})
//     -> {entries: [{path, folder, picture, dash}], error}: where tirvane-cli
//     would write each file's pictures, its sheet or its animation, and the
//     dash before the number of each of several sheets; paths are
//     names alone ("walk.bam") or a folder's name, "/" and the path inside it
//     ("sprites/orc.BAM"); a path that names no file ("", "sprites/") is left
//     out; picture is the sheet's or animation's name without extension; a
//     file whose name cannot be a folder's has folder null and a
//     failure; error is the message of two files meeting in one folder, and
//     entries then null.
// bytes are a Uint8Array; error is the message the window shows, or null, and
// meaning what it means for the file in one English sentence, or null. An
// argument of the wrong type, or a string that is not well-formed UTF-16,
// throws a TypeError naming it; a number that is not finite, an option that
// does not exist or a choice that tirvane-cli refuses, a RangeError (the
// last with tirvane-cli's sentence).
async function createTirvane() {
    // Deflate as the core asks for it: a stream of pushes, each compressed
    // piece handed on as it is made, by pako, which writes zlib's bytes: a
    // picture is the same file as tirvane-cli's.
    const deflate = (onPiece) => {
        const stream = new tirvanePako.Deflate({level: 1});
        stream.onData = onPiece;
        // The core says last as a number; pako would read 1 as a partial flush.
        return {push: (bytes, last) => stream.push(bytes, Boolean(last))};
    };
    const core = await createTirvaneModule({deflate});

    const call = (name, request) => JSON.parse(core.ccall(name, "string", ["string"], [JSON.stringify(request)]));

    // A value of the type, as JSON carries it to the core whole: a finite
    // number, a string of well-formed UTF-16.
    function checkValue(name, value, type) {
        if (typeof value !== type) throw new TypeError(`${name} must be a ${type}`);
        if (type === "number" && !Number.isFinite(value)) throw new RangeError(`${name} must be a finite number`);
        if (type === "string" && !value.isWellFormed()) throw new TypeError(`${name} must be well-formed UTF-16`);
    }

    // The options as given, each of its type; an unknown one is refused.
    function checked(options, types) {
        if (options === undefined) return {};
        if (options === null || typeof options !== "object" || Array.isArray(options))
            throw new TypeError("options must be an object");
        for (const [key, value] of Object.entries(options)) {
            if (!(key in types)) throw new RangeError(`there is no option "${key}"`);
            if (value !== undefined) checkValue(key, value, types[key]);
        }
        return options;
    }

    // The file's bytes in the module's memory for the call, and nothing left behind it.
    function withInput(bytes, work) {
        if (!(bytes instanceof Uint8Array)) throw new TypeError("bytes must be a Uint8Array");
        try {
            const at = core._TirvaneInput(bytes.length);
            if (at) core.HEAPU8.set(bytes, at);
            return work();
        } finally {
            core._TirvaneRelease();
        }
    }

    function refusedOr(answer) {
        if (answer.wrongType !== undefined) throw new TypeError(answer.wrongType);
        if (answer.refused !== undefined) throw new RangeError(answer.refused);
        return answer;
    }

    // The pictures copied out of the module's memory; a copy the browser
    // cannot make is the core's message too.
    function answered(answer) {
        refusedOr(answer);
        try {
            const pictures = answer.pictures.map(({name, at, size}) => ({name, bytes: core.HEAPU8.slice(at, at + size)}));
            return {pictures, error: answer.error, meaning: answer.meaning};
        } catch (failure) {
            if (!(failure instanceof RangeError)) throw failure;
            const {error, meaning} = JSON.parse(core.ccall("TirvaneOutOfMemory", "string", [], []));
            return {pictures: [], error, meaning};
        }
    }

    // The formats with their kinds, extensions and types, and the limits and
    // defaults of the choices, as the core states them.
    const products = JSON.parse(core.ccall("TirvaneProducts", "string", [], []));
    // The choices a call takes, each with its type, from the core's table.
    const takes = (call) => Object.fromEntries(products.choices.filter(({takers}) => takers.includes(call))
        .map(({name, type}) => [name, type]));

    return {
        products,

        extract(bytes, options) {
            const request = checked(options, takes("frames"));
            return withInput(bytes, () => answered(call("TirvaneMake", {kind: "frames", ...request})));
        },

        list(bytes, options) {
            const request = checked(options, takes("listing"));
            return withInput(bytes, () => refusedOr(call("TirvaneList", request)));
        },

        preview(bytes, options) {
            const request = checked(options, takes("preview"));
            return withInput(bytes, () => {
                const {width, height, at, size, error, meaning} = refusedOr(call("TirvanePreview", request));
                if (error !== null) return {width: 0, height: 0, rgba: null, error, meaning};
                const rgba = new Uint8ClampedArray(core.HEAPU8.slice(at, at + size).buffer);
                return {width, height, rgba, error, meaning};
            });
        },

        sheet(bytes, options) {
            const request = checked(options, takes("sheet"));
            return withInput(bytes, () => {
                const {pictures, error, meaning} = answered(call("TirvaneMake", {kind: "sheet", ...request}));
                if (error !== null) return {pictures, png: null, atlas: null, json: null, error, meaning};
                const {atlases, defaultAtlas} = products.sheet;
                const {mime, extension} = atlases.find(({name}) => name === (request.atlas ?? defaultAtlas));
                // The sheets come first, then their atlases: of several, the first's.
                const atlas = new TextDecoder().decode(pictures.find(({name}) => name.endsWith(extension)).bytes);
                const json = mime === "application/json" ? atlas : null;
                return {pictures, png: pictures[0].bytes, atlas, json, error, meaning};
            });
        },

        animate(bytes, options) {
            const request = checked(options, takes("animation"));
            return withInput(bytes, () => {
                const {pictures, error, meaning} = answered(call("TirvaneMake", {kind: "animation", ...request}));
                return {bytes: pictures[0]?.bytes ?? null, name: pictures[0]?.name ?? null, pictures, error, meaning};
            });
        },

        palette(bytes, options) {
            const request = checked(options, takes("palette"));
            return withInput(bytes, () => {
                const {pictures, error, meaning} = answered(call("TirvanePalette", request));
                return {bytes: pictures[0]?.bytes ?? null, name: pictures[0]?.name ?? null, error, meaning};
            });
        },

        layout(paths, options) {
            if (!Array.isArray(paths) || !paths.every((path) => typeof path === "string"))
                throw new TypeError("paths must be an array of strings");
            for (const path of paths) checkValue("paths", path, "string");
            const request = checked(options, takes("layout"));
            return refusedOr(call("TirvaneLayout", {...request, paths}));
        },
    };
}

// createTirvaneModule, the bare module under the API, for its own tests.
if (typeof module === "object" && module.exports) module.exports = {createTirvane, createTirvaneModule};
