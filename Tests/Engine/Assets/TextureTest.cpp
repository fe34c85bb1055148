// Textures from PNG files: size and pixels of a sound image, a clear problem for a file
// that is not one, and none for a missing file.
#include "Assets/AssetRegistry.h"
#include "Assets/Texture2D.h"
#include "Support/TempContent.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace
{
// A 3 x 2 opaque image, red except its top-left pixel, which is blue.
void WritePng(const FString& File)
{
    // FTempContent creates only the root folder and cairo does not create folders, so Textures has
    // to exist before the image is written.
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* Cairo = cairo_create(Surface);
    cairo_set_source_rgb(Cairo, 1, 0, 0);
    cairo_paint(Cairo);
    cairo_set_source_rgb(Cairo, 0, 0, 1);
    cairo_rectangle(Cairo, 0, 0, 1, 1);
    cairo_fill(Cairo);
    cairo_destroy(Cairo);
    // In a helper, ASSERT_EQ returns from the helper alone, which is why WritePng returns void.
    // The calling test carries on and then meets the failure at its own load check.
    ASSERT_EQ(cairo_surface_write_to_png(Surface, File.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(Surface);
}

TEST(TextureTest, ReadsSizeAndPixelsOfAPng)
{
    FTempContent Content;
    WritePng(Content.PathOf("Textures/Cross.png"));
    FLoadProblems Problems;
    auto* Texture = Cast<UTexture2D>(FAssetRegistry::Get().LoadAsset("/Game/Textures/Cross.Cross", UTexture2D::StaticClass(), Problems));
    ASSERT_NE(Texture, nullptr) << Problems.ToString();
    EXPECT_EQ(Texture->GetSizeX(), 3);
    EXPECT_EQ(Texture->GetSizeY(), 2);
    ASSERT_EQ(Texture->GetPixels().Num(), 6);
    // Pixels are 0xAARRGGBB, stored row by row from the top. Index 0 is the blue corner: alpha FF,
    // red 00, green 00, blue FF.
    EXPECT_EQ(Texture->GetPixels()[0], 0xFF0000FFu);
    // Row 1, column 2 of a 3-wide image is 1 x 3 + 2 = 5, the last pixel, which is red.
    EXPECT_EQ(Texture->GetPixels()[5], 0xFFFF0000u);
    EXPECT_EQ(FAssetRegistry::Get().LoadAsset("/Game/Textures/Cross", nullptr, Problems), Texture) << "the same asset, found by its file";
}

TEST(TextureTest, AFileThatIsNotAPngIsAProblem)
{
    FTempContent Content;
    const FString File = Content.Write("Textures/Broken.png", "not an image");
    FLoadProblems Problems;
    EXPECT_EQ(FAssetRegistry::Get().LoadAsset("/Game/Textures/Broken", UTexture2D::StaticClass(), Problems), nullptr);
    ASSERT_EQ(Problems.Num(), 1);
    // rfind with start 0 can match only at the beginning, so this is a "starts with" check;
    // whatever follows the fixed words is left open.
    EXPECT_EQ(Problems.GetMessages()[0].rfind(File + ": not a readable PNG image", 0), 0u) << Problems.ToString();
}

TEST(TextureTest, AMissingFileIsNotFound)
{
    FTempContent Content;
    FLoadProblems Problems;
    EXPECT_EQ(FAssetRegistry::Get().LoadAsset("/Game/Textures/Nothing", UTexture2D::StaticClass(), Problems), nullptr);
    // A null result alone does not tell a missing file from a broken one; the empty problem list
    // does.
    EXPECT_TRUE(Problems.IsEmpty());
}
} // namespace
