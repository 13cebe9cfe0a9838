#include "engine/core/data/Assets.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

Assets::Assets() = default;
Assets::~Assets() = default;

DataAsset* Assets::findLoaded(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

DataAsset* Assets::add(std::unique_ptr<DataAsset> asset) {
    DataAsset* raw = asset.get();
    byName_[raw->name()] = raw;
    assets_.push_back(std::move(asset));
    return raw;
}

const DataAsset* Assets::findLoadedOfType(const TypeInfo& type) const {
    for (const auto& a : assets_) {
        if (a->typeInfo().isA(type)) {
            return a.get();
        }
    }
    return nullptr;
}

DataAsset* Assets::findLoadedOfType(const TypeInfo& type) {
    return const_cast<DataAsset*>(std::as_const(*this).findLoadedOfType(type));
}

DataAsset* Assets::load(std::string_view name, const TypeInfo* expected) {
    auto fits = [&](DataAsset* a) -> DataAsset* {
        if (expected && !a->typeInfo().isA(*expected)) {
            Log::error("Assets: '" + std::string(name) + "' is a " + a->typeInfo().name() + ", not a " +
                       expected->name());
            return nullptr;
        }
        return a;
    };
    if (DataAsset* loaded = findLoaded(name)) {
        return fits(loaded);
    }
    if (!Files::isSafeFileName(name)) {
        Log::error("Assets: '" + std::string(name) + "' is not a valid asset name");
        return nullptr;
    }
    std::string file = "data/" + std::string(name) + ".json";
    auto text = Files::readText(Files::appDataPath() / file);
    if (!text) {
        Log::error("Assets: missing asset " + file);
        return nullptr;
    }
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        Log::error("Assets: " + file + " refers to itself");
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Log::error("Assets: " + file + ": not valid JSON: " + e.what());
        return nullptr;
    }
    std::string typeName = j.is_object() ? j.value("type", std::string()) : std::string();
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (!type || !type->isA(DataAsset::staticType()) || !type->creatable()) {
        Log::error("Assets: " + file + ": unknown asset type '" + typeName + "'");
        return nullptr;
    }
    auto made = std::unique_ptr<DataAsset>(static_cast<DataAsset*>(type->create().release()));
    made->setName(std::string(name));
    loading_.emplace_back(name);
    bool ok = true;
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) {
            Log::error("Assets: " + file + ": 'fields' must be an object");
            ok = false;
        } else {
            const RefResolver assetsOnly = assetReferences("an asset can only refer to other assets");
            for (const auto& [key, value] : j["fields"].items()) {
                const FieldInfo* f = type->findField(key);
                if (!f || !f->has(FieldFlag::Setting) || !f->set) {
                    Log::error("Assets: " + file + ": field '" + key + "': unknown field of " + typeName);
                    ok = false;
                    continue;
                }
                std::string error;
                auto v = ValueCodec::fromJson(*f, value, assetsOnly, error);
                if (!v || !f->set(*made, *v)) {
                    Log::error("Assets: " + file + ": field '" + key +
                               "': " + (error.empty() ? "cannot be set" : error));
                    ok = false;
                }
            }
        }
    }
    loading_.pop_back();
    if (!ok) {
        return nullptr;
    }
    DataAsset* raw = add(std::move(made));
    return fits(raw);
}

RefResolver Assets::assetReferences(std::string otherwise) {
    return [this, otherwise = std::move(otherwise)](const nlohmann::json& ref, const TypeInfo* refType,
                                                    std::string& error) -> std::optional<ObjectRef> {
        if (ref.is_null()) {
            return ObjectRef{};
        }
        if (ref.is_object() && ref.contains("asset") && ref["asset"].is_string()) {
            if (DataAsset* a = load(ref["asset"].get<std::string>(), refType)) {
                return ObjectRef{a};
            }
            error = "missing asset '" + ref["asset"].get<std::string>() + "'";
            return std::nullopt;
        }
        error = otherwise + " ({\"asset\": name})";
        return std::nullopt;
    };
}

const ObjectDescription* Assets::loadTemplate(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        return it->second.get();
    }
    // Template names may have folders ("Enemies/Gunner") but never leave the templates folder.
    std::string n(name);
    if (n.empty() || n.find("..") != std::string::npos || n.front() == '/' ||
        n.find('\\') != std::string::npos) {
        Log::error("Assets: '" + n + "' is not a valid template name");
        return nullptr;
    }
    std::string file = "templates/" + n + ".json";
    auto text = Files::readText(Files::appDataPath() / file);
    if (!text) {
        Log::error("Assets: missing template " + file);
        return nullptr;
    }
    std::vector<std::string> errors;
    std::unique_ptr<ObjectDescription> description;
    try {
        description = SceneDescription::parseTemplate(file, nlohmann::json::parse(*text), *this, errors);
    } catch (const nlohmann::json::exception& e) {
        errors.push_back("Scene: " + file + ": not valid JSON: " + e.what());
    }
    for (const auto& e : errors) {
        Log::error(e);
    }
    if (!description) {
        return nullptr;
    }
    const ObjectDescription* raw = description.get();
    templates_.emplace(n, std::move(description));
    return raw;
}

} // namespace engine
