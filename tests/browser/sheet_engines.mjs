// Each atlas as its engine's own code reads it. In Chromium: PixiJS plays the
// JSON hash as an AnimatedSprite anchored at (0, 0), and every frame it draws
// is the GIF's frame at that index, as the browser composes it: no jitter;
// PixiJS also plays the sheets of NAME-0.json and those it names as one
// animation; Phaser loads the Aseprite JSON with load.aseprite and createFromAseprite,
// and cuts the grid sheet with load.spritesheet from the numbers the docs
// give, each cell the GIF's frame.
// In Node: Spine's TextureAtlas reads the libGDX atlas, a parser of Godot 4's
// text resources reads the SpriteFrames; each must place every frame as the
// JSON hash does.
// Usage: node sheet_engines.mjs FOLDER NAME FPS EXTRUDE PADDING
//   FOLDER holds NAME.gif, and hash/, aseprite/, godot/ and libgdx/, each
//   with the sheet NAME.png and its atlas, all made with the same options;
//   and grid/, NAME.png laid out as a grid with --extrude EXTRUDE and
//   --padding PADDING; and several-hash/ and several-libgdx/, the sheet
//   spread over NAME-0.png, NAME-1.png, ... (--max-size).
import {TextureAtlas} from "@esotericsoftware/spine-core";
import {parseResource} from "@fernforestgames/godot-resource-parser";
import fs from "node:fs/promises";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {check, finish} from "../lib/check.mjs";
import {serve, withPage} from "./harness.mjs";

const [folder, name, fps, extrude, padding] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const read = (...parts) => fs.readFile(path.join(folder, ...parts), "utf8");

// The JSON hash's frames in order: what every other atlas must agree with.
const hash = JSON.parse(await read("hash", `${name}.json`));
const frames = Object.keys(hash.frames).sort((a, b) => a - b).map((key) => hash.frames[key]);
const {w: width, h: height} = frames[0].sourceSize;
// Frame k lasts round(1000(k+1)/fps) - round(1000k/fps) milliseconds.
const durations = frames.map((_, k) => Math.round((1000 * (k + 1)) / fps) - Math.round((1000 * k) / fps));

await fs.writeFile(path.join(folder, "index.html"), '<!doctype html><link rel="icon" href="data:,">' +
    '<script src="/phaser.js"></script><script type="module">import * as PIXI from "/pixi.mjs"; window.PIXI = PIXI;</script>');
const server = await serve(folder, {
    "/pixi.mjs": path.join(here, "node_modules/pixi.js/dist/pixi.min.mjs"),
    "/phaser.js": path.join(here, "node_modules/phaser/dist/phaser.min.js"),
});
const played = await withPage(`${server.origin}/index.html`, async (page, errors) => {
    await page.waitForFunction(() => window.PIXI !== undefined && window.Phaser !== undefined);
    const outcome = await page.evaluate(async (name, width, height, extrude, padding) => {
        // Transparent pixels alike whatever colour they would hide.
        const cleared = (rgba) => Array.from(rgba, (value, i) => (rgba[i - (i % 4) + 3] === 0 ? 0 : value));
        const gif = new ImageDecoder({data: await (await fetch(`/${name}.gif`)).arrayBuffer(), type: "image/gif"});
        await gif.tracks.ready;
        const gifFrames = [];
        for (let i = 0; i < gif.tracks.selectedTrack.frameCount; ++i) {
            const {image} = await gif.decode({frameIndex: i});
            const canvas = new OffscreenCanvas(width, height);
            const context = canvas.getContext("2d");
            context.drawImage(image, 0, 0);
            image.close();
            gifFrames.push(cleared(context.getImageData(0, 0, width, height).data));
        }

        const {PIXI} = window;
        const app = new PIXI.Application();
        await app.init({width, height, backgroundAlpha: 0, preference: "webgl"});
        const target = PIXI.RenderTexture.create({width, height});
        // Each frame of the sprite, anchored at (0, 0), against the GIF's.
        const asGif = (sprite) => Array.from({length: sprite.totalFrames}, (_, i) => {
            sprite.anchor.set(0, 0);
            sprite.gotoAndStop(i);
            app.renderer.render({container: sprite, target, clear: true});
            const drawn = cleared(app.renderer.extract.pixels(target).pixels);
            return drawn.length === gifFrames[i]?.length && drawn.every((value, j) => value === gifFrames[i][j]);
        });
        const sheet = await PIXI.Assets.load(`/hash/${name}.json`);
        const pixi = asGif(new PIXI.AnimatedSprite(sheet.animations[name]));
        // Its frames' names are the sheets' below too: gone from the cache first.
        await PIXI.Assets.unload(`/hash/${name}.json`);

        // Spread over sheets: the first JSON loads the others, and the frames' textures are found by their names.
        await PIXI.Assets.load(`/several-hash/${name}-0.json`);
        const pixiSeveral = asGif(new PIXI.AnimatedSprite(gifFrames.map((_, i) => PIXI.Texture.from(String(i + 1)))));

        const phaser = await new Promise((resolve) => new window.Phaser.Game({
            type: window.Phaser.CANVAS, width, height, banner: false, audio: {noAudio: true},
            scene: {
                preload() {
                    this.load.aseprite(name, `/aseprite/${name}.png`, `/aseprite/${name}.json`);
                    this.load.spritesheet("grid", `/grid/${name}.png`, {
                        frameWidth: width, frameHeight: height, margin: extrude, spacing: padding + 2 * extrude,
                        endFrame: gifFrames.length - 1,
                    });
                },
                create() {
                    const [animation] = this.anims.createFromAseprite(name);
                    const sizes = animation.frames.map(({frame}) => [frame.realWidth, frame.realHeight]);
                    const cells = this.anims.create({key: "cells", frames: this.anims.generateFrameNumbers("grid")});
                    // Each cell as Phaser cuts it from the sheet.
                    const grid = cells.frames.map(({frame}, i) => {
                        const canvas = new OffscreenCanvas(width, height);
                        const context = canvas.getContext("2d");
                        context.drawImage(frame.source.image, frame.cutX, frame.cutY, frame.cutWidth, frame.cutHeight,
                            0, 0, frame.cutWidth, frame.cutHeight);
                        const drawn = cleared(context.getImageData(0, 0, width, height).data);
                        return frame.cutWidth === width && drawn.every((value, j) => value === gifFrames[i][j]);
                    });
                    resolve({key: animation.key, durations: animation.frames.map((frame) => frame.duration), sizes,
                        grid});
                },
            },
        }));
        return {gifFrames: gifFrames.length, pixi, pixiSeveral, phaser};
    }, name, width, height, Number(extrude), Number(padding));
    return {...outcome, errors};
});
server.close();

check("PixiJS: every frame drawn as the GIF shows it", frames.map(() => true), played.pixi);
check("the GIF: a frame for each of the atlas's", frames.length, played.gifFrames);
check("PixiJS: the sheets of NAME-0.json and the others it names, every frame as the GIF shows it",
    frames.map(() => true), played.pixiSeveral);
check("Phaser: the animation by its name, each frame's duration in milliseconds", {key: name, durations},
    {key: played.phaser.key, durations: played.phaser.durations});
check("Phaser: every frame the canvas's size", frames.map(() => [width, height]), played.phaser.sizes);
check("Phaser: load.spritesheet cuts a cell for each frame, each the GIF's frame", frames.map(() => true),
    played.phaser.grid);
check("the browser: no error", [], played.errors);

const atlas = new TextureAtlas(await read("libgdx", `${name}.atlas`));
check("libGDX: one page, the sheet", [[`${name}.png`, hash.meta.size.w, hash.meta.size.h]],
    atlas.pages.map((page) => [page.name, page.width, page.height]));
check("libGDX: each region where the JSON hash puts its frame, its offset from the bottom",
    frames.map(({frame, spriteSourceSize: s}, index) =>
        [name, index, frame.x, frame.y, frame.w, frame.h, width, height, s.x, height - s.y - s.h]),
    atlas.regions.map((r) =>
        [r.name, r.index, r.x, r.y, r.width, r.height, r.originalWidth, r.originalHeight, r.offsetX, r.offsetY]));

// Spread over sheets: a page of each, each frame's region where its sheet's JSON hash puts it.
const sheetsOf = async (k, found) => {
    const json = JSON.parse(await read("several-hash", `${name}-${k}.json`));
    found.push(json);
    return json.meta.related_multi_packs ? Promise.all(json.meta.related_multi_packs.map((_, i) => sheetsOf(i + 1, found)))
        : found;
};
const hashes = [];
await sheetsOf(0, hashes);
const pages = new TextureAtlas(await read("several-libgdx", `${name}.atlas`));
check("the sheets are several", true, hashes.length > 1);
check("libGDX: a page for each sheet", hashes.map((json) => [json.meta.image, json.meta.size.w, json.meta.size.h]),
    pages.pages.map((page) => [page.name, page.width, page.height]));
const onSheets = hashes.flatMap((json) => Object.entries(json.frames).map(([key, {frame}]) =>
    [Number(key) - 1, json.meta.image, frame.x, frame.y, frame.w, frame.h])).sort((a, b) => a[0] - b[0]);
check("libGDX: each region on its page, where that sheet's JSON hash puts it", [frames.length, onSheets],
    [pages.regions.length, pages.regions.map((r) => [r.index, r.page.name, r.x, r.y, r.width, r.height])
        .sort((a, b) => a[0] - b[0])]);

const godot = parseResource(await read("godot", `${name}.tres`));
const textures = new Map(godot.subResources.map((sub) => [sub.id, sub.properties]));
const [animation] = godot.resource.properties.animations;
const rect = ({x, y, width: w, height: h}) => [x, y, w, h];
check("Godot: a SpriteFrames resource whose sheet is beside it", ["SpriteFrames", [`${name}.png`], [undefined]],
    [godot.header.resourceType, godot.extResources.map((r) => r.path), godot.extResources.map((r) => r.uid)]);
check("Godot: one looping animation by its name at the rate", [name, true, Number(fps)],
    [animation.name, animation.loop, animation.speed]);
check("Godot: each frame's region where the JSON hash puts it, its margin placing it on the canvas",
    frames.map(({frame, spriteSourceSize: s}) =>
        [1, [frame.x, frame.y, frame.w, frame.h], [s.x, s.y, width - s.w, height - s.h]]),
    animation.frames.map(({duration, texture}) =>
        [duration, rect(textures.get(texture.id).region), rect(textures.get(texture.id).margin)]));
finish();
