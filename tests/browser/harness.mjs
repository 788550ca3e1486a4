// The browser tests' small harness: a folder served on 127.0.0.1, and a page
// of it (or a page opened from disk) in Debian's Chromium, headless, which may
// fetch nothing from anywhere else. Whatever the page logs as an error, throws, or tries to fetch from
// elsewhere is collected for the test to check.
import fs from "node:fs/promises";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const types = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".json": "application/json",
    ".png": "image/png",
    ".wasm": "application/wasm",
};

// Serves root, and each of `extra`'s paths from the file it names.
export async function serve(root, extra = {}) {
    const server = http.createServer(async (request, response) => {
        const wanted = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        const file = extra[wanted] ?? path.join(root, path.normalize(wanted));
        try {
            const body = await fs.readFile(file);
            response.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Lets the page's downloads land in folder. Chromium reserves a download's
// name with an empty file before its bytes arrive, so a file there is whole
// only once the browser says so: whole() counts the downloads it has finished,
// and untilWhole(count) waits until that many have been.
export async function downloadInto(page, folder, timeout = 300_000) {
    const session = await page.browser().target().createCDPSession();
    let whole = 0;
    session.on("Browser.downloadProgress", ({ state }) => {
        if (state === "completed") ++whole;
    });
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
    return {
        whole: () => whole,
        async untilWhole(count) {
            for (const until = Date.now() + timeout; whole < count; await new Promise((go) => setTimeout(go, 50)))
                if (Date.now() > until) throw new Error(`${count - whole} downloads not finished in ${timeout / 1000} s`);
        },
    };
}

// Opens url and hands the page to action, with the list of its errors and
// the browser; beforeLoad(page) may prepare the page before it loads.
export async function withPage(url, action, {beforeLoad} = {}) {
    const profile = await fs.mkdtemp(path.join(os.tmpdir(), "tirvane-chromium-"));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
        headless: true,
        // A benchmark's page may answer slowly while it makes a ZIP of a whole game.
        protocolTimeout: 600_000,
        userDataDir: profile,
        // As root, without a GPU, and without Chromium's own calls home,
        // which this machine's closed network would refuse.
        // Tests may collect garbage (window.gc) before they measure memory.
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--js-flags=--expose-gc",
            "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
    try {
        const page = await browser.newPage();
        const errors = [];
        // A page opened from disk may have itself and nothing else.
        const own = url.startsWith("file:") ? url : new URL(url).origin;
        page.on("pageerror", (error) => errors.push(error.message));
        page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
        page.on("workercreated", (worker) =>
            worker.on("console", (message) => message.type() === "error" && errors.push(message.text())));
        page.on("request", (request) => {
            const where = request.url();
            if (!where.startsWith(own) && !where.startsWith("data:") && !where.startsWith("blob:"))
                errors.push(`fetched ${where}`);
        });
        await beforeLoad?.(page);
        await page.goto(url);
        return await action(page, errors, browser);
    } finally {
        await browser.close();
        await fs.rm(profile, { recursive: true, force: true });
    }
}
