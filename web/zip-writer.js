"use strict";
// A ZIP written as its entries come, each whole: its bytes, stored or
// deflated, with their CRC-32 and size known before its header is written,
// so that no entry needs a data descriptor and no byte is written twice.
// ZIP64 records are written wherever a count, a size or an offset passes
// what the classic fields hold (65,535 entries, 4 GiB), so that a reader
// that trusts the records lists every entry. Every entry carries the same
// date, 1980-01-01, so that the same entries make the same bytes.
// Memory: the central directory, about 100 bytes an entry.
const {createZipWriter, crc32, joined, Stored, Deflated} = (() => {
    const Stored = 0, Deflated = 8;
    const Most16 = 0xffff, Most32 = 0xffffffff;

    // createZipWriter(write): write(Uint8Array) takes the ZIP's bytes in order.
    // Returns {add({name, bytes, crc, size, method}), finish(), written()}:
    // bytes as they go into the ZIP, size the bytes' size before compression.
    function createZipWriter(write) {
        const encoder = new TextEncoder();
        const central = [];
        let offset = 0;  // where the next entry starts: the bytes written so far
        const put = (bytes) => {
            write(bytes);
            offset += bytes.length;
        };

        function add({name, bytes, crc, size, method}) {
            if (method !== Stored && method !== Deflated) throw new TypeError(`no ZIP compression method ${method}`);
            const entry = {name: encoder.encode(name), crc, size, packed: bytes.length, method, at: offset};
            put(localHeader(entry));
            put(bytes);
            central.push(centralRecord(entry));
        }

        function finish() {
            const start = offset;
            for (const record of central) put(record);
            const length = offset - start;
            if (central.length >= Most16 || length >= Most32 || start >= Most32) {
                const end64 = offset;
                put(zip64End(central.length, length, start));
                put(zip64Locator(end64));
            }
            put(end(central.length, length, start));
            central.length = 0;
        }

        return {add, finish, written: () => offset};
    }

    // The fields every header shares, from "version needed" to the name's length.
    function commonFields(view, at, {name, crc, method}, zip64) {
        view.setUint16(at, zip64 ? 45 : method === Deflated ? 20 : 10, true);  // version needed
        view.setUint16(at + 2, 0x0800, true);  // the name is UTF-8
        view.setUint16(at + 4, method, true);
        view.setUint16(at + 6, 0, true);  // 00:00
        view.setUint16(at + 8, (0 << 9) | (1 << 5) | 1, true);  // 1980-01-01
        view.setUint32(at + 10, crc, true);
        view.setUint16(at + 22, name.length, true);
    }

    function localHeader(entry) {
        const zip64 = entry.size >= Most32 || entry.packed >= Most32;
        const extra = zip64 ? 20 : 0;
        const header = new Uint8Array(30 + entry.name.length + extra);
        const view = new DataView(header.buffer);
        view.setUint32(0, 0x04034b50, true);
        commonFields(view, 4, entry, zip64);
        view.setUint32(18, zip64 ? Most32 : entry.packed, true);
        view.setUint32(22, zip64 ? Most32 : entry.size, true);
        view.setUint16(28, extra, true);
        header.set(entry.name, 30);
        if (zip64) writeZip64Extra(view, 30 + entry.name.length, [entry.size, entry.packed]);
        return header;
    }

    function centralRecord(entry) {
        // Only the fields too large for their classic place go into the extra field, in this order.
        const large = [entry.size, entry.packed, entry.at].filter((value) => value >= Most32);
        const extra = large.length > 0 ? 4 + 8 * large.length : 0;
        const record = new Uint8Array(46 + entry.name.length + extra);
        const view = new DataView(record.buffer);
        view.setUint32(0, 0x02014b50, true);
        view.setUint16(4, 45, true);  // made by: version 4.5, MS-DOS attributes
        commonFields(view, 6, entry, large.length > 0);
        view.setUint32(20, Math.min(entry.packed, Most32), true);
        view.setUint32(24, Math.min(entry.size, Most32), true);
        view.setUint16(30, extra, true);
        view.setUint32(42, Math.min(entry.at, Most32), true);
        record.set(entry.name, 46);
        if (large.length > 0) writeZip64Extra(view, 46 + entry.name.length, large);
        return record;
    }

    function writeZip64Extra(view, at, values) {
        view.setUint16(at, 0x0001, true);
        view.setUint16(at + 2, 8 * values.length, true);
        values.forEach((value, i) => view.setBigUint64(at + 4 + 8 * i, BigInt(value), true));
    }

    function zip64End(count, length, start) {
        const record = new Uint8Array(56);
        const view = new DataView(record.buffer);
        view.setUint32(0, 0x06064b50, true);
        view.setBigUint64(4, 44n, true);  // the size of the rest of the record
        view.setUint16(12, 45, true);
        view.setUint16(14, 45, true);
        view.setBigUint64(24, BigInt(count), true);
        view.setBigUint64(32, BigInt(count), true);
        view.setBigUint64(40, BigInt(length), true);
        view.setBigUint64(48, BigInt(start), true);
        return record;
    }

    function zip64Locator(end64) {
        const record = new Uint8Array(20);
        const view = new DataView(record.buffer);
        view.setUint32(0, 0x07064b50, true);
        view.setBigUint64(8, BigInt(end64), true);
        view.setUint32(16, 1, true);  // disks in all
        return record;
    }

    function end(count, length, start) {
        const record = new Uint8Array(22);
        const view = new DataView(record.buffer);
        view.setUint32(0, 0x06054b50, true);
        view.setUint16(8, Math.min(count, Most16), true);
        view.setUint16(10, Math.min(count, Most16), true);
        view.setUint32(12, Math.min(length, Most32), true);
        view.setUint32(16, Math.min(start, Most32), true);
        return record;
    }

    // The CRC-32 of a ZIP entry, eight bytes a step.
    const crcTables = (() => {
        const tables = Array.from({length: 8}, () => new Int32Array(256));
        for (let n = 0; n < 256; ++n) {
            let c = n;
            for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
            tables[0][n] = c;
        }
        for (let n = 0; n < 256; ++n)
            for (let t = 1; t < 8; ++t) tables[t][n] = tables[0][tables[t - 1][n] & 0xff] ^ (tables[t - 1][n] >>> 8);
        return tables;
    })();

    function crc32(bytes) {
        const [t0, t1, t2, t3, t4, t5, t6, t7] = crcTables;
        let c = -1, i = 0;
        for (const last = bytes.length - 8; i <= last; i += 8) {
            const a = c ^ (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24));
            c = t7[a & 0xff] ^ t6[(a >>> 8) & 0xff] ^ t5[(a >>> 16) & 0xff] ^ t4[a >>> 24] ^
                t3[bytes[i + 4]] ^ t2[bytes[i + 5]] ^ t1[bytes[i + 6]] ^ t0[bytes[i + 7]];
        }
        for (; i < bytes.length; ++i) c = t0[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        return (c ^ -1) >>> 0;
    }

    // Pieces as one array of bytes: a ZIP's pieces for one write, or an
    // entry's compressed pieces.
    function joined(pieces) {
        const whole = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
        pieces.reduce((at, piece) => (whole.set(piece, at), at + piece.length), 0);
        return whole;
    }

    return {createZipWriter, crc32, joined, Stored, Deflated};
})();

if (typeof module !== "undefined") module.exports = {createZipWriter, crc32, joined, Stored, Deflated};
