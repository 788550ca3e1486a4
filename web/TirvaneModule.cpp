// The core as the module exports it to JavaScript. Files come and go in the
// module's memory-backed file system; each call answers with JSON text that
// lives until the next call.
#include "ExtractionRun.h"
#include "Failures.h"
#include "FrameTable.h"
#include "Layout.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

namespace {

std::string answer;

const char* Answer(const nlohmann::ordered_json& value)
{
    answer = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return answer.c_str();
}

nlohmann::ordered_json Error(const std::string& shown)
{
    return shown.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(shown);
}

}

extern "C" {

// {"pictures": how many are in place, 1 to N, "error": the shown message or null}.
// format: 0 bitmaps, 1 PNG, 2 PNG with see-through runs.
EMSCRIPTEN_KEEPALIVE const char* TirvaneExtract(const char* input, const char* outputDirectory, int format)
{
    std::size_t pictures = 0;
    TRunOptions options;
    options.Format = static_cast<TPictureFormat>(format);
    options.PictureWritten = [&](std::uint64_t) { ++pictures; };
    std::string failure;
    try {
        ExtractBamFrames(input, outputDirectory, options);
    } catch (const std::exception& caught) {
        failure = ShownMessage(caught.what());
    }
    return Answer({{"pictures", pictures}, {"error", Error(failure)}});
}

// As tirvane-cli --list --json says of one file, without its name.
EMSCRIPTEN_KEEPALIVE const char* TirvaneList(const char* input)
{
    return Answer(FrameTableJson(ReadFrameTable(input)));
}

// {"error": ...}; without one, SHEET.png and SHEET.json are in place.
EMSCRIPTEN_KEEPALIVE const char* TirvaneSheet(const char* input, const char* sheet, int transparent, int padding)
{
    std::string failure;
    try {
        ExtractBamSheet(input, sheet, {transparent != 0, static_cast<std::uint32_t>(padding)});
    } catch (const std::exception& caught) {
        failure = ShownMessage(caught.what());
    }
    return Answer({{"error", Error(failure)}});
}

// The pictures' folders of the files chosen, as tirvane-cli lays them out:
// {"entries": [{"path", "folder"}, or {"path", "folder": null, "failure"}],
// "error": null}, or {"entries": null, "error": the message of a clash}.
// paths: a JSON array of strings.
EMSCRIPTEN_KEEPALIVE const char* TirvaneLayout(const char* paths)
{
    try {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (const TLayoutEntry& entry : LayOutChosen(nlohmann::json::parse(paths).get<std::vector<std::string>>())) {
            if (entry.failure.empty())
                entries.push_back({{"path", entry.path}, {"folder", entry.folder}});
            else
                entries.push_back({{"path", entry.path}, {"folder", nullptr}, {"failure", entry.failure}});
        }
        return Answer({{"entries", entries}, {"error", nullptr}});
    } catch (const ENameClash& clash) {
        return Answer({{"entries", nullptr}, {"error", clash.Message()}});
    }
}
}
