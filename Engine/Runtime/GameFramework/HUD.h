#pragma once
// AHUD: what is drawn over a player's view. Once per rendered frame the engine asks the
// HUD to draw on a canvas of the view's size; the base draw raises the ReceiveDrawHUD
// event for content. Headless, the view renders once per frame at the end of the HUD's
// own tick, and the canvas records what was drawn so tools and tests can read it.
#include "Runtime/Actor.h"

class APlayerController;
class UTexture2D;

/// One thing drawn on a canvas, in canvas pixels.
struct FCanvasDrawItem
{
    enum class EKind : uint8
    {
        Texture,
        Rect,
        Text,
    };
    EKind Kind = EKind::Rect;
    float X = 0.f, Y = 0.f, Width = 0.f, Height = 0.f;
    const UTexture2D* Texture = nullptr;
    FString Text;
};

/// The surface of one frame's HUD drawing.
class FCanvas
{
public:
    int32 SizeX = 1280;
    int32 SizeY = 720;

    /// Starts a new frame: forgets what the last one drew.
    void Reset() { Items.Reset(); }
    void DrawTexture(const UTexture2D* Texture, float X, float Y, float Width, float Height);
    void DrawRect(float X, float Y, float Width, float Height);
    void DrawText(const FString& Text, float X, float Y);
    /// What this frame drew, in drawing order.
    const TArray<FCanvasDrawItem>& GetItems() const { return Items; }

private:
    TArray<FCanvasDrawItem> Items;
};

class AHUD : public AActor
{
    DECLARE_CLASS(AHUD, AActor)
public:
    AHUD();
    explicit AHUD(const FObjectInitializer& ObjectInitializer);

    /// The player whose view this HUD draws on.
    APlayerController* PlayerOwner = nullptr;
    /// The canvas of the current (or last) frame.
    FCanvas Canvas;
    /// Frames drawn so far.
    int32 FramesDrawn = 0;

    /// Per rendered frame: clears the canvas and runs DrawHUD.
    virtual void PostRender();
    /// The per-frame draw. The base raises ReceiveDrawHUD with the canvas size.
    virtual void DrawHUD();
    /// Blueprint event of the per-frame draw, raised on every attached content graph.
    void ReceiveDrawHUD(int32 SizeX, int32 SizeY);

    /// Drawing helpers for DrawHUD and content.
    void DrawTexture(const UTexture2D* Texture, float X, float Y, float Width, float Height) { Canvas.DrawTexture(Texture, X, Y, Width, Height); }
    void DrawRect(float X, float Y, float Width, float Height) { Canvas.DrawRect(X, Y, Width, Height); }
    void DrawText(const FString& Text, float X, float Y) { Canvas.DrawText(Text, X, Y); }

    void Tick(float DeltaSeconds) override;
};
