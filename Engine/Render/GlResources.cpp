/*
 * Builds shader programs and triangle meshes and hands them to OpenGL. The mesh makers fill an
 * FMeshData on the CPU with six floats per vertex, position then normal, and three indices per
 * triangle; FGlMesh uploads it and records the layout for Draw. FGlProgram binds the attribute
 * names to the same two slots, 0 for position and 1 for normal, so any program built here fits any
 * mesh. A change to the vertex layout has to be made in AddVertex, Build and the FGlMesh
 * constructor together.
 */
#include "Render/GlResources.h"

namespace
{
// Returns 0 on failure, which OpenGL never uses as the name of a shader, and leaves nothing for
// the caller to free.
GLuint CompileStage(GLenum Stage, const char* Source, const char* Name, FString& OutError)
{
    const GLuint Shader = glCreateShader(Stage);
    glShaderSource(Shader, 1, &Source, nullptr);
    glCompileShader(Shader);
    GLint Compiled = GL_FALSE;
    glGetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
    if (Compiled == GL_TRUE) return Shader;
    char Log[2048] = {};
    glGetShaderInfoLog(Shader, sizeof(Log) - 1, nullptr, Log);
    OutError = FString(Name) + (Stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader does not compile: " + Log;
    glDeleteShader(Shader);
    return 0;
}
} // namespace

bool FGlProgram::Build(const char* Name, const char* VertexSource, const char* FragmentSource, FString& OutError)
{
    const GLuint Vertex = CompileStage(GL_VERTEX_SHADER, VertexSource, Name, OutError);
    if (!Vertex) return false;
    const GLuint Fragment = CompileStage(GL_FRAGMENT_SHADER, FragmentSource, Name, OutError);
    if (!Fragment)
    {
        // No program owns the vertex stage yet, so it has to be freed here.
        glDeleteShader(Vertex);
        return false;
    }
    Program = glCreateProgram();
    glAttachShader(Program, Vertex);
    glAttachShader(Program, Fragment);
    // Attribute slots take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(Program, 0, "aPosition");
    glBindAttribLocation(Program, 1, "aNormal");
    glLinkProgram(Program);
    // An attached shader is only marked for deletion and goes away with the program, so this is
    // right whether or not the link worked.
    glDeleteShader(Vertex);
    glDeleteShader(Fragment);
    GLint Linked = GL_FALSE;
    glGetProgramiv(Program, GL_LINK_STATUS, &Linked);
    if (Linked == GL_TRUE) return true;
    char Log[2048] = {};
    glGetProgramInfoLog(Program, sizeof(Log) - 1, nullptr, Log);
    // The failed program stays in Program, and the destructor deletes it.
    OutError = FString(Name) + " shader does not link: " + Log;
    return false;
}

FGlProgram::~FGlProgram()
{
    if (Program) glDeleteProgram(Program);
}

void FMeshData::AddVertex(const FVector& Position, const FVector& Normal)
{
    Vertices.insert(Vertices.end(), {Position.X, Position.Y, Position.Z, Normal.X, Normal.Y, Normal.Z});
}

FMeshData MakeCubeMesh()
{
    FMeshData Mesh;
    // Each face: its normal and two axes spanning it, four corners, two triangles.
    const FVector Normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const FVector& Normal : Normals)
    {
        // U must not be parallel to the normal: the Z faces take the X axis and the other faces
        // the Z axis. V is then perpendicular to both.
        const FVector U = FMath::Abs(Normal.Z) > 0.5f ? FVector(1, 0, 0) : FVector(0, 0, 1);
        const FVector V = Normal ^ U;
        // Vertices counts floats, so 24 floats after the first face make 4 the first index of the
        // second. Faces do not share corners, because each corner carries the flat normal of its
        // face.
        const uint32 First = static_cast<uint32>(Mesh.Vertices.size() / 6);
        for (const auto& [A, B] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
            Mesh.AddVertex(Normal + U * A + V * B, Normal);
        Mesh.Indices.insert(Mesh.Indices.end(), {First, First + 1, First + 2, First, First + 2, First + 3});
    }
    return Mesh;
}

namespace
{
/// A surface of revolution around Z, rows of points from the top to the bottom, each row at
/// an angle from the top. With a HalfLength the upper half is raised and the lower half
/// lowered by it, and the equator is doubled so that the rows between form a cylinder.
FMeshData MakeRoundMesh(float Radius, float HalfLength, int32 Rings, int32 Segments)
{
    TArray<std::pair<float, float>> Rows; // angle from the top, vertical shift
    for (int32 Ring = 0; Ring <= Rings; ++Ring)
    {
        const float Theta = FMath::Pi * static_cast<float>(Ring) / static_cast<float>(Rings);
        // With 4 rings and a HalfLength, ring 2 is added twice, giving 6 rows. The two equator
        // rows share a normal and differ only in height, which makes the wall between them
        // straight.
        if (HalfLength > 0.f && Ring * 2 == Rings)
        {
            Rows.Add({Theta, HalfLength});
            Rows.Add({Theta, -HalfLength});
        }
        else Rows.Add({Theta, Ring * 2 < Rings ? HalfLength : -HalfLength});
    }
    FMeshData Mesh;
    for (const auto& [Theta, Shift] : Rows)
    {
        const float Z = FMath::Cos(Theta);
        const float R = FMath::Sin(Theta);
        // The last point repeats the first, so the final quad closes the circle without wrapping
        // its indices. That is why a row holds Segments + 1 vertices.
        for (int32 Segment = 0; Segment <= Segments; ++Segment)
        {
            const float Phi = 2.f * FMath::Pi * static_cast<float>(Segment) / static_cast<float>(Segments);
            const FVector Normal(R * FMath::Cos(Phi), R * FMath::Sin(Phi), Z);
            Mesh.AddVertex(Normal * Radius + FVector(0, 0, Shift), Normal);
        }
    }
    const uint32 Row = static_cast<uint32>(Segments + 1);
    for (uint32 Ring = 0; Ring + 1 < static_cast<uint32>(Rows.Num()); ++Ring)
        for (uint32 Segment = 0; Segment < static_cast<uint32>(Segments); ++Segment)
        {
            // B lies directly below A in the next row. With 8 segments a row has 9 vertices, so
            // ring 1, segment 2 gives A = 11 and B = 20. At the poles one triangle of each quad
            // has practically no area.
            const uint32 A = Ring * Row + Segment, B = A + Row;
            Mesh.Indices.insert(Mesh.Indices.end(), {A, B, A + 1, A + 1, B, B + 1});
        }
    return Mesh;
}
} // namespace

FMeshData MakeSphereMesh(int32 Rings, int32 Segments) { return MakeRoundMesh(1.f, 0.f, Rings, Segments); }

// HalfHeight includes the round end: 90 with a radius of 30 leaves 60 for the half cylinder. A
// HalfHeight below Radius gives a plain sphere.
FMeshData MakeCapsuleMesh(float Radius, float HalfHeight, int32 Rings, int32 Segments)
{
    // An even number of rings puts a row on the equator, where the cylinder joins the ends.
    return MakeRoundMesh(Radius, FMath::Max(0.f, HalfHeight - Radius), Rings + (Rings % 2), Segments);
}

FGlMesh::FGlMesh(const FMeshData& Data) : IndexCount(static_cast<GLsizei>(Data.Indices.size()))
{
    glGenVertexArrays(1, &VertexArray);
    // The vertex array must be bound first, because it records the index buffer and attribute
    // settings that follow; Draw then needs to bind nothing else.
    glBindVertexArray(VertexArray);
    glGenBuffers(1, &VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Data.Vertices.size() * sizeof(float)), Data.Vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &IndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Data.Indices.size() * sizeof(uint32)), Data.Indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei Stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, nullptr);
    glEnableVertexAttribArray(1);
    // Normals start 12 bytes into each 24-byte vertex. Both attribute calls read from the buffer
    // bound to GL_ARRAY_BUFFER at that moment.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    // Unbinding keeps later index buffer bindings from changing this mesh.
    glBindVertexArray(0);
}

FGlMesh::~FGlMesh()
{
    glDeleteBuffers(1, &IndexBuffer);
    glDeleteBuffers(1, &VertexBuffer);
    glDeleteVertexArrays(1, &VertexArray);
}

void FGlMesh::Draw() const
{
    // The caller must already have a program in use with its uniforms set. The vertex array stays
    // bound afterwards.
    glBindVertexArray(VertexArray);
    glDrawElements(GL_TRIANGLES, IndexCount, GL_UNSIGNED_INT, nullptr);
}
