#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/objects/DataAsset.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

struct ObjectDescription;

// Data assets by name (assets/data/<name>.json, loaded once, alive for the whole run) and object
// templates (assets/templates/<name>.json, parsed once).
class Assets {
public:
    Assets();
    ~Assets();

    // Null (and logged) when the file is missing or bad, or the asset is not of the expected type.
    DataAsset* load(std::string_view name, const TypeInfo* expected = nullptr);
    template <class T> T* load(std::string_view name) {
        return static_cast<T*>(load(name, &T::staticType()));
    }
    // Registers an asset made in code under its object name (tests, tools).
    DataAsset* add(std::unique_ptr<DataAsset> asset);
    template <class T> T* add(std::string name) {
        auto asset = std::make_unique<T>();
        asset->setName(std::move(name));
        return static_cast<T*>(add(std::move(asset)));
    }
    DataAsset* findLoaded(std::string_view name) const;
    // Why the file of this name was refused when last read ("data/X.json: field 'a': ..."); null when it
    // was not, or is missing.
    const std::string* refusal(std::string_view name) const;
    // Resolves {"asset": name} references (and null) by loading the named asset; anything else is refused
    // with `otherwise` as the reason. Data assets and scripted runs refer to assets this way.
    RefResolver assetReferences(std::string otherwise);
    // Every loaded asset, in name order.
    std::vector<const DataAsset*> loadedByName() const;
    // The first loaded asset of a type, in load order.
    const DataAsset* findLoadedOfType(const TypeInfo& type) const;
    DataAsset* findLoadedOfType(const TypeInfo& type);

    // The parsed description of a template; null (and logged) on error.
    const ObjectDescription* loadTemplate(std::string_view name);
    // Whether a template of this name exists, without reading it (a template may name itself).
    bool hasTemplate(std::string_view name) const;

private:
    std::vector<std::unique_ptr<DataAsset>> assets_;
    std::map<std::string, DataAsset*, std::less<>> byName_;
    std::map<std::string, std::unique_ptr<ObjectDescription>, std::less<>> templates_;
    std::map<std::string, std::string, std::less<>> refused_;
    std::vector<std::string> loading_; // names being loaded, to catch assets that reference themselves
    std::vector<std::string> templatesLoading_; // templates being read, outermost first, to catch cycles
};

} // namespace engine
