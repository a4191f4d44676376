#include "game/themed/themed_types.h"

#include "game/themed/bruto.h"
#include "game/themed/glimra.h"
#include "game/themed/gorvik.h"
#include "game/themed/hubbo.h"
#include "game/themed/ivora.h"
#include "game/themed/jomo.h"
#include "game/themed/krillo.h"
#include "game/themed/nivra.h"
#include "game/themed/skarn.h"
#include "game/themed/sucra.h"
#include "game/themed/themed_family.h"
#include "game/themed/wall.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

void RegisterThemedTypes() {
    kiln::RegisterComponents<Wall, Bruto, Jomo>();
    kiln::RegisterComponents<Glimra, GlimraVortex, SucraTrigger, Sucra, HubboTrigger, Hubbo>();
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_HUBBO, [](InteractiveObject& o) {
        if (auto* hubbo = dynamic_cast<Hubbo*>(&o)) hubbo->OnPelletEaten();
    });
    kiln::RegisterComponents<Skarn, SkarnGem, Nivra, themed::NivraFreeze>();
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_SKARN, [](InteractiveObject& o) {
        if (auto* skarn = dynamic_cast<Skarn*>(&o)) skarn->OnPelletEaten();
    });
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_NIVRA, [](InteractiveObject& o) {
        if (auto* nivra = dynamic_cast<Nivra*>(&o)) nivra->OnPelletEaten();
    });
    kiln::RegisterComponents<Ivora, themed::IvoraCharm>();
    kiln::RegisterComponents<KrilloSpawner, Krillo>();
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_KRILLO_TRIGGER, [](InteractiveObject& o) {
        if (auto* spawner = dynamic_cast<KrilloSpawner*>(&o)) spawner->OnPelletEaten();
    });
    kiln::RegisterComponents<Gorvik, GorvikTarget>();
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_GORVIK, [](InteractiveObject& o) {
        if (auto* gorvik = dynamic_cast<Gorvik*>(&o)) gorvik->OnPelletEaten();
    });
}

}  // namespace nomzo
