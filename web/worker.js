// The page's one worker: it creates the module once and answers the page's
// requests, so the page never waits on the core. Requests overlap only while
// they wait for a file's bytes; the module's calls run one at a time.
let ready = createTirvane();

// The page hands over files as they were picked; reading them here keeps the
// page free while the browser fetches their bytes.
const bytesOf = async (file) => new Uint8Array(await file.arrayBuffer());

// The name of a file's own sheet, as tirvane-cli --sheet names it when it is
// chosen alone; undefined when its name cannot be one.
const sheetName = (tirvane, file) => tirvane.layout([file.name]).entries[0].sheet ?? undefined;

// The page's choices of the ZIP, as the module takes them.
const zipChoices = {
    "bmp": {format: "bmp"},
    "png": {format: "png"},
    "png-transparent": {format: "png", transparent: true},
    "sheet": {sheet: true, transparent: true},
};

const requests = {
    // Of the paths as chosen, those tirvane-cli would take: a file named
    // alone, and the animation files in folders.
    choose: async (tirvane, {paths}) => ({kept: paths.map((path) => tirvane.layout([path]).entries.length > 0)}),
    // A file as the page shows it: its frame table, and its frames as PNG with
    // the runs see-through, also decoded here, ready to draw.
    read: async (tirvane, {file}) => {
        const bytes = await bytesOf(file);
        const extracted = tirvane.extract(bytes, {format: "png", transparent: true});
        const bitmaps = await Promise.all(
            extracted.pictures.map((picture) => createImageBitmap(new Blob([picture.bytes], {type: "image/png"}))));
        return {listing: tirvane.list(bytes), extracted, bitmaps, name: sheetName(tirvane, file) ?? "frame"};
    },
    sheet: async (tirvane, {file, transparent, padding}) =>
        tirvane.sheet(await bytesOf(file), {name: sheetName(tirvane, file), transparent, padding}),
    // Every file's pictures where tirvane-cli would write them: the core lays
    // them out from the paths as chosen, and names each picture.
    zip: async (tirvane, {files, choice}) => {
        const layout = tirvane.layout(files.map(({path}) => path));
        if (layout.error !== null) return {failure: layout.error};
        const fileAt = new Map(files.map(({path, file}) => [path, file]));
        const {sheet, ...options} = zipChoices[choice];
        const entries = {};
        const refused = [];
        for (const entry of layout.entries) {
            if (entry.failure) {
                refused.push(`${entry.path}: ${entry.failure}`);
                continue;
            }
            const bytes = await bytesOf(fileAt.get(entry.path));
            const {pictures} = sheet ? tirvane.sheet(bytes, {name: entry.sheet ?? undefined, ...options})
                                     : tirvane.extract(bytes, {folder: entry.folder, ...options});
            for (const picture of pictures) entries[picture.name] = picture.bytes;
        }
        // Bitmaps shrink well; PNG is compressed already.
        return {zip: tirvaneFflate.zipSync(entries, {level: choice === "bmp" ? 1 : 0}), refused};
    },
};

// Handed over, not copied.
function transferables(answer) {
    const buffers = [];
    for (const picture of answer.extracted?.pictures ?? []) buffers.push(picture.bytes.buffer);
    buffers.push(...(answer.bitmaps ?? []));
    for (const picture of answer.pictures ?? []) buffers.push(picture.bytes.buffer);
    if (answer.zip) buffers.push(answer.zip.buffer);
    return buffers;
}

self.onmessage = async ({data}) => {
    try {
        const answer = await requests[data.kind](await ready, data);
        self.postMessage({id: data.id, ...answer}, transferables(answer));
    } catch (failure) {
        // A file the browser could not read, or else a failure of the module
        // itself (the core's own come as answers): a new module for the next file.
        if (failure instanceof DOMException)
            return self.postMessage({id: data.id, failure: `The file could not be read: ${failure.message}`});
        ready = createTirvane();
        self.postMessage({id: data.id, failure: String(failure?.message ?? failure)});
    }
};
