// The page's one worker: it creates the module once and answers the page's
// requests one after another, so the page never waits on the core.
let ready = createTirvane();

const requests = {
    // A file as the page shows it: its frame table, and its frames as PNG with the runs see-through.
    read: (tirvane, {bytes}) => ({
        listing: tirvane.list(bytes),
        extracted: tirvane.extract(bytes, {format: "png", transparent: true}),
    }),
    sheet: (tirvane, {bytes, name, transparent, padding}) => tirvane.sheet(bytes, {name, transparent, padding}),
    // Every file's pictures in a folder of its own, as tirvane-cli lays out a collection.
    zip: (tirvane, {files, format, transparent}) => {
        const entries = {};
        for (const {folder, bytes} of files) {
            const {pictures} = tirvane.extract(bytes, {format, transparent});
            for (const picture of pictures) entries[folder ? `${folder}/${picture.name}` : picture.name] = picture.bytes;
        }
        // Bitmaps shrink well; PNG is compressed already.
        return {zip: tirvaneFflate.zipSync(entries, {level: format === "bmp" ? 1 : 0})};
    },
};

function transferables(answer) {
    const buffers = [];
    for (const picture of answer.extracted?.pictures ?? []) buffers.push(picture.bytes.buffer);
    if (answer.png) buffers.push(answer.png.buffer);
    if (answer.zip) buffers.push(answer.zip.buffer);
    return buffers;
}

self.onmessage = async ({data}) => {
    try {
        const answer = requests[data.kind](await ready, data);
        self.postMessage({id: data.id, ...answer}, transferables(answer));
    } catch (failure) {
        // Not one of the core's failures, which come as answers: a new module for the next file.
        ready = createTirvane();
        self.postMessage({id: data.id, failure: String(failure?.message ?? failure)});
    }
};
