/*
 * Loads data assets and object templates from JSON under the app data path and keeps each one in
 * memory once it has been read without failure. A lookup by name comes first, then the file is
 * read, checked and built, and only a finished result is stored, so a failed load is tried afresh
 * next time. References inside an asset come back into load() through the resolver from
 * assetReferences(). Two stacks of names under way, one for assets and one for templates, stop
 * files that lead back to themselves.
 */
#include "engine/core/data/Assets.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/core/data/SceneDescription.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/core/reflection/ValueCodec.h"

namespace engine {

namespace {
// A field's error may quote the file's keys and values; a log line stays readable whatever they hold.
constexpr std::size_t kMaxReason = 400;
} // namespace

// Defined here because the header only forward-declares ObjectDescription, and destroying the
// unique_ptrs in templates_ needs the complete type.
Assets::Assets() = default;
Assets::~Assets() = default;

DataAsset* Assets::findLoaded(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// The map key is the name the asset has at this moment, so it must be named before the call.
// Adding a second asset under a used name points byName_ at the new one, while the old stays owned
// by assets_ and pointers to it remain valid.
DataAsset* Assets::add(std::unique_ptr<DataAsset> asset) {
    DataAsset* raw = asset.get();
    byName_[raw->name()] = raw;
    assets_.push_back(std::move(asset));
    return raw;
}

std::vector<const DataAsset*> Assets::loadedByName() const {
    std::vector<const DataAsset*> out;
    out.reserve(byName_.size());
    for (const auto& [name, asset] : byName_) {
        out.push_back(asset);
    }
    return out;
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
    // as_const picks the const overload; without it this method would call itself forever. Casting
    // the const away is sound because this object is not const here.
    return const_cast<DataAsset*>(std::as_const(*this).findLoadedOfType(type));
}

DataAsset* Assets::load(std::string_view name, const TypeInfo* expected) {
    // A type mismatch is not recorded as a refusal: the asset stays loaded, and a later load()
    // with a fitting type returns it.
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
    // A file that is there but refused: the first reason is kept for the files that refer to it.
    if (auto old = refused_.find(name); old != refused_.end()) {
        refused_.erase(old);
    }
    // This flag belongs to one call, while refused_ is shared with nested loads. With an unknown
    // key and then a bad field, both are logged but refusal() gives the key.
    bool refused = false;
    auto refuse = [&](const std::string& why) {
        Log::error("Assets: " + why);
        if (!refused) {
            refused_[std::string(name)] = why;
            refused = true;
        }
    };
    std::string why;
    auto text = Files::readText(Files::appDataPath() / file, FileKind::Data, why);
    if (!text) {
        if (Files::isMissing(Files::appDataPath() / file)) {
            Log::error("Assets: missing asset " + file);
        } else {
            refuse(file + " cannot be read: " + why);
        }
        return nullptr;
    }
    // An asset is added only after its fields succeed, so in A -> B -> A the second load of A
    // misses findLoaded() and is caught here. B's reference then fails, and with it A.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        refuse(file + " refers to itself");
        return nullptr;
    }
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(*text, j, error)) {
        refuse(file + ": " + error);
        return nullptr;
    }
    // The checks run left to right for a reason: operator[] on a mutable json inserts a missing
    // key and throws on an array.
    std::string typeName = j.is_object() && j.contains("type") && j["type"].is_string()
                               ? j["type"].get<std::string>()
                               : std::string();
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (!type || !type->isA(DataAsset::staticType()) || !type->creatable()) {
        refuse(file + ": unknown asset type '" + JsonReader::excerpt(typeName) + "'");
        return nullptr;
    }
    // The isA check above is what makes this downcast valid.
    auto made = std::unique_ptr<DataAsset>(static_cast<DataAsset*>(type->create().release()));
    made->setName(std::string(name));
    // Problems from here on clear ok instead of returning, so one load logs every bad key and
    // field.
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        if (key != "type" && key != "fields") {
            refuse(file + ": unknown key '" + JsonReader::excerpt(key) + "'");
            ok = false;
        }
    }
    // The name must be on the stack while fields are read, since resolving a reference can load
    // further assets; the matching pop runs on every path through the block.
    loading_.emplace_back(name);
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) {
            refuse(file + ": 'fields' must be an object");
            ok = false;
        } else {
            const RefResolver assetsOnly = assetReferences("an asset can only refer to other assets");
            for (const auto& [key, value] : j["fields"].items()) {
                const FieldInfo* f = type->findField(key);
                // A field that exists but is not a Setting, or has no setter, is reported just
                // like an unknown one.
                if (!f || !f->has(FieldFlag::Setting) || !f->set) {
                    refuse(file + ": field '" + JsonReader::excerpt(key) + "': unknown field of " + typeName);
                    ok = false;
                    continue;
                }
                std::string error;
                auto v = ValueCodec::fromJson(*f, value, assetsOnly, error);
                if (!v || !f->set(*made, *v)) {
                    refuse(file + ": field '" + key +
                           "': " + JsonReader::excerpt(error.empty() ? "cannot be set" : error, kMaxReason));
                    ok = false;
                }
            }
        }
    }
    loading_.pop_back();
    // Runs only when every key and field was accepted, and before add(), so the asset cannot yet
    // be found by name.
    if (std::string error; ok && !made->afterLoad(error)) {
        refuse(file + ": " + JsonReader::excerpt(error, kMaxReason));
        ok = false;
    }
    if (!ok) {
        return nullptr;
    }
    DataAsset* raw = add(std::move(made));
    return fits(raw);
}

const std::string* Assets::refusal(std::string_view name) const {
    auto it = refused_.find(name);
    return it == refused_.end() ? nullptr : &it->second;
}

RefResolver Assets::assetReferences(std::string otherwise) {
    // The resolver captures this, so it must not outlive the Assets object.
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

namespace {

// Template names may have folders ("Enemies/Gunner") but never leave the templates folder.
bool validTemplateName(const std::string& n) {
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a".
    return !n.empty() && n.find("..") == std::string::npos && n.front() != '/' &&
           n.find('\\') == std::string::npos;
}

std::string templateFile(const std::string& n) {
    return "templates/" + n + ".json";
}

} // namespace

bool Assets::hasTemplate(std::string_view name) const {
    const std::string n(name);
    if (templates_.find(name) != templates_.end()) {
        return true;
    }
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception.
    return validTemplateName(n) &&
           std::filesystem::is_regular_file(Files::appDataPath() / templateFile(n), ec);
}

const ObjectDescription* Assets::loadTemplate(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        return it->second.get();
    }
    std::string n(name);
    if (!validTemplateName(n)) {
        Log::error("Assets: '" + n + "' is not a valid template name");
        return nullptr;
    }
    std::string file = templateFile(n);
    std::string why;
    auto text = Files::readText(Files::appDataPath() / file, FileKind::Data, why);
    if (!text) {
        Log::error(Files::isMissing(Files::appDataPath() / file)
                       ? "Assets: missing template " + file
                       : "Assets: template " + file + " cannot be read: " + why);
        return nullptr;
    }
    // A template that instances itself, directly or through others, would be read forever.
    if (auto first = std::find(templatesLoading_.begin(), templatesLoading_.end(), n);
        first != templatesLoading_.end()) {
        // The chain starts at the first repeat, not at the outermost template: with A, B, C being
        // read and B asked for again, it logs "B -> C -> B".
        std::string chain;
        for (auto it = first; it != templatesLoading_.end(); ++it) {
            chain += *it + " -> ";
        }
        Log::error("Template: cycle " + chain + n);
        return nullptr;
    }
    std::vector<std::string> errors;
    templatesLoading_.push_back(n);
    std::unique_ptr<ObjectDescription> description =
        SceneDescription::readTemplate(file, *text, *this, errors);
    templatesLoading_.pop_back();
    // Errors do not by themselves reject the template; only a null description does.
    for (const auto& e : errors) {
        Log::error(e);
    }
    if (!description) {
        return nullptr;
    }
    const ObjectDescription* raw = description.get();
    // Moving the unique_ptr leaves the object where it is, so raw stays valid for as long as the
    // map entry lives.
    templates_.emplace(n, std::move(description));
    return raw;
}

} // namespace engine
