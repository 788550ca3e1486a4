// What a PNG file shows, pixel by pixel, for comparing encoders: indexed
// 8-bit pictures, as tirvane writes them, decoded to RGBA.
export function decodeIndexedPng(bytes, unzlib) {
    const {width, height, indices, palette, alpha} = decodeIndices(bytes, unzlib);
    const rgba = new Uint8Array(width * height * 4);
    indices.forEach((index, i) => {
        rgba.set(palette.subarray(3 * index, 3 * index + 3), 4 * i);
        rgba[4 * i + 3] = index < alpha.length ? alpha[index] : 255;
    });
    return {width, height, rgba};
}

// The same picture as its palette's indices, one a pixel, with its PLTE and tRNS.
export function decodeIndices(bytes, unzlib) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let width = 0, height = 0, palette = new Uint8Array(0), alpha = new Uint8Array(0);
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = view.getUint32(at);
        const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            width = view.getUint32(at + 8);
            height = view.getUint32(at + 12);
            if (body[8] !== 8 || body[9] !== 3) throw new Error("not an 8-bit indexed PNG");
        }
        if (type === "PLTE") palette = body;
        if (type === "tRNS") alpha = body;
        if (type === "IDAT") data.push(body);
        at += 12 + length;
    }
    const joined = new Uint8Array(data.reduce((sum, part) => sum + part.length, 0));
    data.reduce((offset, part) => (joined.set(part, offset), offset + part.length), 0);
    const indices = unfilter(unzlib(joined), width, height);
    return {width, height, indices, palette, alpha};
}

// One byte a pixel: each filter's neighbour to the left is the byte before.
function unfilter(rows, width, height) {
    const out = new Uint8Array(width * height);
    for (let y = 0; y < height; ++y) {
        const filter = rows[y * (width + 1)];
        for (let x = 0; x < width; ++x) {
            const raw = rows[y * (width + 1) + 1 + x];
            const a = x > 0 ? out[y * width + x - 1] : 0;
            const b = y > 0 ? out[(y - 1) * width + x] : 0;
            const c = x > 0 && y > 0 ? out[(y - 1) * width + x - 1] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            out[y * width + x] = (raw + predicted) & 0xFF;
        }
    }
    return out;
}
