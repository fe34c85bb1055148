#pragma once
// UTexture2D: an image asset read from a PNG file under the content root ("/Game/X/Y" is
// X/Y.png). It keeps its size and its pixels for whoever draws it.
#include "Assets/ContentPath.h"
#include "Assets/LoadProblems.h"
#include "CoreUObject/Registration.h"

class UTexture2D : public UObject
{
    DECLARE_CLASS(UTexture2D, UObject)
public:
    UTexture2D();
    explicit UTexture2D(const FObjectInitializer& ObjectInitializer);

    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
    /// Pixels row by row from the top, each 0xAARRGGBB with premultiplied colour.
    const TArray<uint32>& GetPixels() const { return Pixels; }

    /// Reads a PNG file; a message says what is wrong with a file that is not one.
    FStatus ReadPng(const FString& File);

private:
    int32 SizeX = 0;
    int32 SizeY = 0;
    TArray<uint32> Pixels;
};

/// Loads the texture at AssetPath from File; none with a problem when the file is not a
/// readable PNG. The asset registry calls this; everyone else asks the registry.
UTexture2D* LoadTextureAsset(const FAssetPath& AssetPath, const FString& File, FLoadProblems& Problems);
