/*
 * Connects the themed characters to the rest of the game in one call: it installs the hooks the
 * round calls into, registers the component types, and sets pellet hooks for the kinds that react
 * to an eaten pellet. A pellet event arrives through ThemedHooks::OnPelletEaten, goes on to
 * themed::OnPelletEaten, and the hooks set here pass it to the character's own OnPelletEaten.
 */
#include "game/themed/themed_types.h"

#include "game/themed/berrit.h"
#include "game/themed/bruto.h"
#include "game/themed/dorar.h"
#include "game/themed/fanya.h"
#include "game/themed/glimra.h"
#include "game/themed/gorvik.h"
#include "game/themed/hubbo.h"
#include "game/themed/ivora.h"
#include "game/themed/jomo.h"
#include "game/themed/krag.h"
#include "game/themed/krillo.h"
#include "game/themed/lirel.h"
#include "game/themed/lunetta.h"
#include "game/themed/lunetta_clock.h"
#include "game/themed/mirror_nomzo.h"
#include "game/themed/mirru.h"
#include "game/themed/morlo.h"
#include "game/themed/nivra.h"
#include "game/themed/orlena.h"
#include "game/themed/quizzet.h"
#include "game/themed/renzi.h"
#include "game/themed/selka.h"
#include "game/themed/selka_shot.h"
#include "game/themed/skarn.h"
#include "game/themed/sucra.h"
#include "game/themed/talu.h"
#include "game/themed/themed_family.h"
#include "game/themed/themed_hooks_impl.h"
#include "game/themed/tressa.h"
#include "game/themed/wall.h"
#include "game/themed/wiyana.h"
#include "game/themed/yelvi.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

void RegisterThemedTypes() {
    // The installed object is a function-local static, so it outlives every round and a repeated
    // call installs the same one.
    InstallThemedHooks();
    kiln::RegisterComponents<TaluTrigger, Talu, TaluWave, Lirel, LirelFrog, Yelvi, YelviCharm>();
    kiln::RegisterComponents<Lunetta, LunettaShoe, LunettaClock, LunettaCharm>();
    // The hook receives the base type, hence the cast; an object of another class is passed over.
    // The lambda captures nothing, so it holds no pointer to a character of a finished round.
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_LUNETTA, [](InteractiveObject& o) {
        if (auto* lunetta = dynamic_cast<Lunetta*>(&o)) lunetta->OnPelletEaten();
    });
    kiln::RegisterComponents<Wall, Bruto, Jomo>();
    // OnGhostPetrified adds its stone by kind number and casts the result to SelkaPetrifiedGhost;
    // if that kind made another type, the stone would get neither colour nor ghost id.
    kiln::RegisterComponents<Renzi, RenziFirework, Selka, SelkaFairy, SelkaFairyProjectile,
                             SelkaPetrifiedGhost>();
    kiln::RegisterComponents<Dorar, BunnyPancake, MirrorNomzo>();
    kiln::RegisterComponents<Berrit, themed::BerritBook, Wiyana, WiyanaLeaf>();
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
    kiln::RegisterComponents<Quizzet>();
    kiln::RegisterComponents<Mirru, themed::MirruBubble, Orlena, OrlenaLamp,
                             themed::OrlenaGhostEffect>();
    kiln::RegisterComponents<KrilloSpawner, Krillo>();
    // Set under the trigger's kind and cast to KrilloSpawner: the spawner hears of the pellet
    // here, not the Krillo bugs.
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_KRILLO_TRIGGER, [](InteractiveObject& o) {
        if (auto* spawner = dynamic_cast<KrilloSpawner*>(&o)) spawner->OnPelletEaten();
    });
    kiln::RegisterComponents<Gorvik, GorvikTarget>();
    themed::SetPelletHook(EInteractiveObjectType::QUILLO_GORVIK, [](InteractiveObject& o) {
        if (auto* gorvik = dynamic_cast<Gorvik*>(&o)) gorvik->OnPelletEaten();
    });
    kiln::RegisterComponents<Fanya, FanyaTarget, themed::FanyaCrosshair, FanyaArrow>();
    // The qualifier matters: plain TressaStun would name nomzo::TressaStun, which holds the
    // ghosts' state enumeration, not the sparkle component.
    kiln::RegisterComponents<Tressa, themed::TressaStun>();
    kiln::RegisterComponents<Krag, KragManhole, Morlo, MorloGlitch, themed::MorloGlitchEffect>();
}

}  // namespace nomzo
