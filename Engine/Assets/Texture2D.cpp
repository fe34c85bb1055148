/*
 * Reads a PNG through Cairo into a tightly packed array of 32-bit pixels and wraps it in a texture
 * object. LoadTextureAsset creates the object first, then has ReadPng fill it, and destroys it
 * again if that fails. ReadPng works on a local buffer and touches the members last.
 */
#include "Assets/Texture2D.h"
#include "CoreUObject/ClassReflection.h"

#include <cairo.h>

#include <cstring>
#include <memory>

IMPLEMENT_REFLECTED_CLASS(UTexture2D, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

UTexture2D::UTexture2D() : UTexture2D(FObjectInitializer::Get()) {}
UTexture2D::UTexture2D(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

FStatus UTexture2D::ReadPng(const FString& File)
{
    // Releases the surface on every return path, error surfaces included.
    struct FSurfaceDeleter
    {
        void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
    };
    // Cairo hands back an error surface rather than none when the file is bad.
    std::unique_ptr<cairo_surface_t, FSurfaceDeleter> Surface(cairo_image_surface_create_from_png(File.c_str()));
    const cairo_status_t Status = cairo_surface_status(Surface.get());
    if (Status != CAIRO_STATUS_SUCCESS)
    {
        if (Status == CAIRO_STATUS_READ_ERROR) return FError{"not a readable PNG image"};
        return FError{FString("not a readable PNG image (") + cairo_status_to_string(Status) + ")"};
    }

    // Cairo wants pending drawing finished before its pixel memory is read directly.
    cairo_surface_flush(Surface.get());
    const int32 Width = cairo_image_surface_get_width(Surface.get());
    const int32 Height = cairo_image_surface_get_height(Surface.get());
    const int32 Stride = cairo_image_surface_get_stride(Surface.get());
    const cairo_format_t Format = cairo_image_surface_get_format(Surface.get());
    const unsigned char* Data = cairo_image_surface_get_data(Surface.get());
    if (Width <= 0 || Height <= 0 || !Data) return FError{"the image is empty"};
    if (Format != CAIRO_FORMAT_ARGB32 && Format != CAIRO_FORMAT_RGB24) return FError{"the image's pixel format is not supported"};

    TArray<uint32> Read(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    for (int32 Row = 0; Row < Height; ++Row)
    {
        // Stride counts bytes and may include padding, while Out counts pixels and has none, so
        // rows are copied one by one. In an image 5 wide, row 2 starts at Data + 2 * Stride and
        // lands at Read[10]. The size_t casts matter: 30000 rows of 120000 bytes pass the int32
        // range.
        const unsigned char* Line = Data + static_cast<size_t>(Row) * static_cast<size_t>(Stride);
        uint32* Out = Read.data() + static_cast<size_t>(Row) * static_cast<size_t>(Width);
        std::memcpy(Out, Line, static_cast<size_t>(Width) * sizeof(uint32));
        // Images without alpha leave the top byte undefined; they are opaque.
        if (Format == CAIRO_FORMAT_RGB24)
            for (int32 Column = 0; Column < Width; ++Column) Out[Column] |= 0xFF000000u;
    }
    // Nothing can fail from here on, so a failed read leaves the earlier size and pixels as they
    // were.
    SizeX = Width;
    SizeY = Height;
    Pixels = std::move(Read);
    return {};
}

UTexture2D* LoadTextureAsset(const FAssetPath& AssetPath, const FString& File, FLoadProblems& Problems)
{
    auto* Texture = NewObject<UTexture2D>(CreatePackage(FName(AssetPath.PackageName)), FName(AssetPath.AssetName), RF_Public | RF_Standalone);
    const FStatus Read = Texture->ReadPng(File);
    if (Read) return Texture;
    Problems.Add(File, "", Read.GetError());
    // The object already exists under its package and name, so a failed read must remove it.
    DestroyObject(Texture);
    return nullptr;
}

static const TClassQueue<UTexture2D> QueuedClasses;
