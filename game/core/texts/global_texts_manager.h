#pragma once
// The owner of the text tables. It starts with a default table; the title
// screen swaps in the current language's table once the content is ready
// (LoadTextsDataForCurrentLanguage). Every text read goes through TXT().
#include <memory>
#include <string>
#include <vector>

#include "game/core/texts/texts_data.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class GlobalTextsManager : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(GlobalTextsManager);

public:
    // The built-in table (editor value).
    kiln::AssetRef<TextsData> pDefaultTextData;
    // The language tables (editor value; the code does not read it).
    std::vector<kiln::AssetRef<TextsData>> pTextData;

    // The active table; null until first activated.
    static inline std::shared_ptr<TextsData> pToUseTextData;

    // The registered instance; empty (with a log line without output) while
    // none is.
    static GlobalTextsManager* Instance();

    // The active table. With none active yet it first activates the default
    // table: the registered manager's pDefaultTextData, or, without one, a
    // table whose every entry is "TO DO", so a text read never fails.
    static const TextsData& TXT();
    // Makes the table active and builds its dictionary once. Null falls back
    // to the default table on the next read of TXT().
    static void SetText(std::shared_ptr<TextsData> newTextsData);

    // The content bundle that holds the language tables.
    static std::string GetTextsAssetBundlesName() { return "mandatory_texts"; }
    // "TextsData_" followed by the name of the current language.
    static std::string GetTextsDataName();
    // Activates the current language's table, found by GetTextsDataName() in
    // `assets` (where the content bundles and the content folder provide
    // it). Returns false, leaving the current table active, when it cannot be
    // loaded.
    static bool LoadTextsDataForCurrentLanguage(kiln::AssetDatabase& assets);

    // A second manager (the splash scene loaded again) removes itself at the
    // end of the frame; the first registers and survives scene loads.
    void OnCreated() override;
    void OnDestroyed() override;
    // The active table's name ("" before one is) and whether it is the
    // built-in default rather than one put in place since.
    void DumpState(nlohmann::json& state) const override;

    // Forgets the instance and the active table; for tests.
    static void ResetForTests();

private:
    static const std::shared_ptr<TextsData>& BuiltInTable();
    static inline kiln::Handle<GlobalTextsManager> s_instance;
};

}  // namespace nomzo
