/*
 * Decodes a PNG held in memory through the Windows Imaging Component into the same RGBA layout.
 * Each COM object is made from the one before it, factory to decoder to frame, then converted and
 * copied out. Failing results become exceptions, and owning pointers release what was made until
 * then.
 */
#include "PngReader.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <memory>
#include <stdexcept>

namespace {

void Check(HRESULT result)
{
    if (FAILED(result)) throw std::runtime_error("the Windows Imaging Component failed");
}

// COM objects are reference counted, so the owner gives back its reference with Release instead of
// deleting.
template <class TInterface>
struct TReleaser {
    void operator()(TInterface* pointer) const { pointer->Release(); }
};
template <class TInterface>
using TOwned = std::unique_ptr<TInterface, TReleaser<TInterface>>;

// The pointer is wrapped only after the check, so a failed creation throws with nothing to
// release.
template <class TInterface, class TMake>
TOwned<TInterface> Made(TMake make)
{
    TInterface* pointer = nullptr;
    Check(make(&pointer));
    return TOwned<TInterface>(pointer);
}

}

TDecodedPng DecodePng(const TBytes& png)
{
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    auto factory = Made<IWICImagingFactory>([](IWICImagingFactory** f) {
        return ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(f));
    });
    TOwned<IStream> stream(::SHCreateMemStream(png.data(), static_cast<UINT>(png.size())));
    auto decoder = Made<IWICBitmapDecoder>([&](IWICBitmapDecoder** d) {
        return factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, d);
    });
    auto frame = Made<IWICBitmapFrameDecode>([&](IWICBitmapFrameDecode** f) { return decoder->GetFrame(0, f); });

    TDecodedPng decoded;
    Check(frame->GetSize(&decoded.Width, &decoded.Height));
    WICPixelFormatGUID format{};
    Check(frame->GetPixelFormat(&format));
    // An indexed picture keeps its transparency in the palette, so the pixel format alone cannot
    // tell it.
    if (format == GUID_WICPixelFormat8bppIndexed) {
        auto palette = Made<IWICPalette>([&](IWICPalette** p) { return factory->CreatePalette(p); });
        Check(frame->CopyPalette(palette.get()));
        BOOL alpha = FALSE;
        Check(palette->HasAlpha(&alpha));
        decoded.CarriesTransparency = alpha != FALSE;
    } else {
        decoded.CarriesTransparency = format == GUID_WICPixelFormat32bppBGRA || format == GUID_WICPixelFormat32bppRGBA;
    }
    IWICBitmapSource* converted = nullptr;
    Check(::WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame.get(), &converted));
    // Owned before the copy below, which may throw.
    const TOwned<IWICBitmapSource> owned(converted);
    // Widened first, so the product is not cut to 32 bits.
    decoded.Pixels.resize(std::size_t{decoded.Width} * decoded.Height);
    // No rectangle means the whole picture. Rows lie close together, four bytes a pixel: a width
    // of 7 gives a stride of 28.
    Check(converted->CopyPixels(nullptr, decoded.Width * 4, static_cast<UINT>(decoded.Pixels.size() * 4),
                                reinterpret_cast<BYTE*>(decoded.Pixels.data())));
    return decoded;
}
