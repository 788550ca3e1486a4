// PNG by the Windows Imaging Component, a part of every Windows (and of Wine).
#include "PngEncoder.h"

#include "Failures.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

namespace {

// Owns one COM interface pointer.
template <class TInterface>
class TComPtr {
public:
    TComPtr() = default;
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    ~TComPtr()
    {
        if (pointer_ != nullptr) pointer_->Release();
    }
    TInterface* operator->() const { return pointer_; }
    TInterface* get() const { return pointer_; }
    TInterface** operator&() { return &pointer_; }

private:
    TInterface* pointer_ = nullptr;
};

// The component fails only for want of memory or of the component itself,
// which every Windows since XP has.
void Check(HRESULT result)
{
    if (FAILED(result)) throw EOutOfMemory();
}

// COM for this thread, for as long as the encoding lasts.
class TComApartment {
public:
    TComApartment() : initialized_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~TComApartment()
    {
        if (initialized_) ::CoUninitialize();
    }

private:
    bool initialized_;
};

std::vector<std::uint8_t> StreamBytes(IStream* stream)
{
    STATSTG status{};
    Check(stream->Stat(&status, STATFLAG_NONAME));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.cbSize.QuadPart));
    Check(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
    ULONG got = 0;
    Check(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got));
    bytes.resize(got);
    return bytes;
}

}

std::vector<std::uint8_t> EncodePng(const TIndexedPicture& picture)
{
    const TComApartment apartment;
    TComPtr<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                             reinterpret_cast<void**>(&factory)));
    TComPtr<IStream> stream;
    Check(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    TComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
    Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache));
    TComPtr<IWICBitmapFrameEncode> frame;
    TComPtr<IPropertyBag2> options;
    Check(encoder->CreateNewFrame(&frame, &options));
    Check(frame->Initialize(options.get()));
    Check(frame->SetSize(picture.ScaledWidth(), picture.ScaledHeight()));
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
    Check(frame->SetPixelFormat(&format));

    // As 0xAARRGGBB; the encoder writes a transparency chunk only for an entry that is not opaque.
    std::vector<WICColor> colours;
    for (const auto& [red, green, blue] : picture.Colours)
        colours.push_back(0xFF000000u | static_cast<WICColor>(red) << 16 | static_cast<WICColor>(green) << 8 | blue);
    if (picture.TransparentIndex0) colours[0] = 0;
    TComPtr<IWICPalette> palette;
    Check(factory->CreatePalette(&palette));
    Check(palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size())));
    Check(frame->SetPalette(palette.get()));

    if (picture.Scale == 1) {
        const UINT size = picture.Width * picture.Height;
        Check(frame->WritePixels(picture.Height, picture.Width, size, const_cast<BYTE*>(picture.Indices)));
    } else {
        // Row by row, each made as it is encoded.
        std::vector<BYTE> row(picture.ScaledWidth());
        for (std::uint32_t y = 0; y < picture.ScaledHeight(); ++y) {
            picture.ScaledRow(y, row.data());
            Check(frame->WritePixels(1, picture.ScaledWidth(), picture.ScaledWidth(), row.data()));
        }
    }
    Check(frame->Commit());
    Check(encoder->Commit());
    return StreamBytes(stream.get());
}
