// Build steps of the web module and page that need more than a compiler.
//   node build.mjs libraries FFLATE-UMD PAKO-UMD OUT   fflate and pako under names of their own, for the
//                                                      module's pre-script
//   node build.mjs page WEB-DIR MODULE OUT   the page as one file, its style and scripts inside
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";

const [step, ...args] = process.argv.slice(2);

if (step === "libraries") {
    const [fflate, pako, out] = args;
    // Each loader takes the first of module, define and self it finds: here
    // only one of its own, so that neither touches the page's globals.
    writeFileSync(out, `// fflate (MIT), the page's fast deflate for its ZIP files.
var tirvaneFflate = (function () {
    var module, exports, define, self = {};
${readFileSync(fflate, "utf8")}
    return self.fflate;
})();
// pako (MIT and Zlib), zlib's deflate ported, for the module's PNG files: the same bytes as tirvane-cli's.
var tirvanePako = (function () {
    var module = {exports: {}}, exports = module.exports, define;
${readFileSync(pako, "utf8")}
    return module.exports;
})();
`);
} else if (step === "page") {
    const [web, module, out] = args;
    const read = (name) => readFileSync(name, "utf8");
    // Inside <script>, only these could end the element or change how it is parsed.
    const inScript = (code) => code.replaceAll("</script", "<\\/script").replaceAll("<!--", "<\\!--");
    const parts = {
        "@STYLE@": read(join(web, "page.css")),
        "@WORKER@": inScript([read(module), read(join(web, "zip-writer.js")), read(join(web, "worker.js"))].join("\n")),
        "@PAGE@": inScript(read(join(web, "zip-writer.js")) + "\n" + read(join(web, "page.js"))),
    };
    let page = read(join(web, "page.html"));
    for (const [mark, text] of Object.entries(parts)) page = page.replace(mark, () => text);
    writeFileSync(out, page);
} else {
    console.error("usage: build.mjs libraries FFLATE PAKO OUT | page WEB-DIR MODULE OUT");
    process.exit(2);
}
