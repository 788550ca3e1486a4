// ESLint's recommended rules over the page, the module's API and the
// JavaScript tests; the names each file takes from the files beside it.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        files: ["web/page.js"],
        languageOptions: {sourceType: "script", globals: globals.browser},
    },
    {
        // Joined into one script with the module and fflate in front of it.
        files: ["web/worker.js"],
        languageOptions: {sourceType: "script", globals: {...globals.worker, createTirvane: "readonly", tirvaneFflate: "readonly"}},
    },
    {
        // Emscripten's output ahead of it defines the module's maker.
        files: ["web/api.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.browser, createTirvaneModule: "readonly", tirvaneFflate: "readonly", module: "readonly"},
        },
        rules: {"no-unused-vars": ["error", {varsIgnorePattern: "^createTirvane$"}]},
    },
    {
        // Node scripts whose callbacks also run in the page.
        files: ["**/*.mjs"],
        languageOptions: {globals: {...globals.node, ...globals.browser}},
    },
];
