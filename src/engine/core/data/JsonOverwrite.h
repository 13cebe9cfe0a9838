#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Reads JSON into an existing object through its field table, overwriting only what the text names.
// This is the reader of model files: fields the text leaves out keep the values they had.
class JsonOverwrite {
public:
    struct Result {
        // The text was one JSON object and its keys were read; false: nothing was assigned.
        bool read = false;
        // The keys whose stored value the object did not take as it stood, in key order, each once: of
        // the wrong JSON type, out of the field's range, refused by its setter, naming no field of the
        // type, or given twice (the last one counts). Writing the object back would lose what they held.
        std::vector<std::string> repaired;
    };

    // Parses `text` as one JSON object. Every key equal (case-sensitively) to the name of a public stored
    // field of the object's type (or a base) whose kind is bool, an integer or a floating-point kind gets
    // the key's value: numbers convert to the field's kind (an integer field takes a whole number only), a
    // value of the wrong JSON type or out of the field's range is skipped with a warning, and so is a key
    // that names no field at all. Keys naming fields of other kinds, properties or non-public fields are
    // left alone (the writer writes some of them; maps are not restored). The writer's bare NaN, Infinity
    // and -Infinity are read as the special floating-point values.
    // When the text is not a JSON object, logs why (naming `source`), assigns nothing and is not `read`.
    static Result overwrite(std::string_view text, Object& target, std::string_view source);
};

} // namespace engine
