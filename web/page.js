"use strict";
// The page: files in, a card for each; the reading is the worker's. What is
// held is what is on screen: a card's frames are pictured while it is in
// view, a page of them at a time, each scaled down to a bounded size, and let
// go when it leaves.
const $ = (selector, root = document) => root.querySelector(selector);

// ---- The workers, started from the page's own text: browsers start none from a file on disk.

// The workers' script, made once: every worker starts from it.
let workerUrl;

// A worker and the requests under way with it, started when first asked.
// Stopping it ends every one of them at once with `answer`; the next request
// starts a new one.
function channel(lostAnswer) {
    let worker;
    const waiting = new Map();  // request id -> {answer, progress}
    let nextRequest = 1;
    function start() {
        workerUrl ??= URL.createObjectURL(new Blob([$("#worker-source").textContent], {type: "text/javascript"}));
        worker = new Worker(workerUrl);
        worker.onmessage = ({data}) => {
            const request = waiting.get(data.id);
            if (!request) return;
            if (data.progress) return request.progress?.(data.progress);
            waiting.delete(data.id);
            request.answer(data);
        };
        // The worker itself lost, as when the browser takes its memory: a new one for what follows.
        worker.onerror = (event) => {
            event.preventDefault();
            stop(lostAnswer);
        };
    }
    function stop(answer) {
        worker?.terminate();
        worker = undefined;
        for (const request of waiting.values()) request.answer(answer);
        waiting.clear();
    }
    function ask(kind, request, progress) {
        if (!worker) start();
        return new Promise((answer) => {
            const id = nextRequest++;
            waiting.set(id, {answer, progress});
            worker.postMessage({id, kind, ...request});
        });
    }
    return {ask, stop};
}

// A worker per processor, as tirvane-cli -j takes them, reads and shows the
// files, each card kept by one of them; as many make downloads, which can be
// stopped without stopping the reading: the first alone a sheet or an
// animation, all of them a ZIP.
const processors = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 8));
const readers = Array.from({length: processors}, () => channel({failure: "The browser stopped the reading of this file."}));
const makers = Array.from({length: processors},
                          () => channel({failure: "The browser stopped making the download: it may have run out of memory."}));
const maker = makers[0];
// A card's requests go to the reader that holds its file; the first card's
// and the others to the first reader, started with the page.
const ask = (kind, request, progress) => readers[((request.card ?? 1) - 1) % processors].ask(kind, request, progress);

// ---- What the core makes: its product table, from which the page offers its choices

let products;
const formatNamed = (name) => products.formats.find((format) => format.name === name);

const option = (value, text) => Object.assign(document.createElement("option"), {value, textContent: text});

// What a ZIP holds unless chosen otherwise: PNG frames, runs see-through.
const DefaultZipChoice = "png-transparent";
// A frame downloaded alone: as tirvane-cli -f png -t writes it.
const FrameFormat = "png";

// The frames' formats, see-through too where it can be: "png-transparent".
function frameChoices() {
    const choices = [];
    for (const format of products.formats.filter((f) => f.kind === "frames")) {
        choices.push(option(format.name, `${format.title} frames`));
        if (format.seeThrough) choices.push(option(`${format.name}-transparent`, `${format.title} frames, runs see-through`));
    }
    return choices;
}

// A rate field within the core's limits, at its default.
function offerRate(field) {
    const {least, most} = products.fps;
    Object.assign(field, {min: least, max: most, value: products.fps.default});
    field.dataset.last = products.fps.default;
}

// The ZIP's choices, from the product table: each format's frames, sprite
// sheets for each engine, each animation; and its rate.
function offerChoices() {
    offerRate($("#rate"));
    const {least, most} = products.fps;
    $("#rate-problem").textContent = `A whole number from ${least} to ${most}, please (empty: ${products.fps.default}).`;
    const sheets = products.sheet.atlases.map((atlas) => option(`sheet-${atlas.name}`, `sprite sheets for ${atlas.title}`));
    const animations = products.formats.filter((f) => f.kind === "animation").map((f) => option(f.name, `${f.title}s`));
    $("#zip-format").replaceChildren(...frameChoices(), ...sheets, ...animations);
    $("#zip-format").value = DefaultZipChoice;
    $("#zip-palette").replaceChildren(option("", "none"), ...paletteChoices());
    offerLayouts(document);
}

// A choice of each palette format, from the product table.
const paletteChoices = () => products.palettes.map(({name, title}) => option(name, `${name}: ${title}`));

// The sheet's layouts, the grid's columns and the scale, from the product
// table; the columns asked for only with a grid.
function offerLayouts(within) {
    const layout = $(".layout", within), columns = $(".columns", within);
    layout.replaceChildren(...products.sheet.layouts.map(({name, title}) => option(name, `${name}: ${title}`)));
    layout.value = products.sheet.defaultLayout;
    Object.assign(columns, {min: products.columns.least, max: products.columns.most, value: "", disabled: true});
    const {least, most} = products.sheet.maxSize;
    Object.assign($(".max-size", within), {min: least, max: most, value: "", placeholder: String(most)});
    const scale = products.scale;
    Object.assign($(".scale", within), {min: scale.least, max: scale.most, value: "", placeholder: String(scale.default)});
}

// A whole number in the field's range, or nothing: empty, or not one (then marked so).
function wholeIn(field) {
    const value = Number(field.value);
    const given = field.value !== "" && Number.isInteger(value) && field.validity.valid;
    field.setAttribute("aria-invalid", String(field.value !== "" && !given));
    return given ? value : undefined;
}
const productsOffered = ask("products", {}).then((answer) => {
    products = answer.products;
    offerChoices();
});

// ---- Files, each known by its path as chosen: its name alone, or its
// folder's name and its path inside it. The core says which of them
// tirvane-cli would take, and lays out the ZIP from them.

async function entriesIn(directory) {
    const reader = directory.createReader();
    const all = [];
    for (let some; (some = await new Promise((ok, fail) => reader.readEntries(ok, fail))).length;) all.push(...some);
    return all;
}

// A folder's files, at any depth.
async function collect(entry, found) {
    if (entry.isDirectory) {
        for (const child of await entriesIn(entry)) await collect(child, found);
    } else {
        const file = await new Promise((ok, fail) => entry.file(ok, fail));
        found.push({file, shownName: entry.fullPath.replace(/^\//, "")});
    }
}

async function dropped(items) {
    const found = [];
    // Taken at once: the list is emptied when the event ends.
    const taken = [...items].filter((item) => item.kind === "file")
                            .map((item) => ({entry: item.webkitGetAsEntry?.(), file: item.getAsFile()}));
    for (const {entry, file} of taken) {
        try {
            if (entry?.isDirectory) await collect(entry, found);
            else if (file) found.push({file, shownName: file.name});
        } catch (failure) {
            say(`${entry?.name ?? file?.name} could not be read: ${failure.message}`);
        }
    }
    add(found);
}

function chosenFiles(files) {
    add([...files].map((file) => ({file, shownName: file.name})));
}

function chosenFolder(files) {
    add([...files].map((file) => ({file, shownName: file.webkitRelativePath || file.name})));
}

// ---- Cards

// {card: its number, file, shownName, picture, element, frameCount, frames: [{number, width, height}],
//  sizes, widest, tallest, error, meaning, done, page, inView, player, removed}
const shown = [];
let nextCard = 1;
// Frames pictured on a card at a time; the others a page away.
const FramesPerPage = 24;
// The most pixels of a frame's picture in the grid, and on the stage.
const MostGridPixels = 160 * 160;
const MostStagePixels = 480 * 480;

const inView = new IntersectionObserver((changes) => {
    for (const change of changes) {
        const item = shown.find((candidate) => candidate.element === change.target);
        if (!item) continue;
        item.inView = change.isIntersecting;
        if (!item.inView) letGoOfPictures(item);
        else {
            showPage(item);
            if (item.player) showFrame(item);
        }
    }
}, {rootMargin: "300px"});

async function add(chosen) {
    await productsOffered;
    const {kept} = await ask("choose", {paths: chosen.map((item) => item.shownName)});
    const found = chosen.filter((item, i) => kept?.[i]);
    if (found.length === 0) return say("No .bam file there.");
    // In batches, each within a frame's time, so that the page keeps answering.
    const Batch = 10;
    for (let i = 0; i < found.length; i += Batch) {
        const batch = found.slice(i, i + Batch);
        $("#cards").append(...batch.map(makeCard));
        handOver(batch);
        if (i + Batch < found.length) await new Promise((next) => setTimeout(next, 0));
    }
    $("#download-all").disabled = $("#clear").disabled = false;
    for (const item of found) readQueue.push(item);
    showSoon();
    pump();
}

// The cards' files, each to the reader that keeps the card, in a message for
// all of them: the page looks at each file on disk as it posts it, which
// costs less in one message than in many.
function handOver(items) {
    readers.forEach((reader, k) => {
        const cards = items.filter(({card}) => (card - 1) % processors === k).map(({card, file}) => ({card, file}));
        if (cards.length > 0) reader.ask("take", {cards});
    });
}

// A button for each animated format, as a card offers them.
function animationButtons() {
    return products.formats.filter((format) => format.kind === "animation").map(({name, title}) => {
        const button = document.createElement("button");
        Object.assign(button, {type: "button", className: "animate", textContent: `Download ${title}`});
        button.dataset.format = name;
        return button;
    });
}

// A card as it starts, its choices from the product table, made once: a
// whole game's cards are copies of it.
let cardPrototype;
function newCard() {
    if (!cardPrototype) {
        cardPrototype = $("#card-template").content.firstElementChild.cloneNode(true);
        $(".card-zip-format", cardPrototype).replaceChildren(...frameChoices());
        $(".atlas", cardPrototype).replaceChildren(...products.sheet.atlases.map((atlas) => option(atlas.name, atlas.title)));
        $(".animations", cardPrototype).replaceChildren(...animationButtons());
        $(".palette-format", cardPrototype).replaceChildren(...paletteChoices());
        offerLayouts(cardPrototype);
    }
    const element = cardPrototype.cloneNode(true);
    // What a copy does not keep: the choices made, and the rate's limits.
    $(".card-zip-format", element).value = DefaultZipChoice;
    $(".atlas", element).value = products.sheet.defaultAtlas;
    $(".layout", element).value = products.sheet.defaultLayout;
    offerRate($(".card-rate", element));
    return element;
}

function makeCard(item) {
    Object.assign(item, {card: nextCard++, frames: [], sizes: new Set(), widest: 0, tallest: 0, page: 0, inView: false});
    const element = newCard();
    item.element = element;
    $(".name bdi", element).textContent = item.shownName;
    $(".summary", element).textContent = "Waiting to be read…";
    shown.push(item);
    inView.observe(element);
    return element;
}

// Several files with the worker at once, so that it reads the next while it
// checks one; not all of them, so that a large collection is not in memory
// all at once.
const MostInHand = 32;
const readQueue = [];
let inHand = 0;
function pump() {
    while (inHand < MostInHand && readQueue.length > 0) {
        const item = readQueue.shift();
        if (item.removed) continue;
        ++inHand;
        readOne(item).finally(() => {
            --inHand;
            showSoon();
            pump();
        });
    }
}

// A card's file is read by the reader it was handed to; one started anew
// since, after the browser stopped the last, is handed it again.
async function readOne(item) {
    const open = (request) => ask("open", request, (part) => takeFrames(item, part));
    let answer = await open({card: item.card});
    if (answer.unknown) answer = await open({card: item.card, file: item.file});
    if (item.removed || answer.cancelled) return;
    takeFrames(item, answer);
    item.done = true;
    item.error = answer.failure ?? answer.error ?? null;
    item.meaning = answer.meaning ?? null;
    showSoon(item);
}

function takeFrames(item, part) {
    if (item.removed) return;
    item.picture = part.picture ?? item.picture;
    if (part.frameCount !== undefined) item.frameCount = part.frameCount;
    // The sizes and the box of the largest, kept up as the frames come.
    for (const frame of part.frames ?? []) {
        item.frames.push(frame);
        item.sizes.add(`${frame.width} × ${frame.height}`);
        item.widest = Math.max(item.widest, frame.width);
        item.tallest = Math.max(item.tallest, frame.height);
    }
    showSoon(item);
}

function sizesOf(item) {
    return item.sizes.size <= 3 ? [...item.sizes].join(", ") : `${item.sizes.size} sizes`;
}

function fillCard(item) {
    const card = item.element;
    const count = item.frameCount;
    let summary = count == null ? (item.done ? "No frame table read." : "Waiting to be read…")
                                : `${count} ${count === 1 ? "frame" : "frames"}`;
    if (item.frames.length > 0) summary += ` · ${sizesOf(item)}`;
    if (!item.done && count != null) summary += ` · checking ${item.frames.length} of ${count}…`;
    if (item.error && item.frames.length > 0) summary += ` · the first ${item.frames.length} shown`;
    $(".summary", card).textContent = summary;
    if (item.error) {
        $(".error", card).textContent = item.error;
        $(".meaning", card).textContent = item.meaning ?? "";
        $(".failure", card).hidden = false;
    }
    if (item.frames.length > 0 && !item.player) preparePlayer(item);
    if (item.inView) showPage(item);
    // A damaged file's frames before the damage can still be had; no sheet or animation of it.
    $(".downloads", card).hidden = !item.done;
    $(".sheet", card).hidden = $(".animations", card).hidden = $(".palette", card).hidden = item.error !== null;
    for (const button of card.querySelectorAll(".animate")) {
        const {title, extension} = formatNamed(button.dataset.format);
        button.setAttribute("aria-label", `Download ${title}: ${item.picture}${extension}`);
    }
}

// The smallest whole step at which a frame's picture holds at most `most` pixels.
function stepFor(width, height, most) {
    let step = Math.max(1, Math.floor(Math.sqrt((width * height) / most)));
    while (Math.ceil(width / step) * Math.ceil(height / step) > most) ++step;
    return step;
}

// A canvas of width x height pixels, shown zoomed and crisp, for screen readers a picture.
function canvasOf(width, height, label) {
    const canvas = document.createElement("canvas");
    canvas.className = "picture";
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `calc(${width}px * var(--zoom))`;
    canvas.style.height = `calc(${height}px * var(--zoom))`;
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", label);
    return canvas;
}

// The card's page of frames, pictured: the frames on it asked for once.
async function showPage(item) {
    const list = $(".frames", item.element);
    const first = item.page * FramesPerPage;
    const frames = item.frames.slice(first, first + FramesPerPage);
    showPaging(item);
    if (list.dataset.page === String(item.page) && list.children.length === frames.length) return;
    list.dataset.page = item.page;
    const missing = frames.slice(list.children.length);
    const entries = missing.map((frame) => frameEntry(item, frame));
    list.append(...entries.map(({entry}) => entry));
    if (missing.length === 0) return;
    const page = item.page;
    const steps = missing.map((frame) => stepFor(frame.width, frame.height, MostGridPixels));
    const {bitmaps} = await ask("previews", {card: item.card, frames: missing.map((frame, i) => ({frame: frame.number, step: steps[i]}))});
    if (!bitmaps || item.page !== page || !item.inView) return bitmaps?.forEach((bitmap) => bitmap?.close());
    bitmaps.forEach((bitmap, i) => {
        if (!bitmap) return;
        entries[i].draw(bitmap, steps[i]);
        bitmap.close();
    });
}

function frameEntry(item, frame) {
    const entry = document.createElement("li");
    const box = document.createElement("div");
    const save = document.createElement("button");
    const {extension, mime} = formatNamed(FrameFormat);
    const file = `${item.picture}-${frame.number}${extension}`;
    save.type = "button";
    save.className = "link";
    save.textContent = `${frame.number}${extension}`;
    save.setAttribute("aria-label", `Download frame ${frame.number} as ${file}`);
    save.onclick = async () => {
        const answer = await ask("frame", {card: item.card, frame: frame.number, format: FrameFormat});
        if (!answer.cancelled && !cardFailed(item, answer) && answer.frame) download(file, answer.frame.bytes, mime);
        save.focus();
    };
    entry.append(box, save);
    const draw = (bitmap, step) => {
        const label = `Frame ${frame.number}, ${frame.width} × ${frame.height}` + (step > 1 ? `, shown at 1/${step}` : "");
        const canvas = canvasOf(bitmap.width, bitmap.height, label);
        canvas.getContext("2d").drawImage(bitmap, 0, 0);
        box.replaceChildren(canvas);
    };
    return {entry, draw};
}

function showPaging(item) {
    const pages = Math.ceil(item.frames.length / FramesPerPage);
    const paging = $(".paging", item.element);
    paging.hidden = (item.frameCount ?? 0) <= FramesPerPage;
    const first = item.page * FramesPerPage + 1;
    const last = Math.min(item.frames.length, first + FramesPerPage - 1);
    $(".page-shown", paging).textContent = `Frames ${first}–${last} of ${item.frameCount}`;
    $(".previous-page", paging).disabled = item.page === 0;
    $(".next-page", paging).disabled = item.page >= pages - 1;
}

function turnPage(item, by) {
    const pages = Math.ceil(item.frames.length / FramesPerPage);
    item.page = Math.min(Math.max(item.page + by, 0), Math.max(pages - 1, 0));
    $(".frames", item.element).replaceChildren();
    showPage(item);
}

// Lets go of every picture of a card out of view, its stage's too; they are
// made again when it comes back.
function letGoOfPictures(item) {
    const list = $(".frames", item.element);
    list.replaceChildren();
    delete list.dataset.page;
    $(".stage", item.element).replaceChildren();
}

// ---- The animation: in frame order, each frame centred in the box of the
// largest, one frame pictured at a time.

function preparePlayer(item) {
    const card = item.element;
    const player = {frame: 0, timer: null, drawing: false};
    item.player = player;
    $(".play", card).onclick = () => (player.timer ? pause(item) : play(item));
    $(".previous", card).onclick = () => step(item, -1);
    $(".next", card).onclick = () => step(item, 1);
    $(".stage", card).onkeydown = (event) => {
        const moves = {ArrowLeft: () => step(item, -1), ArrowRight: () => step(item, 1),
                       Home: () => stepTo(item, 0), End: () => stepTo(item, item.frames.length - 1)};
        if (!moves[event.key]) return;
        event.preventDefault();
        moves[event.key]();
    };
    $(".player", card).hidden = false;
    showFrame(item);
}

async function showFrame(item) {
    const player = item.player;
    if (player.drawing || item.removed || !item.inView) return;
    player.drawing = true;
    const frame = item.frames[player.frame];
    const widest = Math.max(item.widest, 1), tallest = Math.max(item.tallest, 1);
    const scale = stepFor(widest, tallest, MostStagePixels);
    const {bitmaps} = await ask("previews", {card: item.card, frames: [{frame: frame.number, step: scale}]});
    player.drawing = false;
    const bitmap = bitmaps?.[0];
    if (!bitmap || item.removed) return bitmap?.close();
    const stage = $(".stage", item.element);
    let canvas = $("canvas", stage);
    const width = Math.ceil(widest / scale), height = Math.ceil(tallest / scale);
    if (!canvas || canvas.width !== width || canvas.height !== height) {
        canvas = canvasOf(width, height, "");
        stage.replaceChildren(canvas);
    }
    const context = canvas.getContext("2d");
    context.clearRect(0, 0, width, height);
    context.drawImage(bitmap, Math.floor(((widest - frame.width) >> 1) / scale),
                      Math.floor(((tallest - frame.height) >> 1) / scale));
    bitmap.close();
    const now = `Frame ${frame.number} of ${item.frames.length} · ${frame.width} × ${frame.height}`;
    canvas.setAttribute("aria-label", now);
    $(".frame-shown", item.element).textContent = now;
}

function stepTo(item, frame) {
    item.player.frame = (frame + item.frames.length) % item.frames.length;
    showFrame(item);
}

function step(item, by) {
    stepTo(item, item.player.frame + by);
}

function play(item) {
    const player = item.player;
    clearInterval(player.timer);
    player.timer = setInterval(() => step(item, 1), 1000 / rateOf($(".card-rate", item.element)));
    $(".play", item.element).textContent = "Pause";
    $(".play", item.element).setAttribute("aria-pressed", "true");
}

function pause(item) {
    clearInterval(item.player.timer);
    item.player.timer = null;
    $(".play", item.element).textContent = "Play";
    $(".play", item.element).setAttribute("aria-pressed", "false");
}

// A rate field's frames a second: a whole number within the core's limits,
// as GIF's delays allow; empty is the core's default. Anything else is shown
// as invalid, and the rate stays as it was.
function rateOf(field, problem) {
    const {least, most} = products.fps;
    const text = field.value.trim();
    const value = text === "" ? products.fps.default : Number(text);
    const valid = Number.isInteger(value) && value >= least && value <= most && field.validity.valid;
    field.setAttribute("aria-invalid", String(!valid));
    if (problem) problem.hidden = valid;
    if (valid) field.dataset.last = value;
    return Number(field.dataset.last);
}
const rate = () => rateOf($("#rate"), $("#rate-problem"));

// The sheet's layout as chosen within a card or the ZIP's settings, the
// grid's columns when a whole number in range is given (else the squarest),
// and the largest side (else the table's).
function layoutChoices(within) {
    const layout = $(".layout", within).value;
    const columns = layout === "grid" ? wholeIn($(".columns", within)) : undefined;
    const maxSize = wholeIn($(".max-size", within));
    return {layout, ...(columns === undefined ? {} : {columns}), ...(maxSize === undefined ? {} : {maxSize})};
}

// The scale chosen within a card or the ZIP's settings, when a whole number
// in range is given (else the table's).
function scaleChoice(within) {
    const scale = wholeIn($(".scale", within));
    return scale === undefined ? {} : {scale};
}

// A card's choices for its frames, its sheet and its animation; the scale
// sits with the sheet and the animations, and the frames' ZIP takes none.
const cardChoices = (item) => ({transparent: $(".card-see-through", item.element).checked,
                                fps: rateOf($(".card-rate", item.element)),
                                canvas: $(".canvas", item.element).checked, ...layoutChoices(item.element)});
const scaledCardChoices = (item) => ({...cardChoices(item), ...scaleChoice(item.element)});

// ---- Downloads

// bytes: a typed array, or a Blob already.
function download(name, bytes, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], {type}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

// Also told of a stop: work that waits on no maker just then.
const stopListeners = new Set();
function stopMaking(answer) {
    makers.forEach((each) => each.stop(answer));
    stopListeners.forEach((listener) => listener(answer));
}

// A download's work, its button showing it meanwhile; a second press stops
// every maker. work() gives the answer, {stopped: true} when it was stopped;
// nothing for the press that stopped it.
async function making(button, what, work) {
    if (button.getAttribute("aria-busy") === "true") return void stopMaking({stopped: true});
    const label = button.textContent, named = button.getAttribute("aria-label");
    button.textContent = `Making ${what}… (press to stop)`;
    if (named) button.setAttribute("aria-label", `${button.textContent}: ${named}`);
    button.setAttribute("aria-busy", "true");
    try {
        return await work();
    } finally {
        button.textContent = label;
        if (named) button.setAttribute("aria-label", named);
        button.removeAttribute("aria-busy");
    }
}

// ---- The ZIP, written as its files' pictures are made

// Where a ZIP's bytes go as they are written: {write(bytes), flush(),
// close() offering it, abort() leaving nothing}. A file the user chooses,
// where the browser lets a page write one as it goes; else a file of the
// page's own storage, offered whole, on disk rather than in memory; else
// parts that the browser holds.
async function zipSink(name) {
    if (window.showSaveFilePicker) {
        const handle = await window.showSaveFilePicker({suggestedName: name, types: [{description: "ZIP", accept: {"application/zip": [".zip"]}}]});
        return writableSink(await handle.createWritable(), async () => {}, () => handle.remove?.());
    }
    try {
        const storage = await navigator.storage.getDirectory();
        const handle = await storage.getFileHandle(`${TemporaryPrefix}${Date.now()}-${Math.random().toString(36).slice(2)}.zip`, {create: true});
        const gone = () => storage.removeEntry(handle.name).catch(() => {});
        const offer = async () => {
            download(name, await handle.getFile());
            setTimeout(gone, 60_000);  // the browser has copied it by then
        };
        return writableSink(await handle.createWritable(), offer, gone);
    } catch {
        return blobSink(name);
    }
}
const TemporaryPrefix = "tirvane-zip-";

// A ZIP's own storage left by a tab that closed while it downloaded.
navigator.storage?.getDirectory?.().then(async (storage) => {
    for await (const name of storage.keys()) if (name.startsWith(TemporaryPrefix)) storage.removeEntry(name).catch(() => {});
}).catch(() => {});

// The bytes are written as bytes: a Blob would stay in the browser's own
// memory until the page's garbage is collected, a whole ZIP of them.
function writableSink(writable, offer, gone) {
    let queued = [];
    return {
        write: (bytes) => queued.push(bytes),
        async flush() {
            const parts = queued;
            queued = [];
            if (parts.length > 0) await writable.write(joined(parts));
        },
        async close() {
            await this.flush();
            await writable.close();
            await offer();
        },
        async abort() {
            await writable.abort().catch(() => {});
            await gone();
        },
    };
}

function blobSink(name) {
    let queued = [], parts = [];
    return {
        write: (bytes) => queued.push(bytes),
        async flush() {
            if (queued.length > 0) parts.push(new Blob(queued));
            queued = [];
        },
        async close() {
            await this.flush();
            download(name, new Blob(parts, {type: "application/zip"}));
        },
        async abort() {
            queued = parts = [];
        },
    };
}

// The ZIP of the files laid out as tirvane-cli lays out a collection, each
// file's pictures made by the next free maker and written in the layout's
// order, so that its bytes are the same whatever the timing. A few files
// ahead at most wait for their turn: memory holds a few files' pictures.
// Each maker has two files at once, so that it reads one while it makes the
// other. The sink takes the bytes a megabyte at a time, as each write is
// a round trip. tell({file, files, written}) as each file goes in. Answers
// {files, failures, pictures} ({failure} or {stopped} when it made nothing).
const FlushBytes = 1 << 20;
async function makeZip(name, files, choices, tell) {
    let sink;
    try {
        sink = await zipSink(name);
    } catch (failure) {
        return {failure: failure?.name === "AbortError" ? "No file was chosen for the ZIP." : String(failure?.message ?? failure)};
    }
    const {entries, error} = await ask("layout", {paths: files.map(({path}) => path), choice: choices.choice});
    if (error !== null) return sink.abort().then(() => ({failure: error}));
    const fileAt = new Map(files.map(({path, file}) => [path, file]));
    const zip = createZipWriter(sink.write);
    const made = new Map();  // an entry's index -> its answer, until its turn
    const failures = [];
    let taken = 0, next = 0, pictures = 0, flushed = 0, stopped = null;
    const sleepers = [];
    const sleep = () => new Promise((wake) => sleepers.push(wake));
    const wakeAll = () => sleepers.splice(0).forEach((wake) => wake());
    const stop = (answer) => {
        stopped ??= answer;
        wakeAll();
    };
    const ahead = 4 * makers.length;
    const work = async (each) => {
        for (let i = taken++; i < entries.length && !stopped; i = taken++) {
            while (i >= next + ahead && !stopped) await sleep();
            const entry = entries[i];
            const answer = entry.failure ? {pictures: [], error: null, meaning: entry.failure}  // English already
                                         : await each.ask("zipFile", {file: fileAt.get(entry.path), entry, ...choices});
            if (answer.stopped || answer.failure) stop(answer);
            made.set(i, answer);
            wakeAll();
        }
    };
    const writing = async () => {
        for (; next < entries.length && !stopped; ++next) {
            while (!made.has(next) && !stopped) await sleep();
            if (stopped) break;
            const answer = made.get(next);
            made.delete(next);
            for (const picture of answer.pictures) zip.add(picture);
            pictures += answer.pictures.length;
            if (answer.error !== null || answer.meaning) failures.push({path: entries[next].path, error: answer.error, meaning: answer.meaning});
            if (zip.written() - flushed >= FlushBytes) {
                await sink.flush();
                flushed = zip.written();
            }
            tell({file: next + 1, files: entries.length, written: zip.written()});
            wakeAll();
        }
    };
    stopListeners.add(stop);
    try {
        await Promise.all([...makers.flatMap((each) => [work(each), work(each)]), writing()]);
    } catch (failure) {  // the file being written refused a piece: a full disk, say
        stopMaking({stopped: true});
        stopped = {failure: `The ZIP could not be written: ${failure?.message ?? failure}`};
    } finally {
        stopListeners.delete(stop);
    }
    if (stopped) {
        await sink.abort();
        return stopped;
    }
    if (pictures === 0) {
        await sink.abort();
        return {files: entries.length, failures, pictures};
    }
    zip.finish();
    try {
        await sink.close();
    } catch (failure) {
        await sink.abort();
        return {failure: `The ZIP could not be written: ${failure?.message ?? failure}`};
    }
    return {files: entries.length, failures, pictures};
}
// A failure as a list item or a card shows it: the file's name, the message
// as the window shows it (none for a failure said in English alone), and
// what it means.
function failureLine(element, {path, error, meaning}) {
    const name = document.createElement("bdi");
    name.textContent = path;
    const german = Object.assign(document.createElement("span"), {lang: "de", textContent: error ?? ""});
    const english = meaning ?? "";
    element.replaceChildren(name, ": ", ...(error ? [german, english && ` ${english}`] : [english]));
    return element;
}

// What went wrong with a card's own download, on that card; nothing when all went well.
function cardProblem(item, failure) {
    const problem = $(".download-problem", item.element);
    problem.hidden = !failure;
    if (failure) failureLine(problem, {path: item.shownName, ...failure});
}

// An answer that failed or was stopped, said on the card: true then.
function cardFailed(item, answer) {
    if (answer.stopped) cardProblem(item, {error: null, meaning: "Stopped."});
    else if (answer.failure) cardProblem(item, {error: null, meaning: answer.failure});
    else if (answer.error) cardProblem(item, {error: answer.error, meaning: answer.meaning});
    else return false;
    return true;
}

async function makeSheet(button, item) {
    const links = $(".sheet-links", item.element);
    links.textContent = "";
    const atlas = products.sheet.atlases.find(({name}) => name === $(".atlas", item.element).value);
    const sheet = await making(button, "sprite sheet",
                               () => maker.ask("sheet", {file: item.file, atlas: atlas.name, ...scaledCardChoices(item)}));
    if (!sheet) return;
    if (cardFailed(item, sheet)) return;
    cardProblem(item, null);
    const several = sheet.pictures.length > 2;
    const files = several ? [sheetsZip(sheet.picture, sheet.pictures)] : sheet.pictures;
    for (const {name, bytes} of files) {
        const link = document.createElement("a");
        const type = name.endsWith(".zip") ? "application/zip" : name.endsWith(products.sheet.extension) ? products.sheet.mime
            : atlas.mime;
        link.href = URL.createObjectURL(new Blob([bytes], {type}));
        link.download = name;
        link.textContent = `Download ${name}`;
        links.append(link);
    }
    links.firstChild.focus();
}

// Several sheets and their atlases as one ZIP named after the sheets, the
// pictures stored.
function sheetsZip(name, pictures) {
    const parts = [];
    const zip = createZipWriter((bytes) => parts.push(bytes));
    for (const {name, bytes} of pictures) zip.add({name, bytes, crc: crc32(bytes), size: bytes.length, method: Stored});
    zip.finish();
    return {name: `${name}.zip`, bytes: joined(parts)};
}

// One animated picture of the card's file, at its rate and see-through as chosen.
async function animate(button, item) {
    const format = formatNamed(button.dataset.format);
    const made = await making(button, format.title,
                              () => maker.ask("animate", {file: item.file, format: button.dataset.format,
                                                           ...scaledCardChoices(item)}));
    if (!made || cardFailed(item, made)) return;
    cardProblem(item, null);
    download(made.name, made.bytes, format.mime);
}

// The card's file's 256 colours in the palette format chosen beside the button.
async function downloadPalette(button, item) {
    const format = products.palettes.find(({name}) => name === $(".palette-format", item.element).value);
    const made = await making(button, "palette", () => maker.ask("palette", {file: item.file, format: format.name}));
    if (!made || cardFailed(item, made)) return;
    cardProblem(item, null);
    download(made.name, made.bytes, format.mime);
}

// What a ZIP holds, in one sentence: how many files are whole, and the
// first that is not; all of those are listed in the report below the status.
function zipSummary({pictures, files, failures}) {
    const first = failures[0] ? ` ${failures[0].path}: ${failures[0].error ?? failures[0].meaning}` : "";
    const more = failures.length > 1 ? ` All ${failures.length} are listed below.` : "";
    if (pictures === 0) return `No ZIP: none of the ${files} ${files === 1 ? "file" : "files"} gave a picture.${first}${more}`;
    const whole = files - failures.length;
    return `The ZIP is ready: ${whole} of ${files} ${files === 1 ? "file" : "files"} whole.${first}${more}`;
}

function showZipReport(failures) {
    $("#zip-report").hidden = failures.length === 0;
    $("#zip-report ul").replaceChildren(...failures.map((failure) => failureLine(document.createElement("li"), failure)));
}

// "File 12 of 1,200, 34.5 MB written", at most a few times a second.
function zipProgress() {
    let shownAt = 0;
    return ({file, files, written}) => {
        if (performance.now() - shownAt < 250 && file < files) return;
        shownAt = performance.now();
        say(`File ${file.toLocaleString("en")} of ${files.toLocaleString("en")}, ${(written / 1e6).toFixed(1)} MB written`);
    };
}

// Each file in a folder of its own, as tirvane-cli lays out a collection; one
// file alone at the top. The button keeps the focus while the ZIP is made.
// A card's own ZIP says on the card what it could not hold.
async function downloadZip(button, items, name, card) {
    const files = items.map((item) => ({path: item.shownName, file: item.file}));
    const choices = card ? {choice: $(".card-zip-format", card.element).value, ...cardChoices(card)}
                         : {choice: $("#zip-format").value, transparent: $("#see-through").checked, fps: rate(),
                            ...($("#zip-palette").value ? {palettes: $("#zip-palette").value} : {}),
                            canvas: $("#canvas").checked, ...layoutChoices($("#download-all-settings")),
                            ...scaleChoice($("#download-all-settings"))};
    if (button.getAttribute("aria-busy") !== "true") say("Making the ZIP…");
    const answer = await making(button, "the ZIP", () => makeZip(name, files, choices, zipProgress()));
    if (!answer) return;
    if (answer.stopped || answer.failure) {
        if (card) cardFailed(card, answer);
        return say(answer.stopped ? "Stopped." : answer.failure);
    }
    if (card) cardProblem(card, answer.failures[0] ?? null);
    else showZipReport(answer.failures);
    say(zipSummary(answer));
}

function remove(item) {
    item.removed = true;
    if (item.player) pause(item);
    inView.unobserve(item.element);
    item.element.remove();
    shown.splice(shown.indexOf(item), 1);
    ask("release", {card: item.card});
}

function clearAll() {
    // The workers' work stops at once, whatever they were doing.
    readers.forEach((reader) => reader.stop({cancelled: true}));
    stopMaking({stopped: true});
    for (const item of [...shown]) {
        item.removed = true;
        if (item.player) pause(item);
        inView.unobserve(item.element);
        item.element.remove();
    }
    shown.length = 0;
    readQueue.length = 0;
    showSoon();
    $("#download-all").disabled = $("#clear").disabled = true;
    showZipReport([]);
    say("Cleared.");
    $("#choose-files").focus();
}

// ---- Progress and the rest of the page

function say(text) {
    $("#status").textContent = text;
}

// Cards and the progress shown anew ten times a second at most: a whole
// game's files tell their progress thousands of times, and each change shown
// costs a frame that looks at every card.
const ShowEveryMs = 100;
const toFill = new Set();
let showing;
// item: a card to fill anew, if any.
function showSoon(item) {
    if (item) toFill.add(item);
    showing ??= setTimeout(() => {
        showing = undefined;
        for (const each of toFill) if (!each.removed) fillCard(each);
        toFill.clear();
        showProgress();
    }, ShowEveryMs);
}

function showProgress() {
    const read = shown.filter((item) => item.done).length;
    const busy = read < shown.length;
    // Frames checked of frames in all; a file not yet begun counts as one.
    const all = shown.reduce((sum, item) => sum + (item.frameCount ?? 1), 0);
    const done = shown.reduce((sum, item) => sum + (item.done ? item.frameCount ?? 1 : item.frames.length), 0);
    $("#progress-area").hidden = !busy;
    $("#progress").max = Math.max(all, 1);
    $("#progress").value = done;
    if (busy) return say(`Reading ${Math.min(read + 1, shown.length)} of ${shown.length} files…`);
    if (shown.length === 0) return;
    const failed = shown.filter((item) => item.error).length;
    say(`${shown.length} ${shown.length === 1 ? "file" : "files"} read.` +
        (failed ? ` ${failed} of them could not be read whole: their cards say why.` : ""));
}

$("#choose-files").onclick = () => $("#files").click();
$("#choose-folder").onclick = () => $("#folder").click();
$("#files").onchange = (event) => {
    chosenFiles(event.target.files);
    event.target.value = "";
};
$("#folder").onchange = (event) => {
    chosenFolder(event.target.files);
    event.target.value = "";
};
$("#zoom").oninput = (event) => {
    document.documentElement.style.setProperty("--zoom", event.target.value);
    $("#zoom-shown").textContent = `${event.target.value}×`;
};
$("#background").onchange = (event) => document.documentElement.dataset.background = event.target.value;
$("#rate").oninput = rate;
$("#download-all").onclick = (event) => downloadZip(event.currentTarget, shown, "tirvane-frames.zip");
$("#clear").onclick = clearAll;
// A card's new rate, for its player at once.
$("#cards").addEventListener("input", (event) => {
    if (!event.target.matches(".card-rate")) return;
    const item = shown.find((candidate) => candidate.element.contains(event.target));
    rateOf(event.target);
    if (item?.player?.timer) play(item);
});
$("#cards").addEventListener("click", (event) => {
    const item = shown.find((candidate) => candidate.element.contains(event.target));
    if (!item) return;
    if (event.target.matches(".make-sheet")) makeSheet(event.target, item);
    else if (event.target.matches(".card-zip")) downloadZip(event.target, [item], `${item.picture}.zip`, item);
    else if (event.target.matches(".animate")) animate(event.target, item);
    else if (event.target.matches(".download-palette")) downloadPalette(event.target, item);
    else if (event.target.matches(".remove")) remove(item);
    else if (event.target.matches(".previous-page")) turnPage(item, -1);
    else if (event.target.matches(".next-page")) turnPage(item, 1);
});

document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
});
document.addEventListener("dragleave", (event) => {
    if (!event.relatedTarget) document.body.classList.remove("dropping");
});
document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    dropped(event.dataTransfer.items);
});

// Columns are a grid's alone.
document.addEventListener("change", (event) => {
    if (!event.target.matches(".layout")) return;
    const columns = $(".columns", event.target.closest(".card, #download-all-settings"));
    columns.disabled = event.target.value !== "grid";
});
