#pragma once
// The registry of editor data in the main scene: references, by name, to the
// data assets of tuning, economy and player settings, hats, world and maze
// lists, and the tables that map game identities to sprites, colours and
// templates. Code reaches these assets through it, never by loading them
// itself. It computes nothing: every field is an editor value, read as set,
// except the main camera, which it looks up.
//
// Each data field is an EditorData asset; the subsystem that reads it reads
// it as its own record type (see editor_data.h), so the registry knows the
// names of the assets and not their shapes.
#include <functional>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/camera.h"
#include "kiln/render/material.h"
#include "kiln/render/sprite.h"

namespace nomzo {

class EditorData;

// The legal texts of the online services, built from the legal settings
// asset; the online services define it and install the way to get it.
class LegalData;
using LegalDataResolver = std::function<const LegalData*(EditorData& legalSettings)>;

class GlobalDataManager : public kiln::Component {
    KILN_COMPONENT(GlobalDataManager);

public:
    using DataRef = kiln::AssetRef<EditorData>;

    DataRef pEconomySettingsData;
    DataRef pPlayerSettingsData;
    DataRef pPlayerInitialWalletData;
    // The saga's world lists; only the first is used.
    std::vector<DataRef> WorldListDataList;
    DataRef m_pGameplayGlobalsData;
    DataRef m_pHatsGlobalsData;
    DataRef m_pClassicMazeData;
    // The tables below are one asset each, read as a list of entries.
    DataRef ghostsAssocList;
    DataRef interactiveObjectsAssocList;
    DataRef debugEntitiesAssocList;
    DataRef goalSpriteMenuAssocList;
    DataRef hatSpriteMenuAssocList;
    DataRef hatSpriteIngameAssocList;
    DataRef hatInfoAssocList;
    DataRef chestsSpriteMenuAssocList;
    DataRef safesSpriteMenuAssocList;
    DataRef tutorialSettingsDataList;
    DataRef GameplayVariationIconsFromSagaMapAssocList;
    DataRef tournamentMedalsSpriteMenuAssocList;
    DataRef tournamentTypesSpriteMenuAssocList;
    DataRef tournamentDefaultPreviewsSpriteMenuAssocList;
    kiln::AssetRef<kiln::Sprite> mazeDefaultPreviewsSprite;
    DataRef difficultyColorAssocList;
    kiln::AssetRef<kiln::Material> m_pMaterialUIDefault;
    kiln::AssetRef<kiln::Material> m_pMaterialUIGray;
    DataRef m_pAchievementsData;
    // Filled by code on first use (MainCamera).
    kiln::Handle<kiln::Camera> m_pMainCamera;
    DataRef pMazesData;
    DataRef pLegalData_Android;
    DataRef pLegalData_iOS;
    DataRef pPromotionCampaignsData;
    // The tutorial types (ETutorialType values) that may run.
    std::vector<int> allowedTutorialTypes;

    // The registered instance; empty (with a log line without output) while
    // none is.
    static GlobalDataManager* Instance();

    // The fields of the registered instance; null without one or when unset.
    static EditorData* gameplayGlobalsData();
    static EditorData* economyData();
    static EditorData* settings();
    static EditorData* initialWallet();
    static EditorData* hats();
    static EditorData* mazesData();
    static EditorData* promotionCampaignsData();
    // The legal data of pLegalData_Android; null without the asset or before
    // the online services have installed their resolver.
    static const ::nomzo::LegalData* LegalData();
    static void SetLegalDataResolver(LegalDataResolver resolver);

    // The first entry of WorldListDataList; null when the list is empty.
    EditorData* worldListData() const;
    // The engine's main camera, looked up on the first read and again
    // whenever the kept one is gone.
    kiln::Camera* MainCamera();

    // Registers this registry (a later one replaces an earlier one) and
    // builds the names of the logic events.
    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetInstance() { s_instance.Reset(); }

private:
    static EditorData* FieldOf(DataRef GlobalDataManager::*field);
    static inline kiln::Handle<GlobalDataManager> s_instance;
    static inline LegalDataResolver s_legalDataResolver;
};

}  // namespace nomzo
