/*
 * Builds and copies materials and maps the single texture slot name onto the mainTexture field.
 */
#include "kiln/render/material.h"

namespace kiln {

std::shared_ptr<Material> Material::Create(std::shared_ptr<Texture> mainTexture, Color color,
                                           std::string name) {
    auto m = std::make_shared<Material>();
    m->mainTexture = std::move(mainTexture);
    m->color = color;
    m->SetName(std::move(name));
    return m;
}

// The copy has its own colour and texture pointer but shares the texture itself, so painting that
// texture shows in both. An unnamed material's copy stays unnamed.
std::shared_ptr<Material> Material::Clone() const {
    auto m = Create(mainTexture, color, name().empty() ? std::string() : name() + " (instance)");
    return m;
}

bool Material::SetTexture(std::string_view slot, std::shared_ptr<Texture> texture) {
    if (slot != kMainTex) return false;
    mainTexture = std::move(texture);
    return true;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view slot) const {
    return slot == kMainTex ? mainTexture : nullptr;
}

}  // namespace kiln
