/*
 * Gives the rest of the game one access point to its data assets. The manager's fields are filled
 * by name from data, and the static getters go through Instance() and FieldOf() to the current
 * manager, so they return null while there is none or a reference is empty. Creation claims the
 * shared s_instance and destruction releases it. Legal data takes one more step, through a
 * resolver that has to be set first.
 */
#include "game/core/data/global_data_manager.h"

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/data/editor_data.h"
#include "kiln/core/service_slot.h"

namespace nomzo {

// Object data refers to these fields by their names, and reading is strict, so renaming one means
// changing the data with it.
KILN_REGISTER_COMPONENT(GlobalDataManager, kiln::Component) {
    KILN_FIELD(pEconomySettingsData);
    KILN_FIELD(pPlayerSettingsData);
    KILN_FIELD(pPlayerInitialWalletData);
    KILN_FIELD(WorldListDataList);
    KILN_FIELD(m_pGameplayGlobalsData);
    KILN_FIELD(m_pHatsGlobalsData);
    KILN_FIELD(m_pClassicMazeData);
    KILN_FIELD(ghostsAssocList);
    KILN_FIELD(interactiveObjectsAssocList);
    KILN_FIELD(debugEntitiesAssocList);
    KILN_FIELD(goalSpriteMenuAssocList);
    KILN_FIELD(hatSpriteMenuAssocList);
    KILN_FIELD(hatSpriteIngameAssocList);
    KILN_FIELD(hatInfoAssocList);
    KILN_FIELD(chestsSpriteMenuAssocList);
    KILN_FIELD(safesSpriteMenuAssocList);
    KILN_FIELD(tutorialSettingsDataList);
    KILN_FIELD(GameplayVariationIconsFromSagaMapAssocList);
    KILN_FIELD(tournamentMedalsSpriteMenuAssocList);
    KILN_FIELD(tournamentTypesSpriteMenuAssocList);
    KILN_FIELD(tournamentDefaultPreviewsSpriteMenuAssocList);
    KILN_FIELD(mazeDefaultPreviewsSprite);
    KILN_FIELD(difficultyColorAssocList);
    KILN_FIELD(m_pMaterialUIDefault);
    KILN_FIELD(m_pMaterialUIGray);
    KILN_FIELD(m_pAchievementsData);
    KILN_FIELD(pMazesData);
    KILN_FIELD(pLegalData_Android);
    KILN_FIELD(pLegalData_iOS);
    KILN_FIELD(pPromotionCampaignsData);
    KILN_FIELD(allowedTutorialTypes);
}

GlobalDataManager* GlobalDataManager::Instance() {
    // Logs but still returns null, so callers have to check the result.
    if (!s_instance) {
        ZkDebug::Log(
            EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
            "--- GlobalDataManager instance is null - and someone is trying to access it ---");
    }
    return s_instance.Get();
}

EditorData* GlobalDataManager::FieldOf(DataRef GlobalDataManager::*field) {
    GlobalDataManager* instance = Instance();
    // The member pointer selects which reference to read from the instance current at this call,
    // so a replaced manager is picked up without further work.
    return instance ? (instance->*field).get() : nullptr;
}

EditorData* GlobalDataManager::gameplayGlobalsData() {
    return FieldOf(&GlobalDataManager::m_pGameplayGlobalsData);
}
EditorData* GlobalDataManager::economyData() {
    return FieldOf(&GlobalDataManager::pEconomySettingsData);
}
EditorData* GlobalDataManager::settings() {
    return FieldOf(&GlobalDataManager::pPlayerSettingsData);
}
EditorData* GlobalDataManager::initialWallet() {
    return FieldOf(&GlobalDataManager::pPlayerInitialWalletData);
}
EditorData* GlobalDataManager::hats() {
    return FieldOf(&GlobalDataManager::m_pHatsGlobalsData);
}
EditorData* GlobalDataManager::mazesData() {
    return FieldOf(&GlobalDataManager::pMazesData);
}
EditorData* GlobalDataManager::promotionCampaignsData() {
    return FieldOf(&GlobalDataManager::pPromotionCampaignsData);
}

// The return type is written in full because inside the class LegalData names this method, which
// hides the type.
const ::nomzo::LegalData* GlobalDataManager::LegalData() {
    EditorData* legal = FieldOf(&GlobalDataManager::pLegalData_Android);
    // Null as well until SetLegalDataResolver has been called, even when the asset is there.
    if (!legal || !s_legalDataResolver) return nullptr;
    return s_legalDataResolver(*legal);
}

void GlobalDataManager::SetLegalDataResolver(LegalDataResolver resolver) {
    s_legalDataResolver = std::move(resolver);
}

EditorData* GlobalDataManager::worldListData() const {
    // Just the first entry counts here; the test for empty is needed because front() on an empty
    // list is undefined.
    return WorldListDataList.empty() ? nullptr : WorldListDataList.front().get();
}

kiln::Camera* GlobalDataManager::MainCamera() {
    // Looks the camera up when none is held and keeps it, so a change of main camera goes
    // unnoticed while the held one is valid. The result can still be null when there is no camera.
    if (!m_pMainCamera) m_pMainCamera = kiln::Camera::main();
    return m_pMainCamera.Get();
}

void GlobalDataManager::OnCreated() {
    // With Replace the newest manager takes over, unlike Hacks, where the first one stays.
    kiln::ClaimInstance(s_instance, this, kiln::Duplicate::Replace);
    LogicEventManager::InitEventNames();
}

void GlobalDataManager::OnDestroyed() {
    // A replaced manager may be destroyed after its successor was created: if B has taken over
    // from A, the end of A must not clear the reference to B.
    if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace nomzo
