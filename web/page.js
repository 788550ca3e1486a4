"use strict";
// The page: files in, a card for each; the reading is the worker's.
const $ = (selector, root = document) => root.querySelector(selector);

// ---- The worker, started from the page's own text: browsers start none from a file on disk.

let worker;
const waiting = new Map();
let nextRequest = 1;

function startWorker() {
    const source = new Blob([$("#worker-source").textContent], {type: "text/javascript"});
    worker = new Worker(URL.createObjectURL(source));
    worker.onmessage = ({data}) => {
        waiting.get(data.id)?.(data);
        waiting.delete(data.id);
    };
    // The worker itself lost, as when the browser takes its memory: a new one for what follows.
    worker.onerror = (event) => {
        event.preventDefault();
        for (const answer of waiting.values()) answer({failure: "The browser stopped the reading of this file."});
        waiting.clear();
        worker.terminate();
        startWorker();
    };
}
startWorker();

function ask(kind, request, transfer = []) {
    return new Promise((resolve) => {
        const id = nextRequest++;
        waiting.set(id, resolve);
        worker.postMessage({id, kind, ...request}, transfer);
    });
}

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

const shown = [];   // {file, shownName, name, card, pictures: [{name, bytes, bitmap, width, height}], player, cleared}
let queued = 0, read = 0;

async function add(chosen) {
    const {kept} = await ask("choose", {paths: chosen.map((item) => item.shownName)});
    const found = chosen.filter((item, i) => kept[i]);
    if (found.length === 0) return say("No .bam file there.");
    for (const item of found) {
        item.card = $("#card-template").content.firstElementChild.cloneNode(true);
        $(".name", item.card).textContent = item.shownName;
        $(".summary", item.card).textContent = "Waiting to be read…";
        $("#cards").append(item.card);
        shown.push(item);
    }
    queued += found.length;
    showProgress();
    $("#download-all").disabled = $("#clear").disabled = false;
    for (const item of found) readQueue.push(item);
    pump();
}

// Several files with the worker at once, so that it reads the next while it
// decodes one; not all of them, so that a large collection is not in memory
// all at once.
const MostInHand = 8;
const readQueue = [];
let inHand = 0;
function pump() {
    while (inHand < MostInHand && readQueue.length > 0) {
        const item = readQueue.shift();
        ++inHand;
        readOne(item).finally(() => {
            --inHand;
            if (!item.cleared) ++read;
            showProgress();
            pump();
        });
    }
}

async function readOne(item) {
    const answer = await ask("read", {file: item.file});
    if (!item.cleared) fillCard(item, answer);
}

function sizesOf(frames) {
    const sizes = [...new Set(frames.map((frame) => `${frame.width} × ${frame.height}`))];
    return sizes.length <= 3 ? sizes.join(", ") : `${sizes.length} sizes`;
}

function fillCard(item, {listing, extracted, bitmaps, name, failure}) {
    const card = item.card;
    item.name = name;
    const error = failure ?? extracted.error;
    const frames = listing?.frames ?? [];
    const count = listing?.frameCount;
    let summary = count == null ? "No frame table read." : `${count} ${count === 1 ? "frame" : "frames"}`;
    if (frames.length > 0) summary += ` · ${sizesOf(frames)}`;
    if (error && extracted?.pictures.length > 0) summary += ` · the first ${extracted.pictures.length} shown`;
    $(".summary", card).textContent = summary;
    if (error) {
        $(".error", card).textContent = error;
        $(".error", card).hidden = false;
    }
    // A frame of no pixels is one see-through pixel.
    item.pictures = (extracted?.pictures ?? []).map((picture, i) => ({
        name: picture.name,
        bytes: picture.bytes,
        bitmap: bitmaps[i],
        width: bitmaps[i].width,
        height: bitmaps[i].height,
    }));
    showFrames(item);
    if (item.pictures.length > 0) preparePlayer(item);
    $(".sheet", card).hidden = failure !== undefined || extracted.error !== null;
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

function showFrames(item) {
    const list = $(".frames", item.card);
    item.pictures.forEach((picture, i) => {
        const number = i + 1;
        const canvas = canvasOf(picture.width, picture.height, `Frame ${number}, ${picture.width} × ${picture.height}`);
        canvas.getContext("2d").drawImage(picture.bitmap, 0, 0);
        const box = document.createElement("div");
        box.append(canvas);
        const save = document.createElement("button");
        save.type = "button";
        save.className = "link";
        save.textContent = picture.name;
        save.setAttribute("aria-label", `Download frame ${number} as PNG`);
        save.onclick = () => download(`${item.name}-${picture.name}`, picture.bytes, "image/png");
        const entry = document.createElement("li");
        entry.append(box, save);
        list.append(entry);
    });
}

// ---- The animation: in frame order, each frame centred in the box of the largest.

function preparePlayer(item) {
    const card = item.card;
    const widest = Math.max(...item.pictures.map((p) => p.width));
    const tallest = Math.max(...item.pictures.map((p) => p.height));
    const canvas = canvasOf(widest, tallest, "");
    $(".stage", card).replaceChildren(canvas);
    const context = canvas.getContext("2d");
    const player = {frame: 0, timer: null};
    item.player = player;
    const show = () => {
        const picture = item.pictures[player.frame];
        context.clearRect(0, 0, widest, tallest);
        context.drawImage(picture.bitmap, (widest - picture.width) >> 1, (tallest - picture.height) >> 1);
        const shownNow = `Frame ${player.frame + 1} of ${item.pictures.length}`;
        canvas.setAttribute("aria-label", shownNow);
        $(".frame-shown", card).textContent = shownNow;
    };
    player.step = () => {
        player.frame = (player.frame + 1) % item.pictures.length;
        show();
    };
    $(".play", card).onclick = () => (player.timer ? pause(item) : play(item));
    show();
    $(".player", card).hidden = false;
}

function play(item) {
    const player = item.player;
    clearInterval(player.timer);
    player.timer = setInterval(player.step, 1000 / rate());
    $(".play", item.card).textContent = "Pause";
    $(".play", item.card).setAttribute("aria-pressed", "true");
}

function pause(item) {
    clearInterval(item.player.timer);
    item.player.timer = null;
    $(".play", item.card).textContent = "Play";
    $(".play", item.card).setAttribute("aria-pressed", "false");
}

function rate() {
    const value = Number($("#rate").value);
    return Number.isFinite(value) ? Math.min(Math.max(value, 1), 60) : 10;
}

// ---- Downloads

function download(name, bytes, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
}

async function makeSheet(item) {
    const links = $(".sheet-links", item.card);
    links.textContent = "Making…";
    const sheet = await ask("sheet", {file: item.file, transparent: true, padding: 1});
    links.textContent = "";
    if (sheet.failure || sheet.error) return (links.textContent = sheet.failure ?? sheet.error);
    for (const {name, bytes} of sheet.pictures) {
        const link = document.createElement("a");
        const type = name.endsWith(".json") ? "application/json" : "image/png";
        link.href = URL.createObjectURL(new Blob([bytes], {type}));
        link.download = name;
        link.textContent = `Download ${name}`;
        links.append(link);
    }
    links.firstChild.focus();
}

// Each file in a folder of its own, as tirvane-cli lays out a collection; one file alone at the top.
async function downloadAll() {
    const button = $("#download-all");
    button.disabled = true;
    say("Making the ZIP…");
    const files = shown.map((item) => ({path: item.shownName, file: item.file}));
    const answer = await ask("zip", {files, choice: $("#zip-format").value});
    button.disabled = false;
    if (answer.failure) return say(answer.failure);
    download("tirvane-frames.zip", answer.zip, "application/zip");
    say(answer.refused.length ? `The ZIP is ready, without ${answer.refused.join("; ")}.` : "The ZIP is ready.");
}

function clearAll() {
    for (const item of shown) {
        item.cleared = true;
        if (item.player) pause(item);
        for (const picture of item.pictures ?? []) picture.bitmap.close();
        item.card.remove();
    }
    shown.length = 0;
    readQueue.length = 0;
    queued = read = 0;
    showProgress();
    $("#download-all").disabled = $("#clear").disabled = true;
    say("Cleared.");
}

// ---- Progress and the rest of the page

function say(text) {
    $("#status").textContent = text;
}

function showProgress() {
    const busy = read < queued;
    $("#progress-area").hidden = !busy;
    $("#progress").max = Math.max(queued, 1);
    $("#progress").value = read;
    if (busy) say(`Reading ${read + 1} of ${queued} files…`);
    else if (queued > 0) say(`${shown.length} ${shown.length === 1 ? "file" : "files"} read.`);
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
$("#rate").onchange = () => shown.filter((item) => item.player?.timer).forEach(play);
$("#download-all").onclick = downloadAll;
$("#clear").onclick = clearAll;
$("#cards").addEventListener("click", (event) => {
    if (!event.target.matches(".make-sheet")) return;
    const item = shown.find((candidate) => candidate.card.contains(event.target));
    if (item) makeSheet(item);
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
