#pragma once
// Registers the component types of the round (launcher, round object, level
// rules, stage maze) and of everything the round object is made of, so that
// the round template and the main scene can name them.
namespace nomzo {

void RegisterRoundTypes();

}  // namespace nomzo
