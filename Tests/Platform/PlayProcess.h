#pragma once
// Runs the built `duskward-play` like `RunDuskward` runs `duskward`, and reads the PNG
// pictures it writes.
#include "Launch/DuskwardProcess.h"

#include <cairo.h>

/// Runs DUSKWARD_PLAY_EXECUTABLE with Arguments (already quoted where needed).
inline FProcessResult RunDuskwardPlay(const FString& Arguments, const FString& Environment = "")
{
    FProcessResult Result;
    FString ErrFile = (std::filesystem::temp_directory_path() / "duskward-play-stderr-XXXXXX").string();
    const int Descriptor = ::mkstemp(ErrFile.data());
    if (Descriptor < 0) return Result;
    ::close(Descriptor);
    const FString Command = Environment + " " + ShellQuote(DUSKWARD_PLAY_EXECUTABLE) + " " + Arguments + " 2>" + ShellQuote(ErrFile);
    if (std::FILE* Pipe = ::popen(Command.c_str(), "r"))
    {
        char Buffer[4096];
        for (size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;) Result.Out.append(Buffer, Read);
        const int Status = ::pclose(Pipe);
        Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    Result.Err = ReadTextFile(ErrFile);
    std::filesystem::remove(ErrFile);
    return Result;
}

/// A PNG read back: its size and pixels as 0xAARRGGBB, top row first (empty when unreadable).
struct FPicture
{
    int32 Width = 0, Height = 0;
    TArray<uint32_t> Pixels;

    static FPicture Read(const FString& File)
    {
        FPicture Picture;
        cairo_surface_t* Surface = cairo_image_surface_create_from_png(File.c_str());
        if (cairo_surface_status(Surface) == CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_flush(Surface);
            Picture.Width = cairo_image_surface_get_width(Surface);
            Picture.Height = cairo_image_surface_get_height(Surface);
            const int32 Stride = cairo_image_surface_get_stride(Surface);
            const unsigned char* Data = cairo_image_surface_get_data(Surface);
            for (int32 Y = 0; Y < Picture.Height; ++Y)
                for (int32 X = 0; X < Picture.Width; ++X) Picture.Pixels.Add(reinterpret_cast<const uint32_t*>(Data + Y * Stride)[X]);
        }
        cairo_surface_destroy(Surface);
        return Picture;
    }
    /// The share of pixels in a rectangle that satisfy Test (given red, green, blue).
    template <typename FTest> float Share(int32 X0, int32 Y0, int32 X1, int32 Y1, FTest&& Test) const
    {
        int32 Count = 0, Total = 0;
        for (int32 Y = Y0; Y < Y1; ++Y)
            for (int32 X = X0; X < X1; ++X)
            {
                const uint32_t P = Pixels[size_t(Y * Width + X)];
                ++Total;
                if (Test(int32((P >> 16) & 255), int32((P >> 8) & 255), int32(P & 255))) ++Count;
            }
        return Total ? float(Count) / float(Total) : 0.f;
    }
};
