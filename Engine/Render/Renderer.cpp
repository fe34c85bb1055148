#include "Render/Renderer.h"

#include "Render/DrawList.h"
#include "Render/GlResources.h"
#include "Render/RenderScene.h"
#include "Render/Shaders.h"

#include <algorithm>
#include <map>

namespace
{
/// How bright the picture is for a given light: scene radiance is scaled by this before the
/// tone curve. Chosen so that a 5000-lumen lamp 2 m from a concrete wall lights it well.
constexpr float Exposure = 0.06f;
/// The faint light every surface gets, so that the darkest room is not pure black.
constexpr float AmbientLight = 0.35f;
/// How much of a lamp's light the air scatters towards the eye, per metre: a faint dust, so
/// that the beam of the lamp on the view's camera reads as a soft disc even where it reaches
/// no surface, without veiling what it lights.
constexpr float HazeDensity = 2.0e-4f;
/// Where the haze starts, in metres from the lamp (the shader's integral has no end at 0).
constexpr float HazeStartMetres = 0.3f;

/// The integral of the lamp's windowed inverse-square falloff over the view ray, at T metres
/// with reach R metres, as the shader's LampHaze takes it (PictureFinish).
float HazeIntegral(float T, float R)
{
    const float Q = T / R, Q3 = Q * Q * Q;
    return -1.f / T + (Q3 * Q3 * Q / 7.f - Q3 * (2.f / 3.f)) / R;
}
constexpr int32 ShadowMapSize = 512;
constexpr float NearPlane = 4.f;
constexpr float FarPlane = 20000.f;

struct FSurfaceLook
{
    FVector Albedo;
    FVector Emissive;
};

FSurfaceLook LookOf(ESurface Surface)
{
    switch (Surface)
    {
    case ESurface::Concrete: return {{0.42f, 0.41f, 0.39f}, {}};
    case ESurface::Crate: return {{0.45f, 0.30f, 0.16f}, {}};
    case ESurface::Creature: return {{0.36f, 0.30f, 0.28f}, {}};
    case ESurface::Eye: return {{0.9f, 0.85f, 0.6f}, {1.6f, 1.2f, 0.35f}};
    case ESurface::Projectile: return {{0.8f, 0.8f, 0.85f}, {0.05f, 0.05f, 0.06f}};
    }
    return {{0.5f, 0.5f, 0.5f}, {}};
}

int32 SurfaceIndex(ESurface Surface)
{
    switch (Surface)
    {
    case ESurface::Concrete: return 0;
    case ESurface::Crate: return 1;
    case ESurface::Creature: return 2;
    case ESurface::Eye: return 3;
    case ESurface::Projectile: return 4;
    }
    return 0;
}
constexpr int32 SurfaceKinds = 5;
} // namespace

class FRenderer::FImpl
{
public:
    bool Start(FString& OutError)
    {
        if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0)
        {
            OutError = "OpenGL 3.3 core is needed, and the current context gives " + FString(epoxy_is_desktop_gl() ? "OpenGL " : "OpenGL ES ") +
                       std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        // One program for the walls now, so that a context that cannot build them fails here;
        // the others are built when a frame first needs them.
        if (!SurfaceProgram(0, false, false, OutError)) return false;
        if (!Shadow.Build("shadow", RenderShaders::ShadowVertex, RenderShaders::ShadowFragment, OutError)) return false;
        // The sky's triangle is made from the vertex number alone, but a core context draws
        // only with a vertex array bound.
        glGenVertexArrays(1, &SkyArray);
        Cube = std::make_unique<FGlMesh>(MakeCubeMesh());
        Sphere = std::make_unique<FGlMesh>(MakeSphereMesh(12, 20));
        MakeShadowTarget();
        return true;
    }

    ~FImpl()
    {
        ReleaseSceneTarget();
        glDeleteVertexArrays(1, &SkyArray);
        glDeleteFramebuffers(1, &ShadowFramebuffer);
        glDeleteTextures(1, &ShadowTexture);
    }

    void Draw(const FRenderScene& Scene, const FRenderView& View)
    {
        GLint Target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &Target);
        OutputFramebuffer = static_cast<GLuint>(Target);
        const int32 Width = FMath::Max(1, View.Width), Height = FMath::Max(1, View.Height);
        EnsureSceneTarget(Width, Height);
        const FDrawList List = FDrawList::Build(Scene, View);

        const int32 ShadowLight = DrawShadowMap(Scene);

        glBindFramebuffer(GL_FRAMEBUFFER, SceneFramebuffer);
        glViewport(0, 0, Width, Height);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // Every mesh is closed, so only the faces towards the eye are drawn. The engine's
        // world is left-handed and OpenGL's view space right-handed: the meshes' outward
        // faces, counter-clockwise in world terms, come out clockwise on screen.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const FMatrix44 ViewProjection = FMatrix44::Perspective(View.FieldOfViewDegrees, static_cast<float>(Width) / static_cast<float>(Height),
                                                                NearPlane, FarPlane) *
                                         FMatrix44::View(View.Location, View.Rotation);

        // Depth first, without shading, so that the lit pass shades each pixel once: the
        // software rasteriser's cost is in the shading.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthFunc(GL_LESS);
        Shadow.Use();
        glUniformMatrix4fv(Shadow.Uniform("uViewProjection"), 1, GL_FALSE, ViewProjection.M.data());
        for (const FDrawItem& Item : List.Items) DrawShape(Shadow, Item.Shape, false);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);

        // Shapes go to the program of their surface, and of whether the shadow-casting light
        // reaches them (which then leaves their list, being shaded apart).
        TArray<const FDrawItem*> Groups[SurfaceKinds * 2];
        const int32 HazeLight = FindHazeLight(Scene);
        const bool bHaze = HazeLight >= 0;
        for (const FDrawItem& Item : List.Items)
        {
            const bool bShadowed = ShadowLight >= 0 && std::find(Item.Lights.begin(), Item.Lights.end(), ShadowLight) != Item.Lights.end();
            Groups[SurfaceIndex(Item.Shape.Surface) * 2 + (bShadowed ? 1 : 0)].Add(&Item);
        }
        for (int32 Group = 0; Group < SurfaceKinds * 2; ++Group)
        {
            if (Groups[Group].empty()) continue;
            FString Error;
            const FGlProgram* Program = SurfaceProgram(Group / 2, Group % 2 == 1, bHaze, Error);
            if (!Program) continue;
            Program->Use();
            SetFrameUniforms(*Program, Scene, View, ViewProjection, ShadowLight, HazeLight);
            for (const FDrawItem* Item : Groups[Group])
            {
                GLint Lights[FRenderScene::MaxLights] = {};
                int32 Count = 0;
                for (const int32 Light : Item->Lights)
                    if (Light != ShadowLight && Count < FRenderScene::MaxLights) Lights[Count++] = Light;
                glUniform1i(Program->Uniform("uShapeLightCount"), Count);
                glUniform1iv(Program->Uniform("uShapeLights"), FRenderScene::MaxLights, Lights);
                DrawShape(*Program, Item->Shape, true);
            }
        }
        if (bHaze) DrawSky(Scene, View, HazeLight);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glUseProgram(0);

        glBindFramebuffer(GL_READ_FRAMEBUFFER, SceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, OutputFramebuffer);
        glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer);
    }

    TArray<uint8> ReadPixels(int32 Width, int32 Height) const
    {
        TArray<uint8> Rows(static_cast<size_t>(FMath::Max(0, Width)) * static_cast<size_t>(FMath::Max(0, Height)) * 4);
        if (Rows.empty()) return Rows;
        GLint Previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &Previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, Rows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(Previous));
        // OpenGL gives the bottom row first.
        const size_t Stride = static_cast<size_t>(Width) * 4;
        for (int32 Row = 0; Row < Height / 2; ++Row)
            std::swap_ranges(Rows.begin() + Row * Stride, Rows.begin() + (Row + 1) * Stride, Rows.begin() + (Height - 1 - Row) * Stride);
        return Rows;
    }

private:
    /// The lamp on the view's camera, whose beam the air shows; -1 for none.
    static int32 FindHazeLight(const FRenderScene& Scene)
    {
        for (int32 I = 0; I < FMath::Min<int32>(Scene.Lights.Num(), FRenderScene::MaxLights); ++I)
            if (Scene.Lights[I].bSpot && Scene.Lights[I].bOnViewCamera) return I;
        return -1;
    }

    /// Finishes the pixels no surface covered (their depth is still the far plane's) with the
    /// lamp's haze along their rays, only over the part of the screen its cone covers (the
    /// software rasteriser's cost is in the pixels shaded).
    void DrawSky(const FRenderScene& Scene, const FRenderView& View, int32 HazeLight)
    {
        const int32 Width = FMath::Max(1, View.Width), Height = FMath::Max(1, View.Height);
        FVector Forward, Right, Up;
        View.Rotation.GetAxes(Forward, Right, Up);
        const float FocalX = FMatrix44::FocalLength(View.FieldOfViewDegrees);
        const float FocalY = FocalX * static_cast<float>(Width) / static_cast<float>(Height);
        const FSceneLight& Lamp = Scene.Lights[HazeLight];
        int32 Box[4];
        if (!ConeOnScreen(Lamp, Forward, Right, Up, FocalX, FocalY, Width, Height, Box)) return;
        const FVector SkyRight = Right / FocalX, SkyUp = Up / FocalY;
        FString Error;
        const FGlProgram* Program = SkyProgram(Error);
        if (!Program) return;
        Program->Use();
        SetFinishUniforms(*Program, Scene, View, HazeLight);
        glUniform3f(Program->Uniform("uSkyForward"), Forward.X, Forward.Y, Forward.Z);
        glUniform3f(Program->Uniform("uSkyRight"), SkyRight.X, SkyRight.Y, SkyRight.Z);
        glUniform3f(Program->Uniform("uSkyUp"), SkyUp.X, SkyUp.Y, SkyUp.Z);
        glDisable(GL_CULL_FACE);
        glEnable(GL_SCISSOR_TEST);
        glScissor(Box[0], Box[1], Box[2] - Box[0], Box[3] - Box[1]);
        glBindVertexArray(SkyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
    }

    /// The pixels (x0, y0, x1, y1, from the bottom left) that hold the lamp's cone: the box
    /// round its rim's directions as the view projects them, the whole screen when part of the
    /// rim is beside or behind the eye; false when the cone is off the screen.
    static bool ConeOnScreen(const FSceneLight& Lamp, const FVector& Forward, const FVector& Right, const FVector& Up, float FocalX,
                             float FocalY, int32 Width, int32 Height, int32 OutBox[4])
    {
        const float Outer = std::acos(FMath::Clamp(Lamp.CosOuter, -1.f, 1.f));
        const FVector Across = (Lamp.Direction ^ (FMath::Abs(Lamp.Direction.Z) < 0.9f ? FVector(0, 0, 1) : FVector(1, 0, 0))).GetSafeNormal();
        const FVector Other = Lamp.Direction ^ Across;
        float MinX = 1e9f, MinY = 1e9f, MaxX = -1e9f, MaxY = -1e9f;
        bool bWhole = Outer >= FMath::DegreesToRadians(80.f);
        constexpr int32 RimSteps = 16;
        for (int32 Step = 0; Step < RimSteps && !bWhole; ++Step)
        {
            const float Around = 2.f * FMath::Pi * static_cast<float>(Step) / RimSteps;
            const FVector Rim = Lamp.Direction * std::cos(Outer) + (Across * std::cos(Around) + Other * std::sin(Around)) * std::sin(Outer);
            const float Ahead = Rim | Forward;
            if (Ahead < 0.05f) bWhole = true;
            else
            {
                const float X = (Rim | Right) / Ahead * FocalX, Y = (Rim | Up) / Ahead * FocalY;
                MinX = FMath::Min(MinX, X), MaxX = FMath::Max(MaxX, X), MinY = FMath::Min(MinY, Y), MaxY = FMath::Max(MaxY, Y);
            }
        }
        if (bWhole) MinX = MinY = -1.f, MaxX = MaxY = 1.f;
        // The rim between the sampled directions bulges out a little: a margin of 3 % of the box.
        const float MarginX = (MaxX - MinX) * 0.03f, MarginY = (MaxY - MinY) * 0.03f;
        auto ToPixel = [](float Place, int32 Size) { return FMath::Clamp(static_cast<int32>(std::floor((Place * 0.5f + 0.5f) * Size)), 0, Size); };
        OutBox[0] = ToPixel(MinX - MarginX, Width), OutBox[1] = ToPixel(MinY - MarginY, Height);
        OutBox[2] = FMath::Min(Width, ToPixel(MaxX + MarginX, Width) + 1), OutBox[3] = FMath::Min(Height, ToPixel(MaxY + MarginY, Height) + 1);
        return OutBox[2] > OutBox[0] && OutBox[3] > OutBox[1];
    }

    const FGlMesh& CapsuleMesh(float Radius, float HalfHeight)
    {
        auto& Mesh = Capsules[{Radius, HalfHeight}];
        if (!Mesh) Mesh = std::make_unique<FGlMesh>(MakeCapsuleMesh(Radius, HalfHeight, 12, 20));
        return *Mesh;
    }

    void DrawShape(const FGlProgram& Program, const FSceneShape& Shape, bool bLit)
    {
        const bool bCapsule = Shape.Shape == EShape::Capsule;
        const FVector Scale = bCapsule ? FVector(1, 1, 1) : (Shape.Shape == EShape::Sphere ? FVector(Shape.Size.X, Shape.Size.X, Shape.Size.X) : Shape.Size);
        const FMatrix44 Model = FMatrix44::Model(Shape.Location, Shape.Rotation, Scale);
        glUniformMatrix4fv(Program.Uniform("uModel"), 1, GL_FALSE, Model.M.data());
        if (bLit)
        {
            const std::array<float, 9> Normals = NormalMatrix(Shape.Rotation, Scale);
            glUniformMatrix3fv(Program.Uniform("uNormalMatrix"), 1, GL_FALSE, Normals.data());
            const FSurfaceLook Look = LookOf(Shape.Surface);
            glUniform3f(Program.Uniform("uAlbedo"), Look.Albedo.X, Look.Albedo.Y, Look.Albedo.Z);
            glUniform3f(Program.Uniform("uEmissive"), Look.Emissive.X, Look.Emissive.Y, Look.Emissive.Z);
        }
        if (bCapsule) CapsuleMesh(Shape.Size.X, Shape.Size.Z).Draw();
        else if (Shape.Shape == EShape::Sphere) Sphere->Draw();
        else Cube->Draw();
    }

    /// The surface program for a kind of surface, with or without the shadow-casting light and
    /// the lamp's haze; built the first time it is asked for. None, with the compiler's log, if
    /// it cannot be.
    const FGlProgram* SurfaceProgram(int32 Kind, bool bShadowed, bool bHaze, FString& OutError)
    {
        std::unique_ptr<FGlProgram>& Program = Surfaces[Kind * 4 + (bShadowed ? 1 : 0) + (bHaze ? 2 : 0)];
        if (Program) return Program.get();
        const FString Fragment = "#version 330 core\n#define SURFACE " + std::to_string(Kind) + "\n#define SHADOWED " +
                                 (bShadowed ? "1" : "0") + "\n#define HAZE " + (bHaze ? "1" : "0") + "\n" + RenderShaders::PictureFinish +
                                 RenderShaders::SurfaceFragment;
        auto Built = std::make_unique<FGlProgram>();
        if (!Built->Build("surface", RenderShaders::SurfaceVertex, Fragment.c_str(), OutError)) return nullptr;
        Program = std::move(Built);
        return Program.get();
    }

    /// The sky's program, built the first frame with a haze lamp asks for it, as the surfaces'
    /// programs are (building it at start, beside the others, also left a window program under
    /// the leak checker crashing its tracer at exit now and then). None if it cannot be built.
    const FGlProgram* SkyProgram(FString& OutError)
    {
        if (Sky || bSkyFailed) return Sky.get();
        const FString Fragment = FString("#version 330 core\n#define HAZE 1\n") + RenderShaders::PictureFinish + RenderShaders::SkyFragment;
        auto Built = std::make_unique<FGlProgram>();
        if (!Built->Build("sky", RenderShaders::SkyVertex, Fragment.c_str(), OutError)) return bSkyFailed = true, nullptr;
        Sky = std::move(Built);
        return Sky.get();
    }

    void SetFrameUniforms(const FGlProgram& Program, const FRenderScene& Scene, const FRenderView& View, const FMatrix44& ViewProjection,
                          int32 ShadowLight, int32 HazeLight)
    {
        glUniformMatrix4fv(Program.Uniform("uViewProjection"), 1, GL_FALSE, ViewProjection.M.data());
        glUniform3f(Program.Uniform("uAmbient"), AmbientLight, AmbientLight, AmbientLight * 1.05f);
        SetFinishUniforms(Program, Scene, View, HazeLight);
        SetLights(Program, Scene, ShadowLight);
    }

    /// What PictureFinish reads: exposure, vignette, the screen, and the haze of the lamp
    /// Scene.Lights[HazeLight] (none for -1).
    static void SetFinishUniforms(const FGlProgram& Program, const FRenderScene& Scene, const FRenderView& View, int32 HazeLight)
    {
        const int32 Width = FMath::Max(1, View.Width), Height = FMath::Max(1, View.Height);
        glUniform1f(Program.Uniform("uExposure"), Exposure);
        glUniform1f(Program.Uniform("uVignette"), Scene.VignetteIntensity);
        const float Larger = static_cast<float>(FMath::Max(Width, Height));
        glUniform2f(Program.Uniform("uAspect"), static_cast<float>(Width) / Larger, static_cast<float>(Height) / Larger);
        glUniform2f(Program.Uniform("uViewportSize"), static_cast<float>(Width), static_cast<float>(Height));
        glUniform3f(Program.Uniform("uEye"), View.Location.X, View.Location.Y, View.Location.Z);
        if (HazeLight < 0) return;
        const FSceneLight& Lamp = Scene.Lights[HazeLight];
        const FVector Radiance = Lamp.Radiance * HazeDensity;
        glUniform3f(Program.Uniform("uHazeRadiance"), Radiance.X, Radiance.Y, Radiance.Z);
        glUniform3f(Program.Uniform("uHazeDirection"), Lamp.Direction.X, Lamp.Direction.Y, Lamp.Direction.Z);
        glUniform2f(Program.Uniform("uHazeCone"), Lamp.CosOuter, Lamp.CosInner);
        const float Reach = FMath::Max(Lamp.Radius, 1.f);
        glUniform1f(Program.Uniform("uHazeReach"), Reach);
        glUniform1f(Program.Uniform("uHazeStart"), HazeStartMetres);
        // The integral the shader takes at its far end, at the lamp's near end, once a frame.
        glUniform1f(Program.Uniform("uHazeFromStart"), -HazeIntegral(HazeStartMetres, Reach * 0.01f));
    }

    void SetLights(const FGlProgram& Surface, const FRenderScene& Scene, int32 ShadowLight)
    {
        const int32 Count = FMath::Min<int32>(Scene.Lights.Num(), FRenderScene::MaxLights);
        float Positions[FRenderScene::MaxLights * 3] = {}, Directions[FRenderScene::MaxLights * 3] = {};
        float Radiances[FRenderScene::MaxLights * 3] = {}, Radii[FRenderScene::MaxLights] = {}, Cones[FRenderScene::MaxLights * 2] = {};
        for (int32 I = 0; I < Count; ++I)
        {
            const FSceneLight& Light = Scene.Lights[I];
            const FVector* Triples[3] = {&Light.Location, &Light.Direction, &Light.Radiance};
            float* Targets[3] = {Positions, Directions, Radiances};
            for (int32 K = 0; K < 3; ++K)
            {
                Targets[K][I * 3 + 0] = Triples[K]->X;
                Targets[K][I * 3 + 1] = Triples[K]->Y;
                Targets[K][I * 3 + 2] = Triples[K]->Z;
            }
            Radii[I] = Light.Radius;
            Cones[I * 2 + 0] = Light.bSpot ? Light.CosOuter : -2.f;
            Cones[I * 2 + 1] = Light.bSpot ? Light.CosInner : -1.f;
        }
        glUniform3fv(Surface.Uniform("uLightPosition"), FRenderScene::MaxLights, Positions);
        glUniform3fv(Surface.Uniform("uLightDirection"), FRenderScene::MaxLights, Directions);
        glUniform3fv(Surface.Uniform("uLightRadiance"), FRenderScene::MaxLights, Radiances);
        glUniform1fv(Surface.Uniform("uLightRadius"), FRenderScene::MaxLights, Radii);
        glUniform2fv(Surface.Uniform("uLightCone"), FRenderScene::MaxLights, Cones);
        glUniform1i(Surface.Uniform("uShadowLight"), ShadowLight);
        glUniformMatrix4fv(Surface.Uniform("uShadowMatrix"), 1, GL_FALSE, ShadowMatrix.M.data());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
        glUniform1i(Surface.Uniform("uShadowMap"), 1);
    }

    /// Draws the depth seen from the first shadow-casting spot light; its index, or -1.
    int32 DrawShadowMap(const FRenderScene& Scene)
    {
        int32 Caster = -1;
        for (int32 I = 0; I < FMath::Min<int32>(Scene.Lights.Num(), FRenderScene::MaxLights) && Caster < 0; ++I)
            if (Scene.Lights[I].bSpot && Scene.Lights[I].bCastShadows) Caster = I;
        if (Caster < 0) return -1;
        const FSceneLight& Light = Scene.Lights[Caster];
        // The cone's full width and a little more, so the penumbra at its edge has depth too.
        ShadowMatrix = FMatrix44::Perspective(FMath::Min(170.f, Light.OuterConeDegrees * 2.f + 4.f), 1.f, NearPlane, Light.Radius) *
                       FMatrix44::ViewAlong(Light.Location, Light.Direction);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFramebuffer);
        glViewport(0, 0, ShadowMapSize, ShadowMapSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.f);
        Shadow.Use();
        glUniformMatrix4fv(Shadow.Uniform("uViewProjection"), 1, GL_FALSE, ShadowMatrix.M.data());
        for (const FSceneShape& Shape : Scene.Shapes)
            if (Shape.Surface != ESurface::Eye && LightReaches(Light, Shape)) DrawShape(Shadow, Shape, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        return Caster;
    }

    void MakeShadowTarget()
    {
        glGenTextures(1, &ShadowTexture);
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowFramebuffer);
        // The caller's framebuffer stays bound: it is where the frames go.
        GLint Draw = 0, Read = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &Draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &Read);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(Draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(Read));
    }

    void EnsureSceneTarget(int32 Width, int32 Height)
    {
        if (SceneFramebuffer && Width == SceneWidth && Height == SceneHeight) return;
        ReleaseSceneTarget();
        SceneWidth = Width;
        SceneHeight = Height;
        glGenTextures(1, &SceneColour);
        glBindTexture(GL_TEXTURE_2D, SceneColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &SceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, SceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
        glGenFramebuffers(1, &SceneFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, SceneFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, SceneColour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, SceneDepth);
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer);
    }

    void ReleaseSceneTarget()
    {
        if (!SceneFramebuffer) return;
        glDeleteFramebuffers(1, &SceneFramebuffer);
        glDeleteRenderbuffers(1, &SceneDepth);
        glDeleteTextures(1, &SceneColour);
        SceneFramebuffer = SceneDepth = SceneColour = 0;
    }

    /// By surface kind, without and with the shadow-casting light, without and with the haze.
    std::unique_ptr<FGlProgram> Surfaces[SurfaceKinds * 4];
    FGlProgram Shadow;
    std::unique_ptr<FGlProgram> Sky;
    bool bSkyFailed = false;
    GLuint SkyArray = 0;
    std::unique_ptr<FGlMesh> Cube, Sphere;
    std::map<std::pair<float, float>, std::unique_ptr<FGlMesh>> Capsules;
    GLuint ShadowTexture = 0, ShadowFramebuffer = 0;
    FMatrix44 ShadowMatrix;
    GLuint SceneFramebuffer = 0, SceneColour = 0, SceneDepth = 0;
    int32 SceneWidth = 0, SceneHeight = 0;
    GLuint OutputFramebuffer = 0;
};

std::unique_ptr<FRenderer> FRenderer::Create(FString& OutError)
{
    auto Impl = std::make_unique<FImpl>();
    if (!Impl->Start(OutError)) return nullptr;
    return std::unique_ptr<FRenderer>(new FRenderer(std::move(Impl)));
}

FRenderer::FRenderer(std::unique_ptr<FImpl> InImpl) : Impl(std::move(InImpl)) {}
FRenderer::~FRenderer() = default;

void FRenderer::Draw(const UWorld& World, const FWorldPose& Previous, const FWorldPose& Current, float Alpha, const FRenderView& View)
{
    Impl->Draw(FRenderScene::Gather(World, Previous, Current, Alpha, View), View);
}

TArray<uint8> FRenderer::ReadPixels(int32 Width, int32 Height) const { return Impl->ReadPixels(Width, Height); }
