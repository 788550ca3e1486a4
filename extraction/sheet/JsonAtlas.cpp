#include "Atlas.h"

#include "formats/Durations.h"
#include "formats/JsonWriter.h"

#include <string>

namespace {

void Box(TJsonWriter& json, const TRectangle& r)
{
    json.BeginObject();
    json.Key("x").Number(r.X);
    json.Key("y").Number(r.Y);
    json.Key("w").Number(r.Width);
    json.Key("h").Number(r.Height);
    json.EndObject();
}

// The fields both JSON atlases give each frame, in its open object: trimmed
// when it is smaller than the canvas, which it then lies on at its place.
void FrameFields(TJsonWriter& json, const TAtlas& atlas, const TAtlasFrame& frame)
{
    const bool trimmed = frame.OnCanvas.Width != atlas.CanvasWidth || frame.OnCanvas.Height != atlas.CanvasHeight;
    Box(json.Key("frame"), frame.OnSheet);
    json.Key("rotated").Bool(false);
    json.Key("trimmed").Bool(trimmed);
    Box(json.Key("spriteSourceSize"), frame.OnCanvas);
    json.Key("sourceSize").BeginObject();
    json.Key("w").Number(atlas.CanvasWidth);
    json.Key("h").Number(atlas.CanvasHeight);
    json.EndObject();
}

// The fields of both atlases' "meta", in its open object, for a sheet.
void MetaFields(TJsonWriter& json, const TAtlasSheet& sheet, const char* format)
{
    json.Key("app").String("tirvane");
    json.Key("version").String(TIRVANE_VERSION);
    json.Key("image").String(sheet.Image);
    json.Key("format").String(format);
    json.Key("size").BeginObject();
    json.Key("w").Number(sheet.Width);
    json.Key("h").Number(sheet.Height);
    json.EndObject();
    json.Key("scale").String("1");
}

}

void WriteHashAtlas(const TAtlas& atlas, std::size_t sheet, TByteOutput& out)
{
    TJsonWriter json(out, TJsonWriter::TStyle::Indented);
    json.BeginObject();
    json.Key("frames").BeginObject();
    for (const std::size_t k : FramesOn(atlas, sheet)) {
        json.Key(std::to_string(k + 1)).BeginObject();  // as the pictures are named
        FrameFields(json, atlas, atlas.Frames[k]);
        json.EndObject();
    }
    json.EndObject();
    // Of its own frames: PixiJS finds an animation's textures in its sheet alone.
    json.Key("animations").BeginObject();
    json.Key(atlas.Name).BeginArray();
    for (const std::size_t k : FramesOn(atlas, sheet)) json.String(std::to_string(k + 1));
    json.EndArray();
    json.EndObject();
    json.Key("meta").BeginObject();
    MetaFields(json, atlas.Sheets[sheet], "RGBA8888");
    // PixiJS follows them from the first, one level deep.
    if (sheet == 0 && atlas.Sheets.size() > 1) {
        json.Key("related_multi_packs").BeginArray();
        for (std::size_t other = 1; other < atlas.Sheets.size(); ++other) json.String(atlas.Sheets[other].Data);
        json.EndArray();
    }
    json.EndObject();
    json.EndObject();
    json.Finish();
}

void WriteAsepriteAtlas(const TAtlas& atlas, TByteOutput& out)
{
    TJsonWriter json(out, TJsonWriter::TStyle::Indented);
    json.BeginObject();
    json.Key("frames").BeginObject();
    for (std::size_t k = 0; k < atlas.Frames.size(); ++k) {
        json.Key(std::to_string(k)).BeginObject();
        FrameFields(json, atlas, atlas.Frames[k]);
        // In milliseconds, as the GIF's hundredths add up.
        json.Key("duration").Number(Duration(k, k + 1, atlas.Fps, 1000));
        json.EndObject();
    }
    json.EndObject();
    json.Key("meta").BeginObject();
    MetaFields(json, atlas.Sheets.front(), "I8");
    json.Key("frameTags").BeginArray();
    if (!atlas.Frames.empty()) {
        json.BeginObject();
        json.Key("name").String(atlas.Name);
        json.Key("from").Number(0);
        json.Key("to").Number(atlas.Frames.size() - 1);
        json.Key("direction").String("forward");
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.EndObject();
    json.Finish();
}
