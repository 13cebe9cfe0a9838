#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/objects/Object.h"
#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"
#include "game/Kernel/GetterMember.h"

namespace Kernel {

// The writer of model files. The output is compact JSON with the members in a fixed order, so the same
// model always gives the same bytes.
class JsonSerializer {
public:
    // The JSON of any value; engine objects (references) are written as objects of their SaveMe members.
    std::string Serialize(const engine::Value& value);
    // An engine object as a JSON object of its SaveMe members.
    std::string Serialize(const engine::Object& obj);

    // The SaveMe members of a type and its bases (properties and stored fields, public only), sorted by
    // name ordinally ignoring case, ties in table order. Built once per type and writer.
    const std::vector<GetterMember>& GetMembers(const engine::TypeInfo& type);

private:
    void appendValue(std::string& out, const engine::Value& value);
    // Opens one level of nesting, or writes null (logged once per document) when another level would
    // make the text deeper than the reader takes back.
    bool enter(std::string& out);
    std::string serializeDocument(const engine::Value* value, const engine::Object* obj);
    void appendObject(std::string& out, const engine::Object& obj);
    void appendMap(std::string& out, const engine::ValueMap& map);

    std::unordered_map<const engine::TypeInfo*, std::vector<GetterMember>> MembersCache;
    // The objects being written, outermost first: a reference back to one of them would never end.
    std::vector<const engine::Object*> writing_;
    int depth_ = 0;
    bool cutLogged_ = false;
};

} // namespace Kernel
