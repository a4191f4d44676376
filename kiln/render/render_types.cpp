/*
 * Hands the camera, sprite, mask, mesh and text components to the registry through one template
 * argument list.
 */
#include "kiln/render/render_types.h"

#include "kiln/render/camera.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/text_mesh.h"

namespace kiln {

void RegisterRenderTypes() {
    RegisterComponents<Camera, SpriteRenderer, SpriteMask, MeshRenderer, TextMesh>();
}

}  // namespace kiln
