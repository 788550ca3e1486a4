// The core as the module exports it to JavaScript. The file's bytes are
// handed in (TirvaneInput), read in place, and the pictures handed back from
// the module's memory, where they stay until TirvaneRelease. Requests come as
// JSON text, answers go out as JSON text that lives until the next call. A
// request the core refuses answers {"refused": its sentence}; a failure
// answers {"error": the message the window shows, "meaning": what it means,
// in English}, and success both null.
#include "ExtractionRun.h"
#include "Failures.h"
#include "Listing.h"
#include "OutputNames.h"
#include "Preview.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <new>
#include <optional>

namespace {

using TJson = nlohmann::ordered_json;

std::vector<std::uint8_t> input;
bool inputMissing = false;  // its memory could not be had
std::unique_ptr<TMemorySink> pictures;
std::string answerText;

const char* Answer(const TJson& value)
{
    answerText = value.dump(-1, ' ', false, TJson::error_handler_t::replace);
    return answerText.c_str();
}

// {"error", "meaning"}: the failure's, or both null.
TJson Failure(const std::exception* failure = nullptr)
{
    if (failure == nullptr) return {{"error", nullptr}, {"meaning", nullptr}};
    const std::string meaning = MeaningOf(*failure);
    return {{"error", MessageOf(*failure)}, {"meaning", meaning.empty() ? TJson(nullptr) : TJson(meaning)}};
}

// What `work` answers, merged into `answer`; or the core's refusal, or the
// failure. Memory that could not be had is the core's message too.
template <class TWork>
TJson Answered(TJson answer, TWork work)
{
    try {
        answer.update(work());
        answer.update(Failure());
    } catch (const EUsage& usage) {
        return {{"refused", usage.Message()}};
    } catch (const std::exception& caught) {  // memory that could not be had too
        answer.update(Failure(&caught));
    }
    return answer;
}

// A relative name ('/' between names) that a ZIP may carry anywhere.
void CheckName(const std::string& name, const char* argument)
{
    if (!AllNamesUsable(name, TNameRules::Windows))
        throw EUsage(std::string(argument) + " \"" + name + "\" is not a relative path of usable names");
}

// The table's row of a choice.
const TChoiceInfo& ChoiceNamed(std::string_view name)
{
    for (const TChoiceInfo& choice : Choices)
        if (choice.Name == name) return choice;
    throw EProgramFault("a choice without its row in the table");
}

// A whole number the call takes, within the table's range for it; `otherwise` when not asked.
unsigned Whole(const nlohmann::json& asked, const char* name, unsigned otherwise)
{
    if (!asked.contains(name)) return otherwise;
    return CheckedWhole(asked[name].get<double>(), *ChoiceNamed(name).Range, name);
}

// Each call makes one kind of picture.
std::string KindRefused(TProductKind kind)
{
    const std::string animations = FormatNames(TProductKind::Animation, "and");
    if (kind == TProductKind::Animation) return "animate makes the formats " + animations;
    return "extract makes the formats " + FormatNames(TProductKind::Frames, "and") + "; animate makes " + animations;
}

TRequest RequestOf(const nlohmann::json& asked, TProductKind kind)
{
    TRequest request;
    request.Sheet = kind == TProductKind::Sheet;
    for (const TChoiceInfo& choice : Choices) {
        if (!asked.contains(choice.Name) || !Takes(choice, CallOf(kind))) continue;
        const nlohmann::json& value = asked[choice.Name];
        if (choice.Flag != nullptr) request.*choice.Flag = value.get<bool>();
        if (choice.Number != nullptr) request.*choice.Number = value.get<double>();
        if (choice.Text != nullptr) request.*choice.Text = value.get<std::string>();
    }
    // An animation's format, unless asked, is the first of the table's.
    if (kind == TProductKind::Animation && request.Format.empty())
        for (const TFormatInfo& info : Formats)
            if (info.Kind == TProductKind::Animation && request.Format.empty()) request.Format = info.Name;
    // A sheet is see-through unless asked otherwise, as tirvane-cli's --opaque asks.
    if (kind == TProductKind::Sheet && asked.contains("transparent")) request.Opaque = !request.Transparent;
    return request;
}

// Where each picture lies in the module's memory.
TJson PicturesAnswered()
{
    TJson answered = TJson::array();
    for (const auto& [name, bytes] : pictures->Pictures())
        answered.push_back(
            {{"name", name}, {"at", reinterpret_cast<std::uintptr_t>(bytes.data())}, {"size", bytes.size()}});
    return answered;
}

// The kind of product a request asks for: "frames", "sheet" or "animation";
// nothing for another.
std::optional<TProductKind> KindOf(const nlohmann::json& asked)
{
    if (!asked.contains("kind")) return TProductKind::Frames;
    if (!asked["kind"].is_string()) return std::nullopt;
    const std::string kind = asked["kind"].get<std::string>();
    if (kind == "frames") return TProductKind::Frames;
    if (kind == "sheet") return TProductKind::Sheet;
    if (kind == "animation") return TProductKind::Animation;
    return std::nullopt;
}

// Where the pictures go, as a layout entry: the frames into "folder", a
// sheet or an animation at "name".
TInputFile PlaceOf(const nlohmann::json& asked, TProductKind kind)
{
    TInputFile entry;
    entry.folder = asked.value("folder", "");
    entry.picture = asked.value("name", kind == TProductKind::Sheet       ? DefaultSheetName
                                        : kind == TProductKind::Animation ? DefaultAnimationName
                                                                          : DefaultPaletteName);
    entry.sheetDash = asked.value("dash", entry.sheetDash);
    if (!entry.folder.empty()) CheckName(entry.folder, "folder");
    if (asked.contains("name")) CheckName(entry.picture, "name");
    if (entry.sheetDash.empty() || entry.sheetDash.find_first_not_of('-') != std::string::npos)
        throw EUsage("dash \"" + entry.sheetDash + "\" is not one or more dashes");
    return entry;
}

}

extern "C" {

// Room for the next file's bytes, to be filled before the call that reads
// them; null when its memory cannot be had.
EMSCRIPTEN_KEEPALIVE std::uint8_t* TirvaneInput(std::size_t size)
{
    input = {};
    try {
        input.resize(size);
        inputMissing = false;
    } catch (const std::bad_alloc&) {
        inputMissing = true;
    }
    return input.data();
}

// The input and the pictures given back to the module's memory.
EMSCRIPTEN_KEEPALIVE void TirvaneRelease()
{
    input = {};
    pictures.reset();
}

// request: {"kind": "frames", "format", "transparent", "canvas", "folder", "first",
// "last", "scale"}, {"kind": "sheet", "name", "dash", "transparent", "padding", "atlas", "layout", "columns",
// "maxSize", "extrude", "pot", "fps", "scale"} or {"kind":
// "animation", "name", "format", "transparent", "fps", "scale"}. Answers {"pictures":
// [{"name", "at", "size"}] of the pictures in order (1.bmp, ...; NAME.png and
// its atlas; NAME.gif or NAME.png; or none), "error", "meaning"}, or
// {"refused"}; another kind answers {"wrongType"}.
EMSCRIPTEN_KEEPALIVE const char* TirvaneMake(const char* request)
{
    const nlohmann::json asked = nlohmann::json::parse(request);
    const std::optional<TProductKind> known = KindOf(asked);
    if (!known) return Answer({{"wrongType", "kind " + asked["kind"].dump() + " is not frames, sheet or animation"}});
    const TProductKind kind = *known;
    TRunOptions options;
    TInputFile entry;
    try {
        options.Product = CheckedProduct(RequestOf(asked, kind));
        if (options.Product.Kind != kind) throw EUsage(KindRefused(kind));
        entry = PlaceOf(asked, kind);
        options.FirstFrame = Whole(asked, "first", FrameNumbers.Least);
        options.LastFrame = Whole(asked, "last", FrameNumbers.Most);
    } catch (const EUsage& usage) {
        return Answer({{"refused", usage.Message()}});
    }
    pictures = std::make_unique<TMemorySink>();
    TJson answer = Answered(TJson::object(), [&] {
        if (inputMissing) throw EOutOfMemory();
        TCheckedFile file = TCheckedFile::OverBytes(input);
        ExtractBam(file, entry, *pictures, options);
        return TJson::object();
    });
    try {
        if (!answer.contains("refused")) answer["pictures"] = PicturesAnswered();
        return Answer(answer);
    } catch (const std::bad_alloc&) {
        // The answer itself found no memory: the pictures go, which frees
        // enough to say so, as a run that ran out of memory says it.
        pictures.reset();
        const EOutOfMemory failure;
        TJson told = Failure(&failure);
        told["pictures"] = TJson::array();
        return Answer(told);
    }
}

// request: {"format": one palette's name, "name"}. Answers {"pictures":
// [{"name": NAME and the format's extension, "at", "size"}], "error",
// "meaning"}, or {"refused"}: the palette tirvane-cli --palette writes.
EMSCRIPTEN_KEEPALIVE const char* TirvanePalette(const char* request)
{
    const nlohmann::json asked = nlohmann::json::parse(request);
    TPaletteFormat format{};
    std::string name = asked.value("name", DefaultPaletteName);
    try {
        const std::string word = asked.value("format", "");
        const std::vector<TPaletteFormat> formats = CheckedPalettes(word);
        if (formats.size() != 1 || word.find(',') != std::string::npos)
            throw EUsage("format \"" + word + "\" names more than one palette");
        format = formats.front();
        CheckName(name, "name");
    } catch (const EUsage& usage) {
        return Answer({{"refused", usage.Message()}});
    }
    pictures = std::make_unique<TMemorySink>();
    TJson answer = Answered(TJson::object(), [&] {
        if (inputMissing) throw EOutOfMemory();
        TCheckedFile file = TCheckedFile::OverBytes(input);
        ExtractPalette(file, format, name, *pictures);
        return TJson::object();
    });
    answer["pictures"] = PicturesAnswered();
    return Answer(answer);
}

// As tirvane-cli --list --json says of one file, without its name; with
// "first" and "last", of those frames alone.
EMSCRIPTEN_KEEPALIVE const char* TirvaneList(const char* request)
{
    const nlohmann::json asked = nlohmann::json::parse(request);
    unsigned first = FrameNumbers.Least, last = FrameNumbers.Most;
    try {
        first = Whole(asked, "first", first);
        last = Whole(asked, "last", last);
    } catch (const EUsage& usage) {
        return Answer({{"refused", usage.Message()}});
    }
    TFrameTable table;
    if (inputMissing) {
        const EOutOfMemory outOfMemory;
        table.Failure = MessageOf(outOfMemory);
        table.Meaning = outOfMemory.Meaning();
    } else {
        TCheckedFile file = TCheckedFile::OverBytes(input);
        table = ReadFrameTable(file, first, last);
    }
    answerText = ListingJson(table);
    return answerText.c_str();
}

// request: {"frame", "step"}. Answers {"width", "height", "at", "size"} of
// the frame's RGBA, every step-th pixel of every step-th row, and "error"
// and "meaning".
EMSCRIPTEN_KEEPALIVE const char* TirvanePreview(const char* request)
{
    const nlohmann::json asked = nlohmann::json::parse(request);
    pictures = std::make_unique<TMemorySink>();
    return Answer(Answered({{"width", 0}, {"height", 0}, {"at", 0}, {"size", 0}}, [&] {
        const unsigned frame = Whole(asked, "frame", 1), step = Whole(asked, "step", 1);
        if (inputMissing) throw EOutOfMemory();
        TCheckedFile file = TCheckedFile::OverBytes(input);
        const TFramePreview preview = PreviewFrame(file, frame, step);
        pictures->Put({{"preview", preview.Rgba}});
        const auto& rgba = pictures->Pictures().front().second;
        return TJson{{"width", preview.Width},
                     {"height", preview.Height},
                     {"at", reinterpret_cast<std::uintptr_t>(rgba.data())},
                     {"size", rgba.size()}};
    }));
}

// The product table: every format with its kind, extension and type, and
// the limits and defaults of the choices.
EMSCRIPTEN_KEEPALIVE const char* TirvaneProducts()
{
    answerText = ProductTableJson();
    return answerText.c_str();
}

// {"error", "meaning"} of memory that could not be had: for the API, when
// the pictures' copies out of the module's memory cannot be made.
EMSCRIPTEN_KEEPALIVE const char* TirvaneOutOfMemory()
{
    const EOutOfMemory failure;
    return Answer(Failure(&failure));
}

// The pictures' folders of the files chosen, as tirvane-cli lays them out
// for the product asked: {"paths": a JSON array of strings, "kind", "atlas"}.
// Answers {"entries": [{"path", "folder", "picture", "dash"}, or {"path",
// "folder": null, "picture": null, "failure"}], "error": null}, or
// {"entries": null, "error": the message of a clash}.
EMSCRIPTEN_KEEPALIVE const char* TirvaneLayout(const char* request)
{
    const nlohmann::json asked = nlohmann::json::parse(request);
    const std::optional<TProductKind> kind = KindOf(asked);
    if (!kind) return Answer({{"wrongType", "kind " + asked["kind"].dump() + " is not frames, sheet or animation"}});
    try {
        const TProduct product = CheckedProduct(RequestOf(asked, *kind));
        TJson entries = TJson::array();
        for (const TInputFile& entry : NameChosenOutputs(asked["paths"].get<std::vector<std::string>>(), product)) {
            if (entry.failure.empty())
                entries.push_back({{"path", entry.path},
                                   {"folder", entry.folder},
                                   {"picture", entry.picture.empty() ? TJson(nullptr) : TJson(entry.picture)},
                                   {"dash", entry.sheetDash}});
            else
                entries.push_back(
                    {{"path", entry.path}, {"folder", nullptr}, {"picture", nullptr}, {"failure", entry.failure}});
        }
        return Answer({{"entries", entries}, {"error", nullptr}});
    } catch (const ENameClash& clash) {
        return Answer({{"entries", nullptr}, {"error", clash.Message()}});
    } catch (const EUsage& usage) {
        return Answer({{"refused", usage.Message()}});
    }
}
}
