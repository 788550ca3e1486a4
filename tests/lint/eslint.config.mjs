// ESLint's recommended rules over the page, the module's API and the
// JavaScript tests; the names each file takes from the files beside it.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        // Joined into one script with the ZIP writer in front of it.
        files: ["web/page.js"],
        languageOptions: {sourceType: "script", globals: {...globals.browser, createZipWriter: "readonly", crc32: "readonly", joined: "readonly",
            Stored: "readonly"}},
    },
    {
        // Joined into one script with the module, fflate and the ZIP writer in front of it.
        files: ["web/worker.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.worker, createTirvane: "readonly", tirvaneFflate: "readonly", crc32: "readonly", joined: "readonly",
                      Stored: "readonly", Deflated: "readonly"},
        },
    },
    {
        // In the page and the worker, and in Node for its tests.
        files: ["web/zip-writer.js"],
        languageOptions: {sourceType: "script", globals: {...globals.browser, module: "readonly"}},
        rules: {"no-unused-vars": ["error", {varsIgnorePattern: "^(createZipWriter|crc32|joined|Stored|Deflated)$"}]},
    },
    {
        // Emscripten's output ahead of it defines the module's maker.
        files: ["web/api.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.browser, createTirvaneModule: "readonly", tirvaneFflate: "readonly", tirvanePako: "readonly", module: "readonly"},
        },
        rules: {"no-unused-vars": ["error", {varsIgnorePattern: "^createTirvane$"}]},
    },
    {
        // Node scripts whose callbacks also run in the page.
        files: ["**/*.mjs"],
        languageOptions: {globals: {...globals.node, ...globals.browser}},
    },
];
