#pragma once

#include <string_view>

namespace engine {

class Object;

// Reads JSON into an existing object through its field table, overwriting only what the text names.
// This is the reader of model files: fields the text leaves out keep the values they had.
class JsonOverwrite {
public:
    // Parses `text` as one JSON object. Every key equal (case-sensitively) to the name of a public stored
    // field of the object's type (or a base) whose kind is bool, an integer or a floating-point kind gets
    // the key's value: numbers convert to the field's kind (an integer field takes the whole part), a value
    // of the wrong JSON type or out of the field's range is skipped with a warning. Every other key and
    // field is left alone; maps are not restored. The writer's bare NaN, Infinity and -Infinity are read
    // as the special floating-point values.
    // Returns false, logs why (naming `source`) and assigns nothing when the text is not a JSON object.
    static bool overwrite(std::string_view text, Object& target, std::string_view source);
};

} // namespace engine
