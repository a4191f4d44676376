#pragma once
// The grey (desaturated) look for a whole subtree of UI, such as a locked
// panel or a button that cannot be bought. Every Graphic has a material
// (Default or Grey, see graphic.h); these set it for a subtree at once.
//
// The Grey material draws vertex colours as their luminance; with the grey
// texture cache installed (the functions below install it on first use) it
// also draws a grey copy of each texture, made on first use, refreshed when
// the original's pixels change (its version moves) and dropped when it has
// not been drawn for a couple of seconds.
#include <cstddef>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/graphic.h"

namespace kiln {

// Sets the material of every Graphic on the object and below it, active or
// not.
void SetUiMaterialInChildren(GameObject& root, UiMaterial material);

// Keeps every graphic below its object grey while `grey` is on (graphics
// added below later included) and sets them back to Default when it goes off
// or the component is disabled.
class UiGreyGroup : public Component {
    KILN_COMPONENT(UiGreyGroup);

public:
    bool grey = false;
    void SetGrey(bool value);

    void OnActivated() override;
    void OnDeactivated() override;
    void LateTick() override;

private:
    bool applied_ = false;
};

// Installs the grey texture cache as the grey texture source, unless a
// source is installed already.
void InstallUiGreyTextures();
// The grey copy of a texture; valid at least until the end of the frame.
const Texture* UiGreyTexture(const Texture* original);
// Copies held (for tests and statistics).
std::size_t UiGreyTextureCount();

}  // namespace kiln
