#pragma once
// The registration of kiln's own component types. It sits above every module
// of kiln, since it names the types of all of them; the data layer below only
// offers the registry they go into.

namespace kiln {

// Registers the component types of kiln itself; call it before the game's.
void RegisterEngineTypes();

}  // namespace kiln
