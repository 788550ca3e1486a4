// The page's ZIP writer read back by three independent readers: yauzl (which
// trusts the end records), Python's zipfile and unzip. A ZIP of 70,000
// entries, and a sparse one past 4 GiB whose entries' data are holes, so that
// the ZIP64 fields of sizes and offsets are proven without writing 4 GiB.
// Usage: node zip_writer_test.mjs ZIP_WRITER FFLATE_DIR YAUZL_DIR
import {spawnSync} from "node:child_process";
import {closeSync, mkdtempSync, openSync, readSync, rmSync, writeFileSync, writeSync} from "node:fs";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {check, finish} from "../lib/check.mjs";

const require = createRequire(import.meta.url);
const [writerFile, fflateDir, yauzlDir] = process.argv.slice(2);
const {createZipWriter, crc32, Stored, Deflated} = require(resolve(writerFile));
const {deflateSync} = require(resolve(fflateDir));
const yauzl = require(resolve(yauzlDir));
const work = mkdtempSync(join(tmpdir(), "tirvane-zip-"));

// Every entry yauzl lists, with its size and offset as the central directory gives them.
function yauzlEntries(file, readData) {
    return new Promise((done, fail) => {
        yauzl.open(file, {lazyEntries: true, strictFileNames: true}, (error, zip) => {
            if (error) return fail(error);
            const entries = [];
            zip.on("entry", (entry) => {
                const listed = {name: entry.fileName, size: entry.uncompressedSize, at: entry.relativeOffsetOfLocalHeader};
                entries.push(listed);
                if (!readData) return zip.readEntry();
                zip.openReadStream(entry, (failure, stream) => {
                    if (failure) return fail(failure);
                    const parts = [];
                    stream.on("data", (part) => parts.push(part));
                    stream.on("end", () => {
                        listed.bytes = Buffer.concat(parts);
                        zip.readEntry();
                    });
                });
            });
            zip.on("end", () => done({entries, count: zip.entryCount}));
            zip.on("error", fail);
            zip.readEntry();
        });
    });
}

const python = (file, code) => spawnSync("python3", ["-c", `import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n${code}`, file],
                                          {encoding: "utf8"});

// 70,000 entries in folders, stored and deflated by turns, as a collection's pictures are.
{
    const chunks = [];
    const zip = createZipWriter((bytes) => chunks.push(bytes));
    const contents = [];
    for (let i = 0; i < 70000; ++i) {
        const bytes = new TextEncoder().encode(`picture ${i} `.repeat(1 + (i % 7)));
        const method = i % 2 ? Deflated : Stored;
        const packed = method === Deflated ? deflateSync(bytes, {level: 1}) : bytes;
        contents.push(bytes);
        zip.add({name: `folder ${i % 12}/Ärger ${i}.bmp`, bytes: packed, crc: crc32(bytes), size: bytes.length, method});
    }
    zip.finish();
    const file = join(work, "many.zip");
    writeFileSync(file, Buffer.concat(chunks));
    const {entries, count} = await yauzlEntries(file, true);
    check("70,000 entries: yauzl lists every one by its end records, each with its bytes",
          [70000, 70000, true], [count, entries.length, entries.every((e, i) => Buffer.compare(e.bytes, contents[i]) === 0 &&
                                                                        e.name === `folder ${i % 12}/Ärger ${i}.bmp`)]);
    check("70,000 entries: Python's zipfile lists them and finds every CRC right", "70000 None",
          python(file, "print(len(z.infolist()), z.testzip())").stdout.trim());
    check("70,000 entries: unzip lists them", "70000 files",
          /(\d+ files)/.exec(spawnSync("unzip", ["-l", file], {encoding: "utf8", maxBuffer: 1 << 26}).stdout)?.[1] ?? "no listing");
    check("70,000 entries: unzip finds every CRC right", 0, spawnSync("unzip", ["-tqq", file]).status);
}

// Past 4 GiB: a 5 GiB entry (its size faked) and 5 GiB of stored data, as
// holes in a sparse file, so that later entries and the central directory lie
// beyond 4 GiB. Each offset must lead to its entry's own local header.
{
    const file = join(work, "large.zip");
    const fd = openSync(file, "w+");
    let at = 0;
    const zip = createZipWriter((bytes) => {
        if (bytes.length < 1 << 20) writeSync(fd, bytes, 0, bytes.length, at);  // headers and records; data stays a hole
        at += bytes.length;
    });
    const GiB = 2 ** 30;
    const block = new Uint8Array(GiB);  // never written: only its length counts
    const sizes = {"first.bmp": 5 * GiB};
    zip.add({name: "first.bmp", bytes: new Uint8Array(4), crc: 0, size: 5 * GiB, method: Deflated});
    for (let i = 0; i < 5; ++i) {
        zip.add({name: `block ${i}.bmp`, bytes: block, crc: 0, size: GiB, method: Stored});
        sizes[`block ${i}.bmp`] = GiB;
    }
    zip.add({name: "beyond.bmp", bytes: new Uint8Array(0), crc: 0, size: 0, method: Stored});
    sizes["beyond.bmp"] = 0;
    zip.finish();
    const headerAt = (offset, name) => {
        const header = Buffer.alloc(30 + name.length);
        readSync(fd, header, 0, header.length, offset);
        return header.readUInt32LE(0) === 0x04034b50 && header.toString("utf8", 30) === name;
    };
    const {entries} = await yauzlEntries(file, false);
    check("past 4 GiB, yauzl: every entry, its size from the ZIP64 fields", sizes,
          Object.fromEntries(entries.map(({name, size}) => [name, size])));
    check("past 4 GiB, yauzl: each offset, the last beyond 4 GiB, at its own local header", [true, true],
          [entries.at(-1).at > 4 * GiB, entries.every(({name, at: offset}) => headerAt(offset, name))]);
    const listed = python(file, "print(' '.join(f'{i.file_size}@{i.header_offset}' for i in z.infolist()))").stdout.trim();
    check("past 4 GiB, Python's zipfile: the same sizes and offsets",
          entries.map(({size, at: offset}) => `${size}@${offset}`).join(" "), listed);
    closeSync(fd);
    rmSync(file);
}

rmSync(work, {recursive: true, force: true});
finish();
