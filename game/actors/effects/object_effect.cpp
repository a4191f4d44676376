/*
 * Builds the effect objects and passes an actor's drawing calls on to them. ObjectEffect::Init
 * stores the parent, calls the virtual CreateEffectObj and then switches the result off, so
 * whatever a subclass reads while creating (type, hat, effect id, ghost) has to be set before Init
 * runs. Objects and renderers are held through handles that are tested at each use, which turns
 * calls on an effect that was not created or is gone into no-ops. Enable acts on the effect as a
 * whole, while Show and Color touch only its renderers.
 */
#include "game/actors/effects/object_effect.h"

#include <string>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/progression/game_type.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "kiln/anim/animator.h"
#include "kiln/core/transform.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"

namespace nomzo {

namespace {

using Z = EGamplayZOrderType;

// Shifts a layer so that 32767 becomes sorting order 0: layer 32770 gives 3 and layer 0 gives
// -32767.
int Order(int layer) {
    return layer - 32767;
}

}  // namespace

// --- ObjectEffect ----------------------------------------------------------------------

int ObjectEffect::GetZOrder(int /*type*/) {
    // The type is ignored here, so effects that override neither form of GetZOrder draw over the
    // units.
    return static_cast<int>(Z::ZORDER_OVER_UNITS);
}

void ObjectEffect::Init(kiln::GameObject* parent) {
    // CreateEffectObj reads m_pParent, so the parent is stored first. Enable comes last because it
    // needs the object, and both calls are virtual: an InteractiveEffect is switched off through
    // its own Enable.
    m_pParent = parent;
    CreateEffectObj();
    Enable(false);
}

void ObjectEffect::Enable(bool enable) {
    if (kiln::GameObject* object = m_pEffectObj.Get()) object->SetActive(enable);
}

// --- SpriteEffect ------------------------------------------------------------------------

void SpriteEffect::CreateEffectObj() {
    kiln::GameObject* parent = m_pParent.Get();
    // An existing object is kept on a repeated call, and without a parent nothing is created. The
    // name n is provisional for the actor variants, which rename the object afterwards.
    if (parent && !m_pEffectObj) {
        kiln::GameObject* object = kiln::GameObject::Create(n, &parent->transform());
        object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        m_pEffectObj = object;
    }
    if (!m_pSpriteRenderer && m_pEffectObj) {
        m_pSpriteRenderer = m_pEffectObj->AddComponent<kiln::SpriteRenderer>();
    }
}

void SpriteEffect::Init(kiln::GameObject* parent) {
    ObjectEffect::Init(parent);
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        // CreateEffectObj normally leaves a renderer behind; this search covers an object that is
        // there without one on record.
        if (!m_pSpriteRenderer) {
            m_pSpriteRenderer = object->GetComponentInChildren<kiln::SpriteRenderer>(true);
        }
        // GetZOrder is virtual and may depend on m_eType, so the type must be final by now;
        // changing it later does not move the sprite to another layer.
        if (m_pSpriteRenderer) m_pSpriteRenderer->sortingOrder = Order(GetZOrder());
    }
}

void SpriteEffect::Show(bool show) {
    // The object itself stays active, so Show and Enable are independent: the sprite needs both to
    // be seen.
    if (m_pSpriteRenderer) m_pSpriteRenderer->SetEnabled(show);
}

void SpriteEffect::Color(kiln::Color c) {
    if (m_pSpriteRenderer) m_pSpriteRenderer->color = c;
}

// --- AnimatorEffect ----------------------------------------------------------------------

void AnimatorEffect::CreateEffectObj() {
    kiln::GameObject* parent = m_pParent.Get();
    // An unnamed or unknown template leaves m_pEffectObj empty, and the effect then ignores later
    // calls.
    if (!parent || m_pEffectObj || m_pEffectPref.empty()) return;
    auto prefab = kiln::AssetDatabase::Main().Find<kiln::Template>(m_pEffectPref);
    if (!prefab) return;
    kiln::GameObject* object = kiln::Instantiate(*prefab, &parent->transform());
    if (!object) return;
    object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    m_pEffectObj = object;
    // The list must name only the renderers of the object just made, because Show and Color walk
    // it blindly.
    m_arrSpriteRenderers.clear();
    for (kiln::SpriteRenderer* renderer :
         object->GetComponentsInChildren<kiln::SpriteRenderer>(true)) {
        // All pieces of the template get the same order, which replaces whatever orders the
        // template gave them.
        renderer->sortingOrder = Order(GetZOrder());
        m_arrSpriteRenderers.emplace_back(renderer);
    }
}

void AnimatorEffect::Init(kiln::GameObject* parent) {
    ObjectEffect::Init(parent);
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        // The animator can only be looked for after ObjectEffect::Init has instantiated the
        // template.
        m_pAnimator = object->GetComponentInChildren<kiln::Animator>(true);
    }
}

void AnimatorEffect::Show(bool show) {
    for (auto& renderer : m_arrSpriteRenderers) {
        if (renderer) renderer->SetEnabled(show);
    }
}

void AnimatorEffect::Color(kiln::Color c) {
    for (auto& renderer : m_arrSpriteRenderers) {
        if (renderer) renderer->color = c;
    }
}

// --- InteractiveEffect -------------------------------------------------------------------

InteractiveObject* InteractiveEffect::GetInteractiveObject() const {
    kiln::GameObject* object = m_pInteractiveObjectObj.Get();
    if (!object) return nullptr;
    InteractiveObject* found = m_pFoundObject.Get();
    // The remembered component counts only while it is alive and still sits on the current object.
    // Otherwise it is looked up again and stored, so replacing the object needs no separate reset.
    if (found && !found->destroyed() && &found->gameObject() == object) return found;
    found = object->GetComponent<InteractiveObject>();
    m_pFoundObject = found;
    return found;
}

void InteractiveEffect::CreateEffectObj() {
    InteractiveManager* manager = InteractiveManager::Instance();
    if (!manager) return;
    // A positive id means that the maze object already exists, as in a resumed round, so it is
    // searched for by id instead of being made.
    if (m_pEffectID.m_nID > 0) {
        for (InteractiveObject* object : manager->m_interactiveObjectsList) {
            if (object && object->uniqueID() == m_pEffectID.m_nID) {
                m_pInteractiveObjectObj = &object->gameObject();
                m_pEffectObj = &object->gameObject();
                break;
            }
        }
        // Returns even when no object carries the id, so that a second object is never made for
        // it.
        return;
    }
    if (!m_pParent || m_pEffectObj) return;
    // The object belongs to the manager; this effect keeps only handles to it. Both handles name
    // the same object.
    InteractiveObject* object = manager->AddInteractiveObject(m_pEffectID.m_eType, -1);
    if (!object) return;
    m_pInteractiveObjectObj = &object->gameObject();
    m_pEffectObj = &object->gameObject();
    m_arrSpriteRenderers.clear();
    for (kiln::SpriteRenderer* renderer :
         object->gameObject().GetComponentsInChildren<kiln::SpriteRenderer>(true)) {
        renderer->sortingOrder = Order(GetZOrder());
        m_arrSpriteRenderers.emplace_back(renderer);
    }
    // With the id recorded, a later CreateEffectObj finds this same object through the search
    // above.
    m_pEffectID.m_nID = object->uniqueID();
}

void InteractiveEffect::Enable(bool enable) {
    // A maze object is switched through ShowMe instead of the SetActive that the base class uses.
    if (InteractiveObject* object = GetInteractiveObject()) object->ShowMe(enable);
}

void InteractiveEffect::Show(bool show) {
    for (auto& renderer : m_arrSpriteRenderers) {
        if (renderer) renderer->SetEnabled(show);
    }
}

void InteractiveEffect::Color(kiln::Color c) {
    for (auto& renderer : m_arrSpriteRenderers) {
        if (renderer) renderer->color = c;
    }
}

void InteractiveEffect::MoveObjectTo(kiln::Vec2 position) {
    if (InteractiveObject* object = GetInteractiveObject()) object->SetPosition(position);
}

void InteractiveEffect::Update() {
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        // Uses the object's own world position; the ghost and Nomzo variants override Update to
        // take the actor's position instead.
        const kiln::Vec3 p = object->transform().position();
        MoveObjectTo({p.x, p.y});
    }
}

void InteractiveEffect::SetState(int newState) {
    if (InteractiveObject* object = GetInteractiveObject()) object->SetNextAnimState(newState);
}

// --- Actor variants ------------------------------------------------------------------------

void GhostSpriteEffect::CreateEffectObj() {
    SpriteEffect::CreateEffectObj();
    // Renaming waits until the base has created the object, and is skipped when it created none.
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        object->SetName(std::string(kiln::EnumName(m_eType)));
    }
}

void GhostAnimatorEffect::CreateEffectObj() {
    AnimatorEffect::CreateEffectObj();
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        object->SetName(std::string(kiln::EnumName(m_eType)));
    }
}

int GhostAnimatorEffect::GetZOrder(int type) {
    // Only the highlight lies above the units; the other ghost effects share the ghosts' own
    // layer.
    return type == static_cast<int>(EGhostEffectType::HIGHLIGHT)
               ? static_cast<int>(Z::ZORDER_OVER_UNITS)
               : static_cast<int>(Z::ZORDER_GHOSTS);
}

void GhostInteractiveEffect::Init(kiln::GameObject* parent) {
    // The ghost and its id must be known before InteractiveEffect::Init, which ends up in
    // CreateEffectObj below, where the id becomes part of the object's name.
    if (parent) {
        m_pGhost = parent->GetComponent<Ghost>();
        if (m_pGhost) m_eGhostID = m_pGhost->ghostId();
    }
    InteractiveEffect::Init(parent);
}

void GhostInteractiveEffect::CreateEffectObj() {
    InteractiveEffect::CreateEffectObj();
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        object->SetName(object->name() + "_" + std::string(kiln::EnumName(m_eGhostID)));
    }
}

void GhostInteractiveEffect::Update() {
    // The position is copied from the ghost at each call. Without a ghost the object stays where
    // it is.
    Ghost* ghost = m_pGhost.Get();
    if (InteractiveObject* object = ghost ? GetInteractiveObject() : nullptr) {
        object->SetPosition(ghost->GetPosition());
    }
}

namespace {

// Types without a case of their own take Nomzo's layer: 1 (HIGHLIGHT) gives ZORDER_NOMZO, while 0
// (HAT) gives the hat layer.
int NomzoLayer(int type) {
    switch (static_cast<NomzoEffectType>(type)) {
        case NomzoEffectType::HAT:
            return static_cast<int>(Z::ZORDER_NOMZO_HAT);
        case NomzoEffectType::SICK:
            return static_cast<int>(Z::ZORDER_NOMZO_SICK_EFFECT);
        case NomzoEffectType::SICK__ANIM:
            return static_cast<int>(Z::ZORDER_NOMZO_SICK_ANIM_EFFECT);
        case NomzoEffectType::MAGICIAN_CHARGE:
            return static_cast<int>(Z::ZORDER_NOMZO_HAT_MAGICIAN_CHARGE);
        case NomzoEffectType::VOLTRIK__ANIM:
            return static_cast<int>(Z::ZORDER_NOMZO_VOLTRIK_FIELD);
        default:
            return static_cast<int>(Z::ZORDER_NOMZO);
    }
}

// A hat is named after the hat worn, since the type alone would give all hats the same name.
// hatType matters for HAT only.
std::string NomzoEffectName(NomzoEffectType type, int hatType) {
    if (type == NomzoEffectType::HAT)
        return std::string(kiln::EnumName(static_cast<EHatType>(hatType)));
    return std::string(kiln::EnumName(type));
}

}  // namespace

void NomzoSpriteEffect::CreateEffectObj() {
    SpriteEffect::CreateEffectObj();
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        object->SetName(NomzoEffectName(m_eType, m_eHatType));
    }
}

int NomzoSpriteEffect::GetZOrder(int type) {
    return NomzoLayer(type);
}

void NomzoAnimatorEffect::CreateEffectObj() {
    AnimatorEffect::CreateEffectObj();
    if (kiln::GameObject* object = m_pEffectObj.Get()) {
        object->SetName(NomzoEffectName(m_eType, m_eHatType));
    }
}

int NomzoAnimatorEffect::GetZOrder(int type) {
    return NomzoLayer(type);
}

void NomzoInteractiveEffect::Init(kiln::GameObject* parent) {
    // Update follows this handle; it is stored before the base creates the object.
    if (parent) m_pNomzo = parent->GetComponent<Nomzo>();
    InteractiveEffect::Init(parent);
}

void NomzoInteractiveEffect::CreateEffectObj() {
    InteractiveEffect::CreateEffectObj();
    if (kiln::GameObject* object = m_pEffectObj.Get()) object->SetName(object->name() + "_Nomzo");
}

void NomzoInteractiveEffect::Update() {
    Nomzo* nomzo = m_pNomzo.Get();
    if (InteractiveObject* object = nomzo ? GetInteractiveObject() : nullptr) {
        object->SetPosition(nomzo->GetPosition());
    }
}

}  // namespace nomzo
