#include "kiln/kiln_types.h"

#include "kiln/data/type_registry.h"

#include "kiln/anim/animator.h"
#include "kiln/audio/audio_source.h"
#include "kiln/render/render_types.h"
#include "kiln/ui/canvas.h"

namespace kiln {

// The one list of kiln's own component types; each module of kiln adds its
// types here. Transform needs no line: the registry always knows it, since
// every object document has one.
void RegisterEngineTypes() {
    (void)TypeRegistry::Get();
    RegisterComponents<AudioSource>();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
}

}  // namespace kiln
