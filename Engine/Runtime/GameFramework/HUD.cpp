/*
 * Records what a HUD draws in one frame as a list of canvas items. The tick runs the actor's own
 * update and then PostRender, which empties the canvas, counts the frame and calls DrawHUD; the
 * base version hands the canvas size to the attached graphs, which can draw back through the HUD's
 * helpers. The items of a frame can therefore be read until the next PostRender.
 */
#include "Runtime/GameFramework/HUD.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(AHUD, EnginePackage)
{
    Desc.ConfigName = "Game";
    Desc.ClassFlags = CLASS_Native | CLASS_Config | CLASS_Transient | CLASS_NotPlaceable;
    REFLECT_PROPERTY(PlayerOwner, CPF_Transient | CPF_PlainData);
}

void FCanvas::DrawTexture(const UTexture2D* Texture, float X, float Y, float Width, float Height)
{
    FCanvasDrawItem& Item = Items.Emplace_GetRef();
    Item.Kind = FCanvasDrawItem::EKind::Texture;
    Item.X = X, Item.Y = Y, Item.Width = Width, Item.Height = Height;
    Item.Texture = Texture;
}

void FCanvas::DrawRect(float X, float Y, float Width, float Height)
{
    FCanvasDrawItem& Item = Items.Emplace_GetRef();
    Item.Kind = FCanvasDrawItem::EKind::Rect;
    Item.X = X, Item.Y = Y, Item.Width = Width, Item.Height = Height;
}

void FCanvas::DrawText(const FString& Text, float X, float Y)
{
    FCanvasDrawItem& Item = Items.Emplace_GetRef();
    Item.Kind = FCanvasDrawItem::EKind::Text;
    // Width and Height stay 0 for text: the string is not measured, so a reader of the items
    // cannot take its extent from them.
    Item.X = X, Item.Y = Y;
    Item.Text = Text;
}

AHUD::AHUD() : AHUD(FObjectInitializer::Get()) {}
AHUD::AHUD(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) { PrimaryActorTick.bCanEverTick = true; }

void AHUD::PostRender()
{
    Canvas.Reset();
    ++FramesDrawn;
    DrawHUD();
}

void AHUD::DrawHUD() { ReceiveDrawHUD(Canvas.SizeX, Canvas.SizeY); }

void AHUD::ReceiveDrawHUD(int32 SizeX, int32 SizeY)
{
    for (const auto& Graph : GetGraphs()) Graph->ReceiveDrawHUD(*this, SizeX, SizeY);
}

void AHUD::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The headless view renders once per frame, after the HUD's own update.
    PostRender();
}

static const TClassQueue<AHUD> QueuedClasses;
