// The renderer starts in a context of its own and writes what it drew as a PNG that reads
// back with the same size and pixels.
#include "Render/RenderedPlay.h"
#include "Support/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

TEST(RendererStart, StartsInAnOffscreenCoreContext)
{
    // The renderer is created in whatever context is current, so this one comes first and stays
    // alive until the renderer is gone.
    FOffscreenContext Context(64, 32);
    ASSERT_TRUE(Context.IsReady()) << Context.GetError();
    FString Error;
    EXPECT_NE(FRenderer::Create(Error), nullptr) << Error;
}

TEST(WritePng, WritesPixelsThatReadBack)
{
    FTempFolder Folder("dusk-png");
    const FString File = Folder.Path() + "/shot.png";
    TArray<uint8> Rgba(3 * 2 * 4, 0);
    for (size_t I = 0; I < Rgba.size(); I += 4) Rgba[I + 3] = 255;
    Rgba[0] = 255;                // top left red
    // Row 1, column 2 of a 3-wide picture is pixel 5, so its blue byte is 5 * 4 + 2 = 22.
    Rgba[(1 * 3 + 2) * 4 + 2] = 255; // bottom right blue
    FString Error;
    ASSERT_TRUE(WritePng(File, 3, 2, Rgba, Error)) << Error;
    cairo_surface_t* Read = cairo_image_surface_create_from_png(File.c_str());
    ASSERT_EQ(cairo_surface_status(Read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(Read), 3);
    EXPECT_EQ(cairo_image_surface_get_height(Read), 2);
    const uint8* Data = cairo_image_surface_get_data(Read);
    const int32 Stride = cairo_image_surface_get_stride(Read);
    // Cairo keeps a pixel as a native-endian 32-bit word with alpha on top, then red, green and
    // blue, unlike the RGBA byte order written. Stride is in bytes, so it is added before the
    // cast.
    EXPECT_EQ(reinterpret_cast<const uint32*>(Data)[0], 0xFFFF0000u);
    EXPECT_EQ(reinterpret_cast<const uint32*>(Data + Stride)[2], 0xFF0000FFu);
    cairo_surface_destroy(Read);
}

TEST(WritePng, RefusesPixelsThatDoNotFitTheSizeAndUnwritablePlaces)
{
    FTempFolder Folder("dusk-png");
    FString Error;
    EXPECT_FALSE(WritePng(Folder.Path() + "/a.png", 2, 2, TArray<uint8>(8, 0), Error));
    EXPECT_NE(Error.find("8 bytes are not the RGBA pixels of a 2x2 picture"), FString::npos) << Error;
    // A 0x2 picture needs 0 bytes, so the empty array fits and only the size itself can be
    // refused.
    EXPECT_FALSE(WritePng(Folder.Path() + "/a.png", 0, 2, {}, Error));
    EXPECT_NE(Error.find("above 0"), FString::npos) << Error;
    const FString Missing = Folder.Path() + "/no/such/folder/a.png";
    // Four bytes do fit 1x1, which leaves the missing folder as the cause of the failure.
    EXPECT_FALSE(WritePng(Missing, 1, 1, TArray<uint8>(4, 255), Error));
    EXPECT_EQ(Error.rfind(Missing + ": cannot write the picture", 0), 0u) << Error;
}
