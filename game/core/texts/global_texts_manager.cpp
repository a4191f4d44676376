/*
 * Keeps one active text table for the whole program and picks it lazily: when none is active, a
 * read through TXT() takes the registered manager's default table or, failing that, a built-in
 * one, and SetText() replaces it. The table and the instance handle are static, so texts can be
 * read before a manager exists, and the table does not go away with the manager. Loading a
 * language ends in the same SetText(), which also builds the dictionary.
 */
#include "game/core/texts/global_texts_manager.h"

#include <nlohmann/json.hpp>

#include "game/core/base/zk_debug.h"
#include "game/core/device/app_info.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(GlobalTextsManager, kiln::Component) {
    KILN_FIELD(pDefaultTextData);
    KILN_FIELD(pTextData);
}

GlobalTextsManager* GlobalTextsManager::Instance() {
    if (!s_instance) {
        ZkDebug::Log(
            EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
            "--- GlobalTextsData instance is null - and someone is trying to access it ---");
    }
    return s_instance.Get();
}

const std::shared_ptr<TextsData>& GlobalTextsManager::BuiltInTable() {
    // Built on the first call and shared from then on, so repeated fallbacks activate the same
    // table.
    static const std::shared_ptr<TextsData> table = [] {
        auto t = std::make_shared<TextsData>();
        t->SetName("TextsData_Default");
        return t;
    }();
    return table;
}

const TextsData& GlobalTextsManager::TXT() {
    if (!pToUseTextData) {
        std::shared_ptr<TextsData> fallback;
        // Reads the handle directly, because Instance() would log a missing manager, which is an
        // ordinary case here.
        if (GlobalTextsManager* manager = s_instance.Get())
            fallback = manager->pDefaultTextData.shared();
        SetText(fallback ? std::move(fallback) : BuiltInTable());
    }
    return *pToUseTextData;
}

void GlobalTextsManager::SetText(std::shared_ptr<TextsData> newTextsData) {
    pToUseTextData = std::move(newTextsData);
    if (pToUseTextData) pToUseTextData->InitDictionary();
}

std::string GlobalTextsManager::GetTextsDataName() {
    return "TextsData_" + std::string(kiln::EnumName(AppInfo::GetCurrentLanguageID()));
}

bool GlobalTextsManager::LoadTextsDataForCurrentLanguage(kiln::AssetDatabase& assets) {
    auto table = assets.Find<TextsData>(GetTextsDataName());
    // Leaves before SetText(), since passing null there would drop the active table.
    if (!table) return false;
    SetText(std::move(table));
    return true;
}

void GlobalTextsManager::DumpState(nlohmann::json& state) const {
    state["table"] = pToUseTextData ? pToUseTextData->name() : std::string();
    // Compares addresses, not names; the null test keeps two empty pointers from counting as the
    // default.
    state["isDefault"] =
        pToUseTextData != nullptr && pToUseTextData.get() == pDefaultTextData.get();
}

void GlobalTextsManager::OnCreated() {
    // A duplicate stops here, so its game object is not kept across scene loads.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyComponent)) return;
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void GlobalTextsManager::OnDestroyed() {
    kiln::ReleaseInstance(s_instance, this);
}

void GlobalTextsManager::ResetForTests() {
    s_instance.Reset();
    pToUseTextData.reset();
}

}  // namespace nomzo
