/*
 * Stores a mesh's arrays and judges them lazily. Each setter and Clear raise the version, and
 * valid(), problem() and bounds() go through Check, which recomputes all three answers once per
 * version.
 */
#include "kiln/render/mesh.h"

#include <algorithm>

namespace kiln {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(std::move(name));
    return m;
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    Changed();
}

void Mesh::Changed() {
    ++version_;
}

// Const because it only refills the mutable cache. The checked version starts at ~0u and the
// version at 0, so the first query does run the tests. Only the first problem found is reported.
void Mesh::Check() const {
    if (checkedVersion_ == version_) return;
    checkedVersion_ = version_;
    valid_ = false;
    const std::size_t n = vertices_.size();
    if (triangles_.size() % 3 != 0) {
        problem_ = "the triangle list holds " + std::to_string(triangles_.size()) +
                   " indices, not a multiple of three";
    } else if (!uv_.empty() && uv_.size() != n) {
        problem_ = "uv holds " + std::to_string(uv_.size()) + " entries for " + std::to_string(n) +
                   " vertices";
    } else if (!colors_.empty() && colors_.size() != n) {
        problem_ = "colors holds " + std::to_string(colors_.size()) + " entries for " +
                   std::to_string(n) + " vertices";
    } else {
        // With 4 vertices the indices 0 to 3 pass, and -1 or 4 fail.
        auto bad = std::find_if(triangles_.begin(), triangles_.end(),
                                [n](int i) { return i < 0 || static_cast<std::size_t>(i) >= n; });
        if (bad != triangles_.end()) {
            problem_ = "triangle index " + std::to_string(*bad) + " names no vertex (there are " +
                       std::to_string(n) + ")";
        } else {
            problem_.clear();
            valid_ = true;
        }
    }
    // Bounds are computed for an invalid mesh too, from x and y alone. A mesh without vertices or
    // triangles is valid and has zero bounds.
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        float x0 = vertices_[0].x, x1 = x0, y0 = vertices_[0].y, y1 = y0;
        for (const Vec3& v : vertices_) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        bounds_ = {x0, y0, x1 - x0, y1 - y0};
    }
}

bool Mesh::valid() const {
    Check();
    return valid_;
}

const std::string& Mesh::problem() const {
    Check();
    return problem_;
}

Rect Mesh::bounds() const {
    Check();
    return bounds_;
}

}  // namespace kiln
