/*
 * Writes RGBA bytes to a PNG file through a Cairo image surface. Sizes are checked first, then the
 * pixels are converted row by row into Cairo's format and saved; each failure returns false with a
 * message that starts with the file name.
 */
#include "Render/Renderer.h"

#include <cairo.h>

#include <cstring>

bool WritePng(const FString& File, int32 Width, int32 Height, const TArray<uint8>& Rgba, FString& OutError)
{
    if (Width <= 0 || Height <= 0)
    {
        OutError = File + ": a picture needs a width and a height above 0, not " + std::to_string(Width) + "x" + std::to_string(Height);
        return false;
    }
    // Multiplying as size_t avoids int32 overflow, and an exact match keeps the pixel reads below
    // in range.
    if (Rgba.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4)
    {
        OutError = File + ": " + std::to_string(Rgba.size()) + " bytes are not the RGBA pixels of a " + std::to_string(Width) + "x" +
                   std::to_string(Height) + " picture";
        return false;
    }
    cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
    {
        OutError = File + ": cannot make a " + std::to_string(Width) + "x" + std::to_string(Height) + " picture: " +
                   cairo_status_to_string(cairo_surface_status(Surface));
        // Cairo reports failure through an error surface rather than null, and that is released
        // like any other.
        cairo_surface_destroy(Surface);
        return false;
    }
    cairo_surface_flush(Surface);
    uint8* Data = cairo_image_surface_get_data(Surface);
    // The stride is in bytes and may exceed Width * 4, so row addresses must come from it.
    const int32 Stride = cairo_image_surface_get_stride(Surface);
    for (int32 Y = 0; Y < Height; ++Y)
    {
        auto* Row = reinterpret_cast<uint32*>(Data + static_cast<size_t>(Y) * Stride);
        for (int32 X = 0; X < Width; ++X)
        {
            const uint8* P = &Rgba[(static_cast<size_t>(Y) * Width + X) * 4];
            // Cairo keeps native-endian ARGB words with the colour premultiplied by alpha.
            const uint32 A = P[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
            // leaves the colour unchanged, and alpha 0 makes it black.
            const auto Premultiply = [A](uint32 C) { return (C * A + 127) / 255; };
            Row[X] = (A << 24) | (Premultiply(P[0]) << 16) | (Premultiply(P[1]) << 8) | Premultiply(P[2]);
        }
    }
    // Cairo has to be told that its pixels were changed directly before it reads them again.
    cairo_surface_mark_dirty(Surface);
    const cairo_status_t Status = cairo_surface_write_to_png(Surface, File.c_str());
    cairo_surface_destroy(Surface);
    if (Status == CAIRO_STATUS_SUCCESS) return true;
    OutError = File + ": cannot write the picture: " + cairo_status_to_string(Status);
    return false;
}
