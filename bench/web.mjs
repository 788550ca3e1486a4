// The web module in Node on the benchmark's inputs: decoding alone (list
// reads and decodes every frame, as the native "decoding alone" does), and
// extracting every frame to bitmaps in memory, the best of three.
// Usage: node web.mjs TIRVANE_JS NAME=FILE=NATIVE_MPIXELS_PER_S...
import {readFileSync} from "node:fs";
import {resolve} from "node:path";
import {createRequire} from "node:module";

const [moduleFile, ...cases] = process.argv.slice(2);
const {createTirvane} = createRequire(import.meta.url)(resolve(moduleFile));
const tirvane = await createTirvane();

// The time of one call: the middle of three runs, each calling again and
// again for a fifth of a second, as the native decoding is measured.
function middle(work) {
    const seconds = [0, 1, 2].map(() => {
        const started = process.hrtime.bigint();
        let elapsed = 0, times = 0;
        for (; elapsed < 0.2; ++times) {
            work();
            elapsed = Number(process.hrtime.bigint() - started) / 1e9;
        }
        return elapsed / times;
    });
    return seconds.sort((a, b) => a - b)[1];
}

function best(runs, work) {
    let fastest = Infinity;
    for (let i = 0; i < runs; ++i) {
        const started = process.hrtime.bigint();
        work();
        fastest = Math.min(fastest, Number(process.hrtime.bigint() - started) / 1e9);
    }
    return fastest;
}

const pad = (text, width) => String(text).padStart(width);
console.log("file".padEnd(12) + pad("Mpixels/s", 14) + pad("native", 10) + pad("ratio", 8) + pad("extract ms", 12));
for (const described of cases) {
    const [name, file, native] = described.split("=");
    const bytes = new Uint8Array(readFileSync(file));
    const {frames} = tirvane.list(bytes);
    const pixels = frames.reduce((sum, frame) => sum + frame.width * frame.height, 0);
    const decode = middle(() => tirvane.list(bytes));
    const extract = best(3, () => tirvane.extract(bytes));
    const rate = pixels / decode / 1e6;
    console.log(name.padEnd(12) + pad(rate.toFixed(0), 14) + pad(Number(native).toFixed(0), 10) +
                pad((rate / native).toFixed(2), 8) + pad((extract * 1e3).toFixed(1), 12));
}
