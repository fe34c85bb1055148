#pragma once
// Small owners of OpenGL objects: a linked shader program with its uniforms found by name,
// and a mesh of positions and normals drawn as indexed triangles. Each frees its objects in
// its destructor; all need the renderer's context current.
#include "Core/CoreMinimal.h"

#include <epoxy/gl.h>

#include <array>

class FGlProgram
{
public:
    /// Compiles and links the two stages; false with the compiler's log on failure.
    bool Build(const char* Name, const char* VertexSource, const char* FragmentSource, FString& OutError);
    ~FGlProgram();

    void Use() const { glUseProgram(Program); }
    /// The uniform's location (-1 when the program has none of that name; setting it is harmless).
    GLint Uniform(const char* Name) const { return glGetUniformLocation(Program, Name); }

private:
    GLuint Program = 0;
};

/// Positions and normals, interleaved, in the shape's own space.
struct FMeshData
{
    TArray<float> Vertices;
    TArray<uint32> Indices;
    void AddVertex(const FVector& Position, const FVector& Normal);
};

/// A cube of half size 1, a sphere of radius 1 and an upright capsule of a given size.
FMeshData MakeCubeMesh();
FMeshData MakeSphereMesh(int32 Rings, int32 Segments);
FMeshData MakeCapsuleMesh(float Radius, float HalfHeight, int32 Rings, int32 Segments);

class FGlMesh
{
public:
    explicit FGlMesh(const FMeshData& Data);
    ~FGlMesh();
    FGlMesh(const FGlMesh&) = delete;
    FGlMesh& operator=(const FGlMesh&) = delete;

    void Draw() const;

private:
    GLuint VertexArray = 0;
    GLuint VertexBuffer = 0;
    GLuint IndexBuffer = 0;
    GLsizei IndexCount = 0;
};
