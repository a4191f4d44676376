#pragma once
// The one kind of material: unlit, alpha blended, a main texture ("_MainTex")
// tinted by a colour. A material may be shared by many renderers; a renderer
// that asks for its own copy gets one made on first use (MeshRenderer::material()).
#include <memory>
#include <string>
#include <string_view>

#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/render/texture.h"

namespace kiln {

class Material final : public Asset {
public:
    static constexpr std::string_view kMainTex = "_MainTex";

    static std::shared_ptr<Material> Create(std::shared_ptr<Texture> mainTexture = nullptr,
                                            Color color = Color::White(), std::string name = {});
    std::shared_ptr<Material> Clone() const;

    Color color = Color::White();
    // Null draws the colour alone.
    std::shared_ptr<Texture> mainTexture;

    // Texture slots by name; only "_MainTex" exists. False for another name.
    bool SetTexture(std::string_view slot, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view slot) const;
    bool HasTexture(std::string_view slot) const { return slot == kMainTex; }
};

}  // namespace kiln
