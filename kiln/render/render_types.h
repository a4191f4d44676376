#pragma once
// Registers the rendering components with the type registry, so scenes and
// templates can name them. RegisterEngineTypes() calls it.
namespace kiln {

void RegisterRenderTypes();

}  // namespace kiln
