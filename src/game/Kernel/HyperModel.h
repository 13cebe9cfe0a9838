#pragma once

#include <string>
#include <vector>

#include "engine/core/objects/DataAsset.h"

namespace Kernel {

// Base of the model assets: data assets whose persisted fields live in "<asset name>.save" in the
// persistent data folder (SaveMeEx). A field persists when its field-table entry carries the SaveMe mark,
// engine::FieldFlag::SaveMe:
//     t.field("Money", &GameModel::Money, FieldFlag::Setting | FieldFlag::SaveMe);
// Properties may carry it too (the writer reads them; the reader only restores stored fields).
class HyperModel : public engine::DataAsset {
    ENGINE_TYPE(HyperModel, engine::DataAsset)

public:
    // Identifies the asset for tools; read-only in the editor, not persisted, unused at run time.
    std::string Id;

    // Puts the fields to their start values; loading runs it before reading the file.
    virtual void Reset() {}
    // Runs after every load, file or not: a model puts back values no run could have saved (a damaged or
    // edited file), so that nothing computed from them goes wrong. Returns the names of the fields it put
    // back, so that the file they came from is kept aside before a save replaces it.
    virtual std::vector<std::string> OnLoaded() { return {}; }

    // Editor-style actions ("Generate Id", "Save Me", "Load Me").
    // Fills Id with a new random GUID in its 36-character hyphenated form.
    void GenerateId();
    // Log the model file's path, then save or load.
    void SaveMeFromEditor();
    void LoadMeFromEditor();

    static void describe(engine::TypeBuilder<HyperModel>& t);

protected:
    HyperModel() = default;
};

} // namespace Kernel
