// The page's worker, started for each of its readers, which read and show
// the files, and for each of its makers, which make the downloads, so that
// stopping a download stops no reading. Each creates
// the module once and answers the page's requests, so the page never waits
// on the core. A file's frames are checked a slice at a time, so that a
// request to let it go, or any other, is answered between slices; pictures
// are made only for the frames the page shows, each scaled down to a bounded
// size. The page replaces a whole worker to stop everything it does at once.
let ready = createTirvane();

// The cards the page shows, of those this worker reads: a card's number ->
// its file, as picked, its bytes on disk.
const shownCards = new Map();

// The bytes of the files last read or pictured, so that a card played or
// paged reads its file once; the others are read again when the page asks,
// and a whole game's files are not all in memory.
const recent = new Map();  // a card's number -> its file's bytes, the latest last
const MostRecent = 8;

// The page hands over files as they were picked; reading them here keeps the
// page free while the browser fetches their bytes.
const bytesOf = async (file) => new Uint8Array(await file.arrayBuffer());
const unreadable = (failure) => `The file could not be read: ${failure.message}`;

async function cardBytes(card) {
    const bytes = recent.get(card) ?? await bytesOf(shownCards.get(card));
    recent.delete(card);
    recent.set(card, bytes);
    if (recent.size > MostRecent) recent.delete(recent.keys().next().value);
    return bytes;
}

// The name of a file's own sheet or animation, as tirvane-cli names it when
// it is chosen alone; undefined when its name cannot be one.
const pictureOf = (tirvane, file) => tirvane.layout([file.name]).entries[0].picture ?? undefined;

// Of the page's choices, those that the module's call takes, by the core's table.
const choicesFor = (tirvane, call, choices) => Object.fromEntries(tirvane.products.choices
    .filter(({name, takers}) => takers.includes(call) && choices[name] !== undefined)
    .map(({name}) => [name, choices[name]]));

// The page's choice of the ZIP, as the module takes it: a format's name,
// with "-transparent" for its runs see-through, or "sheet-" and an atlas's.
function zipChoice(tirvane, choice) {
    if (choice.startsWith("sheet-")) return {sheet: true, atlas: choice.slice("sheet-".length)};
    const [name, transparent] = choice.split("-");
    const {kind} = tirvane.products.formats.find((format) => format.name === name);
    return kind === "animation" ? {animate: true, format: name} : {format: name, transparent: Boolean(transparent)};
}

// One file's pictures for the ZIP, named where the ZIP puts them, with the
// failure that left it out or cut it short: {pictures, error, meaning}.
function picturesOf(tirvane, bytes, entry, {sheet, animate, ...options}, choices) {
    if (sheet) {
        return tirvane.sheet(bytes, {...choicesFor(tirvane, "sheet", choices), name: entry.picture ?? undefined,
                                     dash: entry.dash, ...options});
    }
    if (!animate) {
        return tirvane.extract(bytes, {...choicesFor(tirvane, "frames", choices), folder: entry.folder,
                                       name: entry.picture ?? undefined, ...options});
    }
    const made = tirvane.animate(bytes, {...choicesFor(tirvane, "animation", choices), name: entry.picture ?? undefined,
                                         ...options});
    return {pictures: made.error === null ? made.pictures : [], error: made.error, meaning: made.meaning};
}

// A picture as the ZIP holds it: bitmaps deflated, which shrinks them well;
// PNG, GIF and an atlas beside its sheet stored, as compressed already or
// small.
async function packed(bytes, compress) {
    return compress ? {bytes: await deflated(bytes), method: Deflated} : {bytes, method: Stored};
}

// Raw deflate by the browser's own zlib, a stream a picture, written whole and
// read back: a few times fflate's speed, and smaller (scripts/bench prints
// both); fflate's fastest level where the browser has none.
async function deflated(bytes) {
    if (typeof CompressionStream === "undefined") return tirvaneFflate.deflateSync(bytes, {level: 1});
    const stream = new CompressionStream("deflate-raw");
    const writer = stream.writable.getWriter();
    const written = writer.write(bytes).then(() => writer.close());
    const parts = [];
    for (const reader = stream.readable.getReader(); ;) {
        const {done, value} = await reader.read();
        if (done) break;
        parts.push(value);
    }
    await written;
    return joined(parts);
}

// Lets the messages that came meanwhile be answered.
const pause = () => new Promise((resume) => setTimeout(resume, 0));

// A slice of about this many milliseconds keeps the worker answering.
const SliceMs = 25;

const requests = {
    // The core's product table, from which the page offers its choices.
    products: async (tirvane) => ({products: tirvane.products}),

    // Of the paths as chosen, those tirvane-cli would take: a file named
    // alone, and the animation files in folders.
    choose: async (tirvane, {paths}) => ({kept: paths.map((path) => tirvane.layout([path]).entries.length > 0)}),

    // The page's cards, each with its file: [{card, file}].
    take: async (tirvane, {cards}) => {
        for (const {card, file} of cards) shownCards.set(card, file);
        return {};
    },
    // A card's file read and its frames checked as tirvane-cli --list checks
    // them, told to the page a slice at a time; ends early when the page lets
    // the file go. {unknown} when the card was never handed over: the page
    // hands its file with the request then.
    open: async (tirvane, {card, file = shownCards.get(card)}, tell) => {
        if (!file) return {unknown: true};
        shownCards.set(card, file);
        const bytes = await cardBytes(card);
        const picture = pictureOf(tirvane, file) ?? "frame";
        for (let first = 1, count = 8; ;) {
            const started = performance.now();
            const listed = tirvane.list(bytes, {first, last: Math.min(first + count - 1, tirvane.products.frameNumbers.most)});
            const frames = listed.frames.map(({number, width, height}) => ({number, width, height}));
            first += count;
            const done = listed.error !== null || listed.frameCount === null || first > listed.frameCount;
            if (done) return {frameCount: listed.frameCount, frames, error: listed.error, meaning: listed.meaning, picture};
            tell({frameCount: listed.frameCount, frames, picture});
            const spent = performance.now() - started;
            count = Math.max(1, Math.min(4096, Math.round(count * SliceMs / Math.max(spent, 1))));
            await pause();
            if (!shownCards.has(card)) return {cancelled: true};
        }
    },
    // Pictures of some of its frames, each every step-th pixel of every
    // step-th row, ready to draw.
    previews: async (tirvane, {card, frames}) => {
        if (!shownCards.has(card)) return {cancelled: true};
        const bytes = await cardBytes(card);
        const bitmaps = [];
        for (const {frame, step} of frames) {
            const {width, height, rgba} = tirvane.preview(bytes, {frame, step});
            bitmaps.push(rgba && await createImageBitmap(new ImageData(rgba, width, height)));
            await pause();
            if (!shownCards.has(card)) return {cancelled: true};
        }
        return {bitmaps};
    },
    // One frame whole, as tirvane-cli -f FORMAT -t writes it.
    frame: async (tirvane, {card, frame, format}) => {
        if (!shownCards.has(card)) return {cancelled: true};
        const {pictures, error, meaning} = tirvane.extract(await cardBytes(card), {format, transparent: true, first: frame, last: frame});
        return {frame: pictures[0], error, meaning};
    },
    release: async (tirvane, {card}) => {
        shownCards.delete(card);
        recent.delete(card);
        return {};
    },
    // A sprite sheet with its atlas for an engine, as tirvane-cli --sheet
    // makes it, and the sheets' name, which several of them share: the
    // file's, or the core's default for a name that cannot be one.
    sheet: async (tirvane, {file, ...choices}) => {
        const picture = pictureOf(tirvane, file) ?? tirvane.products.sheet.defaultName;
        const made = tirvane.sheet(await bytesOf(file), {...choicesFor(tirvane, "sheet", choices), name: picture});
        return {...made, picture};
    },
    // The file's 256 colours in a palette format, named after the file, as tirvane-cli --palette writes them.
    palette: async (tirvane, {file, format}) => tirvane.palette(await bytesOf(file), {
        format, name: pictureOf(tirvane, file) ?? tirvane.products.defaultPaletteName,
    }),
    // One animated picture, as tirvane-cli -f gif, apng or aseprite makes it.
    animate: async (tirvane, {file, ...choices}) =>
        tirvane.animate(await bytesOf(file), {...choicesFor(tirvane, "animation", choices), name: pictureOf(tirvane, file)}),
    // Where tirvane-cli would write each file's pictures for the ZIP's
    // choice: the core lays them out from the paths as chosen. {entries, error}
    layout: async (tirvane, {paths, choice}) => {
        const {sheet, animate, atlas} = zipChoice(tirvane, choice);
        return tirvane.layout(paths, sheet ? {kind: "sheet", atlas} : {kind: animate ? "animation" : "frames"});
    },
    // One file's pictures for the ZIP, named where the ZIP puts them, each
    // with its CRC-32 and compressed unless its format is compressed already:
    // {pictures: [{name, bytes, crc, size, method}], error, meaning}, the
    // failure that left the file out or cut it short.
    zipFile: async (tirvane, {file, entry, choice, ...choices}) => {
        const asked = zipChoice(tirvane, choice);
        let bytes;
        try {
            bytes = await bytesOf(file);
        } catch (failure) {
            // Moved or changed on disk since it was chosen: that file's failure; the others still go in.
            if (!(failure instanceof DOMException)) throw failure;
            return {pictures: [], error: null, meaning: unreadable(failure)};
        }
        const made = picturesOf(tirvane, bytes, entry, asked, choices);
        const format = asked.sheet ? tirvane.products.sheet.format : asked.format;
        const {compressed} = tirvane.products.formats.find(({name}) => name === format);
        const pictures = [];
        for (const {name, bytes} of made.pictures)
            pictures.push({name, crc: crc32(bytes), size: bytes.length, ...await packed(bytes, !compressed)});
        return {pictures, error: made.error, meaning: made.meaning};
    },
};

// Handed over, not copied; a buffer shared by two pictures once.
function transferables(answer) {
    const buffers = [];
    for (const picture of answer.pictures ?? []) buffers.push(picture.bytes.buffer);
    if (answer.frame) buffers.push(answer.frame.bytes.buffer);
    buffers.push(...(answer.bitmaps ?? []).filter(Boolean));
    if (answer.bytes) buffers.push(answer.bytes.buffer);
    return [...new Set(buffers)];
}

self.onmessage = async ({data}) => {
    const tell = (progress) => self.postMessage({id: data.id, progress});
    try {
        const answer = await requests[data.kind](await ready, data, tell);
        self.postMessage({id: data.id, ...answer}, transferables(answer));
    } catch (failure) {
        // A file the browser could not read, or else a failure of the module
        // itself (the core's own come as answers): a new module for the next file.
        if (failure instanceof DOMException)
            return self.postMessage({id: data.id, failure: unreadable(failure)});
        ready = createTirvane();
        self.postMessage({id: data.id, failure: String(failure?.message ?? failure)});
    }
};
