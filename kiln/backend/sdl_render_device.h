#pragma once
// The window's drawing device: SDL2's renderer with SDL_RenderGeometry.
// Internal to the backend (its callers already include SDL). Textures are
// uploaded when their version changes; masks are cut as geometry
// (kiln/render/mask_geometry.h) since the renderer has no per-pixel test; a
// render scale below or above 1 draws into a target texture that is then
// stretched over the window.
#include <memory>

#include "kiln/render/render_device.h"

struct SDL_Renderer;

namespace kiln::backend {

std::unique_ptr<RenderDevice> CreateSdlRenderDevice(SDL_Renderer* renderer);
// For a device made by CreateSdlRenderDevice only. Whether a frame was drawn
// since the last call; the platform clears the window itself when none was.
bool TakeFrameDrawn(RenderDevice& device);
// Reads every finished frame back, so that ReadPixels can give the last one.
void KeepLastFrame(RenderDevice& device, bool keep);

}  // namespace kiln::backend
