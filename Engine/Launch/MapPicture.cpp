/*
 * Turns a filled FMapPicture into a PNG. WriteMapPng measures the world area with Bounds, derives
 * one scale for both axes, and packs it into an FView that the drawing helpers use to turn world
 * places into pixels. The helpers paint onto a single cairo context, so the order of calls decides
 * what covers what, and colours, line caps and the current path carry over from one helper to the
 * next. FStatePalette is the other shared state: DrawTracks records in it which behaviour states
 * it drew, and DrawLegend, which must come later, lists them.
 */
#include "Launch/MapPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
struct FColor
{
    // Alpha comes last and defaults to opaque, so a colour written with three numbers is solid and
    // a fourth makes it translucent.
    double R, G, B, A = 1.0;
};

void SetColor(cairo_t* Cr, const FColor& C) { cairo_set_source_rgba(Cr, C.R, C.G, C.B, C.A); }

const FColor Background{0.08, 0.08, 0.10};
const FColor WallColor{0.55, 0.55, 0.60};
const FColor CrateColor{0.62, 0.42, 0.22};
const FColor SafeZoneColor{0.20, 0.75, 0.35, 0.30};
const FColor ChargerColor{0.95, 0.85, 0.20, 0.35};
const FColor VolumeColor{0.35, 0.45, 0.85, 0.20};
const FColor LinkColor{0.45, 0.50, 0.62};
const FColor NavPointColor{0.70, 0.75, 0.85};
const FColor WanderColor{0.40, 0.80, 0.95};
const FColor RunAwayColor{0.95, 0.35, 0.35};
const FColor StartColor{1.0, 1.0, 1.0};
const FColor PlayerTrackColor{0.95, 0.95, 0.95};
const FColor HitColor{1.0, 0.15, 0.15};
const FColor TextColor{0.85, 0.85, 0.90};

/// A colour per behaviour state: the picture's own for the states it names, then spare
/// ones in order of first appearance.
class FStatePalette
{
public:
    explicit FStatePalette(const FMapPicture& Picture)
    {
        // Each channel is shifted down, masked to 8 bits and divided by 255. For 0x4db3ff this
        // gives 77/255, 179/255 and 255/255, about 0.30, 0.70 and 1.0.
        for (const FMapPicture::FStateColor& Entry : Picture.StateColors)
            Known.Add({Entry.State, {((Entry.Rgb >> 16) & 0xff) / 255.0, ((Entry.Rgb >> 8) & 0xff) / 255.0, (Entry.Rgb & 0xff) / 255.0}});
    }
    FColor Get(const FString& State)
    {
        // No state means a fixed grey, returned before the search so that it does not use up a
        // spare colour.
        if (State.empty()) return {0.6, 0.6, 0.6};
        for (const auto& [Name, Color] : Known)
            if (Name == State) return Color;
        // Spare colours go round in a cycle of four: the fifth unnamed state gets the same colour
        // as the first. Adding the choice to Known keeps a state's colour the same for the rest of
        // the picture.
        static const FColor Spare[] = {{0.8, 0.5, 0.9}, {0.5, 0.9, 0.7}, {0.9, 0.7, 0.5}, {0.6, 0.7, 1.0}};
        const FColor Color = Spare[Extra++ % 4];
        Known.Add({State, Color});
        return Color;
    }
    const TArray<TPair<FString, FColor>>& Used() const { return UsedStates; }
    // Keeps each state once, in the order it was first drawn, which is also the order of the
    // legend's rows.
    void MarkUsed(const FString& State)
    {
        for (const auto& [Name, Color] : UsedStates)
            if (Name == State) return;
        UsedStates.Add({State, Get(State)});
    }

private:
    TArray<TPair<FString, FColor>> Known;
    TArray<TPair<FString, FColor>> UsedStates;
    int32 Extra = 0;
};

/// World units to pixels: +X right, +Y up.
struct FView
{
    double MinX, MaxY, Scale, Margin;
    double X(double WorldX) const { return Margin + (WorldX - MinX) * Scale; }
    // World Y grows upwards and pixel Y downwards, hence the subtraction from MaxY: the highest
    // point lands on the top margin.
    double Y(double WorldY) const { return Margin + (MaxY - WorldY) * Scale; }
};

// Boxes, markers and track samples decide the area; links and hits do not widen it.
void Bounds(const FMapPicture& Picture, double& MinX, double& MinY, double& MaxX, double& MaxY)
{
    // The limits start inside out, so the first point replaces all four, and a minimum still above
    // its maximum at the end means there was nothing to measure.
    MinX = MinY = 1e30;
    MaxX = MaxY = -1e30;
    auto Grow = [&](double X, double Y) {
        MinX = std::min(MinX, X), MaxX = std::max(MaxX, X);
        MinY = std::min(MinY, Y), MaxY = std::max(MaxY, Y);
    };
    for (const auto& Box : Picture.Boxes)
    {
        // A turned box is measured by its half diagonal, which covers it at any angle: extents of
        // 300 and 400 count as 500 both ways. At multiples of 90 degrees the exact extents are
        // used instead, swapped for 90 and 270. The sign of the yaw does not matter here, so -90
        // swaps too.
        const double R = std::hypot(Box.Extent.X, Box.Extent.Y);
        const bool bAxisAligned = std::fmod(std::fabs(Box.Yaw), 90.f) == 0.f;
        const double EX = bAxisAligned ? (std::fmod(std::fabs(Box.Yaw), 180.f) == 90.f ? Box.Extent.Y : Box.Extent.X) : R;
        const double EY = bAxisAligned ? (std::fmod(std::fabs(Box.Yaw), 180.f) == 90.f ? Box.Extent.X : Box.Extent.Y) : R;
        // A floor-sized box would swamp the picture's margins no more than a wall does.
        Grow(Box.Center.X - EX, Box.Center.Y - EY);
        Grow(Box.Center.X + EX, Box.Center.Y + EY);
    }
    for (const auto& Marker : Picture.Markers) Grow(Marker.Location.X, Marker.Location.Y);
    for (const auto& Track : Picture.Tracks)
        for (const auto& [Location, State] : Track.Samples) Grow(Location.X, Location.Y);
    // An empty picture gets a square of 1000 units around the origin, so that the scale still has
    // a real span to work with.
    if (MinX > MaxX) MinX = MinY = -500, MaxX = MaxY = 500;
}

void DrawBox(cairo_t* Cr, const FView& View, const FMapPicture::FBox& Box)
{
    // The shift and rotation below apply to this box alone; without the matching restore they
    // would add up from box to box.
    cairo_save(Cr);
    cairo_translate(Cr, View.X(Box.Center.X), View.Y(Box.Center.Y));
    // Cairo turns positive angles from +X towards +Y, which points down in the image. The view has
    // flipped Y, so the yaw is negated to keep its direction.
    cairo_rotate(Cr, -Box.Yaw * M_PI / 180.0);
    // Extent is half the box's size, so the rectangle starts at minus the extent and is twice as
    // long.
    cairo_rectangle(Cr, -Box.Extent.X * View.Scale, -Box.Extent.Y * View.Scale, 2 * Box.Extent.X * View.Scale, 2 * Box.Extent.Y * View.Scale);
    switch (Box.Kind)
    {
    case FMapPicture::EBoxKind::Wall: SetColor(Cr, WallColor); break;
    case FMapPicture::EBoxKind::Crate: SetColor(Cr, CrateColor); break;
    case FMapPicture::EBoxKind::SafeZone: SetColor(Cr, SafeZoneColor); break;
    case FMapPicture::EBoxKind::Charger: SetColor(Cr, ChargerColor); break;
    case FMapPicture::EBoxKind::Volume: SetColor(Cr, VolumeColor); break;
    }
    // Filling keeps the path so that a crate can have its outline stroked from the same rectangle.
    cairo_fill_preserve(Cr);
    if (Box.Kind == FMapPicture::EBoxKind::Crate)
    {
        cairo_set_source_rgb(Cr, 0.35, 0.22, 0.10);
        cairo_set_line_width(Cr, 1.5);
        cairo_stroke(Cr);
    }
    // Saving and restoring does not cover the path. A box that was only filled would otherwise
    // leave its rectangle to be drawn again with the next shape.
    cairo_new_path(Cr);
    cairo_restore(Cr);
}

void DrawArrow(cairo_t* Cr, double X0, double Y0, double X1, double Y1, double Head)
{
    cairo_move_to(Cr, X0, Y0);
    cairo_line_to(Cr, X1, Y1);
    cairo_stroke(Cr);
    // The head is a filled triangle with its tip at the end point and its sides 0.4 radians off
    // the line. A head of 7 reaches back about 6.4 pixels and 2.7 to each side.
    const double Angle = std::atan2(Y1 - Y0, X1 - X0);
    cairo_move_to(Cr, X1, Y1);
    cairo_line_to(Cr, X1 - Head * std::cos(Angle - 0.4), Y1 - Head * std::sin(Angle - 0.4));
    cairo_line_to(Cr, X1 - Head * std::cos(Angle + 0.4), Y1 - Head * std::sin(Angle + 0.4));
    cairo_close_path(Cr);
    cairo_fill(Cr);
}

void DrawLinks(cairo_t* Cr, const FView& View, const FMapPicture& Picture)
{
    SetColor(Cr, LinkColor);
    cairo_set_line_width(Cr, 1.2);
    for (const auto& Link : Picture.Links)
    {
        double X0 = View.X(Link.From.X), Y0 = View.Y(Link.From.Y), X1 = View.X(Link.To.X), Y1 = View.Y(Link.To.Y);
        const double Length = std::hypot(X1 - X0, Y1 - Y0);
        // Ends less than a pixel apart have no useful direction, and a length of zero would be
        // divided by below.
        if (Length < 1.0) continue;
        // Stop short of the target marker, and offset sideways so that a two-way pair shows
        // as two arrows.
        const double UX = (X1 - X0) / Length, UY = (Y1 - Y0) / Length;
        // Taking at most a third off each end keeps the arrow pointing the right way when markers
        // are close: at 12 pixels the inset is 4 and 4 pixels remain.
        const double Inset = std::min(7.0, Length / 3);
        // The sideways shift is 2.5 pixels along (-UY, UX). A link to the right moves down and its
        // return link, whose direction is negated, moves up, which leaves 5 pixels between them.
        X0 += UX * Inset - UY * 2.5, Y0 += UY * Inset + UX * 2.5;
        X1 -= UX * Inset + UY * 2.5, Y1 -= UY * Inset - UX * 2.5;
        DrawArrow(Cr, X0, Y0, X1, Y1, 7.0);
    }
}

void DrawMarkers(cairo_t* Cr, const FView& View, const FMapPicture& Picture)
{
    cairo_set_font_size(Cr, 10);
    for (const auto& Marker : Picture.Markers)
    {
        const double X = View.X(Marker.Location.X), Y = View.Y(Marker.Location.Y);
        // A label leaves the current point at its end; each marker starts a path of its own.
        cairo_new_path(Cr);
        switch (Marker.Kind)
        {
        case FMapPicture::EMarkerKind::NavPoint:
            SetColor(Cr, NavPointColor);
            cairo_arc(Cr, X, Y, 3.5, 0, 2 * M_PI);
            cairo_fill(Cr);
            break;
        case FMapPicture::EMarkerKind::WanderPoint:
            SetColor(Cr, WanderColor);
            cairo_set_line_width(Cr, 2.0);
            cairo_arc(Cr, X, Y, 8, 0, 2 * M_PI);
            cairo_stroke(Cr);
            break;
        case FMapPicture::EMarkerKind::RunAwaySpot:
            SetColor(Cr, RunAwayColor);
            cairo_move_to(Cr, X, Y - 10);
            cairo_line_to(Cr, X + 9, Y + 6);
            cairo_line_to(Cr, X - 9, Y + 6);
            cairo_close_path(Cr);
            cairo_set_line_width(Cr, 2.0);
            cairo_stroke(Cr);
            break;
        case FMapPicture::EMarkerKind::PlayerStart:
            SetColor(Cr, StartColor);
            cairo_rectangle(Cr, X - 6, Y - 6, 12, 12);
            cairo_set_line_width(Cr, 2.0);
            cairo_stroke(Cr);
            break;
        }
        if (!Marker.Label.empty())
        {
            SetColor(Cr, TextColor);
            cairo_move_to(Cr, X + 9, Y - 6);
            cairo_show_text(Cr, Marker.Label.c_str());
        }
    }
}

void DrawTracks(cairo_t* Cr, const FView& View, const FMapPicture& Picture, FStatePalette& Palette)
{
    // Each segment is stroked by itself, and round caps close the gaps at the bends. The cap stays
    // set for the hit crosses and the scale bar.
    cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& Track : Picture.Tracks)
    {
        cairo_set_line_width(Cr, Track.bPlayer ? 2.5 : 3.0);
        for (int32 Index = 1; Index < Track.Samples.Num(); ++Index)
        {
            // A segment takes the state of the sample it starts from. With samples in states A, B
            // and B, the first segment has A's colour and the second B's.
            const auto& [From, FromState] = Track.Samples[Index - 1];
            const auto& [To, ToState] = Track.Samples[Index];
            (void)ToState;
            if (Track.bPlayer) SetColor(Cr, PlayerTrackColor);
            else
            {
                SetColor(Cr, Palette.Get(FromState));
                Palette.MarkUsed(FromState);
            }
            cairo_move_to(Cr, View.X(From.X), View.Y(From.Y));
            cairo_line_to(Cr, View.X(To.X), View.Y(To.Y));
            cairo_stroke(Cr);
        }
        // A track with one sample has no segment but still shows its name; the name stands beside
        // the last sample.
        if (!Track.Samples.empty())
        {
            const FVector& Last = Track.Samples.Last().first;
            SetColor(Cr, TextColor);
            cairo_set_font_size(Cr, 12);
            cairo_move_to(Cr, View.X(Last.X) + 6, View.Y(Last.Y) + 14);
            cairo_show_text(Cr, Track.Name.c_str());
        }
    }
    SetColor(Cr, HitColor);
    cairo_set_line_width(Cr, 2.5);
    for (const auto& Hit : Picture.Hits)
    {
        const double X = View.X(Hit.Location.X), Y = View.Y(Hit.Location.Y);
        cairo_move_to(Cr, X - 6, Y - 6);
        cairo_line_to(Cr, X + 6, Y + 6);
        cairo_move_to(Cr, X + 6, Y - 6);
        cairo_line_to(Cr, X - 6, Y + 6);
        cairo_stroke(Cr);
    }
}

void DrawLegend(cairo_t* Cr, double Left, double Top, const FStatePalette& Palette)
{
    TArray<TPair<FString, FColor>> Rows = {
        {"wall", WallColor}, {"crate", CrateColor}, {"safe zone", SafeZoneColor}, {"charger", ChargerColor},
        {"navigation link", LinkColor}, {"wander point (ring)", WanderColor}, {"run-away spot (triangle)", RunAwayColor},
        {"player start (square)", StartColor}, {"player track", PlayerTrackColor}, {"hit on the player (cross)", HitColor},
    };
    // State rows follow the ten fixed ones, and the panel's height is worked out from the total:
    // 170 pixels without states, 16 more for each one.
    for (const auto& Row : Palette.Used()) Rows.Add({"track: " + Row.first, Row.second});
    const double RowHeight = 16, Width = 250;
    cairo_set_source_rgba(Cr, 0, 0, 0, 0.65);
    cairo_rectangle(Cr, Left, Top, Width, 10 + RowHeight * Rows.Num());
    cairo_fill(Cr);
    cairo_set_font_size(Cr, 11);
    for (int32 Index = 0; Index < Rows.Num(); ++Index)
    {
        const double Y = Top + 8 + Index * RowHeight;
        FColor Swatch = Rows[Index].second;
        // Translucent colours would be hard to see on the dark panel, so swatches are raised to an
        // alpha of at least 0.8; the charger's 0.35 becomes 0.8.
        Swatch.A = std::max(Swatch.A, 0.8);
        SetColor(Cr, Swatch);
        cairo_rectangle(Cr, Left + 8, Y, 18, 10);
        cairo_fill(Cr);
        SetColor(Cr, TextColor);
        cairo_move_to(Cr, Left + 34, Y + 9);
        cairo_show_text(Cr, Rows[Index].first.c_str());
    }
}

void DrawScaleBar(cairo_t* Cr, const FView& View, double Left, double Bottom)
{
    // The longest round length (1, 2 or 5 times a power of ten) under 200 pixels.
    double Units = 1;
    // Steps rise, so the last one that fits wins. At 0.1 pixels per unit, 2000 units take exactly
    // 200 pixels and are chosen, and 5000 would take 500. If not even one unit fits, the bar stays
    // at one unit.
    for (double Step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0})
        if (Step * View.Scale <= 200) Units = Step;
    const double Pixels = Units * View.Scale;
    SetColor(Cr, TextColor);
    cairo_set_line_width(Cr, 2);
    cairo_move_to(Cr, Left, Bottom);
    cairo_line_to(Cr, Left + Pixels, Bottom);
    cairo_move_to(Cr, Left, Bottom - 5);
    cairo_line_to(Cr, Left, Bottom + 5);
    cairo_move_to(Cr, Left + Pixels, Bottom - 5);
    cairo_line_to(Cr, Left + Pixels, Bottom + 5);
    cairo_stroke(Cr);
    char Label[64];
    std::snprintf(Label, sizeof(Label), "%g units (%g m)", Units, Units / 100.0);
    cairo_set_font_size(Cr, 11);
    cairo_move_to(Cr, Left, Bottom - 9);
    cairo_show_text(Cr, Label);
}
} // namespace

FStatus WriteMapPng(const FMapPicture& Picture, const FString& Path, int32 Width)
{
    double MinX, MinY, MaxX, MaxY;
    Bounds(Picture, MinX, MinY, MaxX, MaxY);
    const double Margin = 40, LegendWidth = 270;
    // The level gets what the margins and the legend column leave, so Width must be above 350 for
    // a positive scale. At 1400 that is 1050 pixels: a level 5000 units wide gets 0.21 pixels per
    // unit. The lower limit of 1 avoids dividing by zero when everything shares one X.
    const double Scale = (Width - 2 * Margin - LegendWidth) / std::max(1.0, MaxX - MinX);
    // Height follows from the same scale, plus both margins and 30 pixels for the scale bar. A
    // depth of 4000 units at 0.21 gives 950; flat levels get 420, which leaves room for the
    // legend.
    const int32 Height = static_cast<int32>(std::max(420.0, (MaxY - MinY) * Scale + 2 * Margin + 30));
    const FView View{MinX, MaxY, Scale, Margin};

    // Cairo hands out plain C objects, so their destroy functions are given as deleters and run on
    // both the failing and the normal return.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height),
                                                                               &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> Context(cairo_create(Surface.get()), &cairo_destroy);
    cairo_t* Cr = Context.get();
    SetColor(Cr, Background);
    cairo_paint(Cr);
    cairo_select_font_face(Cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    FStatePalette Palette(Picture);
    // Volumes under walls, walls under links and markers, tracks on top.
    for (const auto& Box : Picture.Boxes)
        if (Box.Kind != FMapPicture::EBoxKind::Wall && Box.Kind != FMapPicture::EBoxKind::Crate) DrawBox(Cr, View, Box);
    for (const auto& Box : Picture.Boxes)
        if (Box.Kind == FMapPicture::EBoxKind::Wall || Box.Kind == FMapPicture::EBoxKind::Crate) DrawBox(Cr, View, Box);
    DrawLinks(Cr, View, Picture);
    DrawMarkers(Cr, View, Picture);
    DrawTracks(Cr, View, Picture, Palette);
    DrawLegend(Cr, Width - LegendWidth - 10, Margin, Palette);
    DrawScaleBar(Cr, View, Margin, Height - 18);
    if (!Picture.Title.empty())
    {
        SetColor(Cr, TextColor);
        cairo_set_font_size(Cr, 15);
        cairo_move_to(Cr, Margin, 24);
        cairo_show_text(Cr, Picture.Title.c_str());
    }

    // Pending drawing has to reach the surface before its pixels are read. A surface that could
    // not be created also fails at the write below, since cairo keeps the error in the object and
    // reports it there.
    cairo_surface_flush(Surface.get());
    if (cairo_surface_write_to_png(Surface.get(), Path.c_str()) != CAIRO_STATUS_SUCCESS)
        return FError{"cannot write the picture to " + Path};
    return {};
}
