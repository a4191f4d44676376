#pragma once
// Meshes: triangles over vertices with texture coordinates and optional
// colours, in the owning object's local units. Drawn by MeshRenderer with a
// Material.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/data/asset.h"

namespace kiln {

class Mesh final : public Asset {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    // Empty, or one per vertex; multiplied with the material's colour.
    const std::vector<Color>& colors() const { return colors_; }
    // Three vertex indices per triangle; either winding is drawn.
    const std::vector<int>& triangles() const { return triangles_; }

    void SetVertices(std::vector<Vec3> v) {
        vertices_ = std::move(v);
        Changed();
    }
    void SetUV(std::vector<Vec2> uv) {
        uv_ = std::move(uv);
        Changed();
    }
    void SetColors(std::vector<Color> c) {
        colors_ = std::move(c);
        Changed();
    }
    void SetTriangles(std::vector<int> t) {
        triangles_ = std::move(t);
        Changed();
    }
    void Clear();

    // Whether the mesh can be drawn: whole triangles whose indices name
    // vertices, and uv and colours either empty or one per vertex. A mesh
    // that is not valid draws nothing (with one warning per change).
    bool valid() const;
    const std::string& problem() const;
    // Local bounds of the vertices.
    Rect bounds() const;
    std::uint32_t version() const { return version_; }

private:
    void Changed();
    void Check() const;

    std::vector<Vec3> vertices_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::uint32_t version_ = 0;
    mutable std::uint32_t checkedVersion_ = ~0u;
    mutable bool valid_ = true;
    mutable std::string problem_;
    mutable Rect bounds_;
};

}  // namespace kiln
