// The top-down picture: what it draws lands where the level has it, in the stated colours.
#include "Launch/MapPicture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
// Writes a small made-up room with WriteMapPng, loads the PNG back through cairo and checks single
// pixels at places worked out from level coordinates. FPixels owns the loaded surface and splits a
// pixel into its colours; IsValid has to hold before At is used, since a failed load has no pixel
// data. A second test writes into a missing folder and expects an error that names the path.
struct FPixels
{
    explicit FPixels(const FString& Path) : Surface(cairo_image_surface_create_from_png(Path.c_str()), &cairo_surface_destroy) {}
    bool IsValid() const { return cairo_surface_status(Surface.get()) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(Surface.get()); }
    int Height() const { return cairo_image_surface_get_height(Surface.get()); }
    /// Red, green, blue of one pixel, 0 to 255.
    std::array<int, 3> At(int X, int Y) const
    {
        // The stride is in bytes and may exceed four times the width, so the row is found first
        // and only then read as 32-bit pixels.
        const unsigned char* Row = cairo_image_surface_get_data(Surface.get()) + Y * cairo_image_surface_get_stride(Surface.get());
        const uint32 Pixel = reinterpret_cast<const uint32*>(Row)[X];
        return {int((Pixel >> 16) & 0xff), int((Pixel >> 8) & 0xff), int(Pixel & 0xff)};
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Surface;
};

TEST(MapPicture, DrawsWallsTracksAndHitsWhereTheyAre)
{
    FMapPicture Picture;
    Picture.Title = "test";
    // A 1000 x 500 room: walls along its edges.
    Picture.Boxes.Add({{500, 0, 0}, {500, 10, 100}, 0, FMapPicture::EBoxKind::Wall});
    Picture.Boxes.Add({{500, 500, 0}, {500, 10, 100}, 0, FMapPicture::EBoxKind::Wall});
    Picture.Boxes.Add({{250, 250, 0}, {40, 40, 40}, 0, FMapPicture::EBoxKind::Crate});
    Picture.Markers.Add({{100, 250, 0}, FMapPicture::EMarkerKind::PlayerStart, "Start"});
    FMapPicture::FTrack Monster{"M0", false, {{{600, 100, 0}, "Wander"}, {{900, 100, 0}, "Wander"}}};
    Picture.Tracks.Add(Monster);
    Picture.Hits.Add({{800, 400, 0}, "hit"});

    const FString Path = testing::TempDir() + "/map_picture_test.png";
    ASSERT_TRUE(WriteMapPng(Picture, Path, 1000));
    FPixels Pixels(Path);
    ASSERT_TRUE(Pixels.IsValid());
    EXPECT_EQ(Pixels.Width(), 1000);

    // Same mapping as the writer: 40 px margin, 270 px legend, +Y up.
    const double Scale = (1000 - 80 - 270) / 1000.0;
    auto PX = [&](double X) { return int(40 + X * Scale); };
    // The walls' half depth of 10 stretches the room to Y -10 to 510, so 510 is the top edge: at a
    // scale of 0.65, Y 500 lands in row 46 and Y 0 in row 371.
    auto PY = [&](double Y) { return int(40 + (510 - Y) * Scale); };
    const auto Wall = Pixels.At(PX(300), PY(0));
    EXPECT_EQ(Wall, (std::array<int, 3>{140, 140, 153})) << "wall grey";
    const auto Crate = Pixels.At(PX(250), PY(250));
    EXPECT_GT(Crate[0], Crate[2]) << "crate brown";
    // X 750 is midway between the track's two points, so this pixel is blue only if the line
    // joining them is drawn.
    const auto Track = Pixels.At(PX(750), PY(100));
    EXPECT_GT(Track[2], 200) << "a wandering monster's track is blue";
    const auto Hit = Pixels.At(PX(800), PY(400));
    EXPECT_GT(Hit[0], 200);
    EXPECT_LT(Hit[1], 80);
    const auto Floor = Pixels.At(PX(500), PY(300));
    EXPECT_LT(Floor[0], 40) << "the dark background between things";
    std::remove(Path.c_str());
}

TEST(MapPicture, ReportsAnUnwritablePath)
{
    FMapPicture Picture;
    const FStatus Status = WriteMapPng(Picture, "/nonexistent-folder/map.png");
    EXPECT_FALSE(Status);
    EXPECT_NE(Status.GetError().find("/nonexistent-folder/map.png"), FString::npos);
}
} // namespace
