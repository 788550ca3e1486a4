// A sprite sheet as a game engine loads it: PixiJS reads the atlas and cuts
// the picture into its frames' textures, and each texture, drawn, must hold
// the pixels of the frame's own PNG picture.
// Usage: node sheet_pixi.mjs FOLDER NAME
//   FOLDER holds NAME.png, NAME.json and frames/1.png, frames/2.png, ...
import fs from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, withPage } from "./harness.mjs";

const [folder, name] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
await fs.writeFile(path.join(folder, "index.html"),
    '<!doctype html><link rel="icon" href="data:,"><script type="module">import * as PIXI from "/pixi.mjs"; window.PIXI = PIXI;</script>');
const server = await serve(folder, { "/pixi.mjs": path.join(here, "node_modules/pixi.js/dist/pixi.min.mjs") });

const outcome = await withPage(`${server.origin}/index.html`, async (page, errors) => {
    await page.waitForFunction(() => window.PIXI !== undefined);
    const checked = await page.evaluate(async (name) => {
        const pixels = (image, frame) => {
            const canvas = document.createElement("canvas");
            canvas.width = frame.width;
            canvas.height = frame.height;
            const context = canvas.getContext("2d");
            context.drawImage(image, frame.x, frame.y, frame.width, frame.height, 0, 0, frame.width, frame.height);
            return Array.from(context.getImageData(0, 0, frame.width, frame.height).data);
        };
        const sheet = await window.PIXI.Assets.load(`/${name}.json`);
        const frames = [];
        for (let number = 1; sheet.textures[String(number)]; ++number) {
            const texture = sheet.textures[String(number)];
            const own = new Image();
            own.src = `/frames/${number}.png`;
            await own.decode();
            const cut = pixels(texture.source.resource, texture.frame);
            const whole = pixels(own, { x: 0, y: 0, width: own.width, height: own.height });
            frames.push(cut.length === whole.length && cut.every((value, i) => value === whole[i]));
        }
        return { frames, animation: (sheet.animations[name] ?? []).length };
    }, name);
    return { ...checked, errors };
});
server.close();
console.log(JSON.stringify(outcome));
