/*
 * Turns a RecordValue into a byte string and back, guided by the field table of its type. The
 * bytes open with a magic text and a format version, then the record: type name, field count, and
 * for each field its name, kind, value length and value. Writer appends to one string and Reader
 * walks a view with a position, so their switches must lay out each kind identically. The stored
 * lengths let a reader step over fields its table no longer has. The first failure stops either
 * side, and the error text gathers the path to it on the way out.
 */
#include "engine/core/data/BinaryRecord.h"

#include <limits>

#include "engine/core/base/portable/BitCast.h"

// Every field kind has its case in the writer's and the reader's switches.
#pragma GCC diagnostic error "-Wswitch"

namespace engine {

namespace {

constexpr std::string_view kMagic = "RREC";
// Records inside records inside lists...: deeper than any table we write is taken for a hostile file.
constexpr int kMaxDepth = 32;

// ---------------------------------------------------------------- writing

class Writer {
public:
    std::string out;
    std::string error;

    // Shifts instead of copying memory, so the bytes are little-endian on any machine. The
    // unsigned type keeps the shift free of sign bits: int32 -2 becomes 0xfffffffe and is stored
    // as fe ff ff ff.
    template <class U> void put(U v) {
        auto bits = static_cast<std::make_unsigned_t<U>>(v);
        for (size_t i = 0; i < sizeof(U); ++i) {
            out += static_cast<char>((bits >> (8 * i)) & 0xff);
        }
    }
    // Stores a 32-bit byte count and then the raw bytes, with no terminator, so a text may hold
    // zero bytes.
    bool text(std::string_view s) {
        if (s.size() > std::numeric_limits<uint32_t>::max()) {
            error = "a text is too long";
            return false;
        }
        put(static_cast<uint32_t>(s.size()));
        out += s;
        return true;
    }
    bool count(size_t n) {
        if (n > std::numeric_limits<uint32_t>::max()) {
            error = "too many elements";
            return false;
        }
        put(static_cast<uint32_t>(n));
        return true;
    }

    // Serves the outermost record and nested ones alike. On failure out keeps a partial record,
    // which is why encode() drops it instead of returning it.
    bool record(const RecordValue& r) {
        if (!r.type) {
            error = "a record without a type";
            return false;
        }
        if (!text(r.type->name()) || !count(r.fields.size())) {
            return false;
        }
        for (const auto& [name, value] : r.fields) {
            const FieldInfo* f = r.type->findField(name);
            if (!f) {
                error = "field '" + name + "' is not in the table of " + r.type->name();
                return false;
            }
            if (!field(*f, value)) {
                // Each level puts its own name in front, so a fault deep inside reads from the
                // outside in, as in "field 'a': element 2: field 'b': ...".
                error = "field '" + name + "': " + error;
                return false;
            }
        }
        return true;
    }

private:
    bool field(const FieldInfo& f, const Value& v) {
        if (!text(f.name)) {
            return false;
        }
        put(static_cast<uint8_t>(f.kind));
        const size_t lengthAt = out.size();
        // The length is unknown until the value is written, so four zero bytes hold its place.
        // They are patched by index, not through a pointer, because out may reallocate while it
        // grows.
        put(uint32_t{0});
        if (!value(f.kind, f, v)) {
            return false;
        }
        // The 4 takes off the placeholder itself. For an int32 field named "hp" starting at offset
        // 0, name and kind take 7 bytes, so lengthAt is 7, out ends at 15, and the length is 15 -
        // 7 - 4 = 4.
        const size_t length = out.size() - lengthAt - 4;
        if (length > std::numeric_limits<uint32_t>::max()) {
            error = "the value is too long";
            return false;
        }
        for (size_t i = 0; i < 4; ++i) {
            out[lengthAt + i] = static_cast<char>((length >> (8 * i)) & 0xff);
        }
        return true;
    }

    // Returns null and sets the error when the value holds another type than the kind calls for;
    // the pointer refers into v and is valid only as long as v is.
    template <class S> const S* as(const Value& v) {
        const S* p = v.tryAs<S>();
        if (!p) {
            error = "the value does not fit the field's kind";
        }
        return p;
    }

    // An integer field, little-endian, as the reader's scalar() takes it back.
    template <class I> bool scalar(const Value& v) {
        const I* p = as<I>(v);
        if (p) {
            put(*p);
        }
        return p != nullptr;
    }

    // An element: through its own description when it is a list or map, else the field's element side.
    bool element(const FieldInfo& f, const Value& v) {
        return f.element ? value(f.element->kind, *f.element, v) : value(f.elementKind, f, v);
    }

    // Floats travel as their 32 bits, never as text, so nothing is rounded: 1.0f is 0x3f800000 and
    // is stored as 00 00 80 3f.
    void floats(const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            put(bitCast<uint32_t>(f[i]));
        }
    }

    bool value(FieldKind kind, const FieldInfo& f, const Value& v) {
        switch (kind) {
        case FieldKind::Bool:
            if (auto p = as<bool>(v)) {
                put(static_cast<uint8_t>(*p ? 1 : 0));
                return true;
            }
            return false;
        case FieldKind::Int32:
            return scalar<int32_t>(v);
        case FieldKind::Int64:
            return scalar<int64_t>(v);
        case FieldKind::UInt64:
            return scalar<uint64_t>(v);
        case FieldKind::Float:
            if (auto p = as<float>(v)) {
                put(bitCast<uint32_t>(*p));
                return true;
            }
            return false;
        case FieldKind::Double:
            if (auto p = as<double>(v)) {
                put(bitCast<uint64_t>(*p));
                return true;
            }
            return false;
        case FieldKind::String:
            if (auto p = as<std::string>(v)) {
                return text(*p);
            }
            return false;
        case FieldKind::Enum:
            if (auto p = as<EnumValue>(v)) {
                // The reader takes an enum back as an int64, so this value must stay 64 bits wide
                // or every later byte would shift.
                put(p->value);
                return true;
            }
            return false;
        case FieldKind::Vec2:
            if (auto p = as<glm::vec2>(v)) {
                floats(&p->x, 2);
                return true;
            }
            return false;
        case FieldKind::Vec3:
            if (auto p = as<glm::vec3>(v)) {
                floats(&p->x, 3);
                return true;
            }
            return false;
        case FieldKind::Color:
            if (auto p = as<Color>(v)) {
                const float c[4] = {p->r, p->g, p->b, p->a};
                floats(c, 4);
                return true;
            }
            return false;
        case FieldKind::Vec4:
            if (auto p = as<glm::vec4>(v)) {
                // The order in the file is spelled out member by member and does not depend on how
                // the type lays out its memory.
                const float c[4] = {p->x, p->y, p->z, p->w};
                floats(c, 4);
                return true;
            }
            return false;
        case FieldKind::Quat:
            if (auto p = as<glm::quat>(v)) {
                // Stored as x, y, z, w. glm can be configured to keep w first in memory, so the
                // members are named here instead of being read through a pointer to x.
                const float c[4] = {p->x, p->y, p->z, p->w};
                floats(c, 4);
                return true;
            }
            return false;
        case FieldKind::IVec2:
            if (auto p = as<glm::ivec2>(v)) {
                put(p->x);
                put(p->y);
                return true;
            }
            return false;
        case FieldKind::IVec3:
            if (auto p = as<glm::ivec3>(v)) {
                put(p->x);
                put(p->y);
                put(p->z);
                return true;
            }
            return false;
        case FieldKind::Curve:
            // Each key takes 16 bytes: four floats in the order the reader's curve() puts them
            // back.
            if (auto p = as<Curve>(v); p && count(p->keys.size())) {
                for (const CurveKey& k : p->keys) {
                    const float c[4] = {k.time, k.value, k.inTangent, k.outTangent};
                    floats(c, 4);
                }
                return true;
            }
            return false;
        case FieldKind::Gradient: {
            auto p = as<Gradient>(v);
            if (!p || !count(p->colorKeys.size())) {
                return false;
            }
            for (const GradientColorKey& k : p->colorKeys) {
                const float c[5] = {k.time, k.color.r, k.color.g, k.color.b, k.color.a};
                floats(c, 5);
            }
            // The second count follows the last colour key directly, so the reader can find it
            // only by consuming exactly five floats for each colour key.
            if (!count(p->alphaKeys.size())) {
                return false;
            }
            for (const GradientAlphaKey& k : p->alphaKeys) {
                const float c[2] = {k.time, k.alpha};
                floats(c, 2);
            }
            return true;
        }
        case FieldKind::AssetRef:
            if (auto p = as<AssetName>(v)) {
                // The asset kind goes in front of the name so that the reader can refuse a name
                // meant for another kind of asset.
                put(static_cast<uint8_t>(p->kind));
                return text(p->name);
            }
            return false;
        case FieldKind::ObjectRef:
            error = "references to engine objects cannot be saved";
            return false;
        case FieldKind::List: {
            auto p = as<ValueList>(v);
            if (!p) {
                return false;
            }
            // Elements carry no kind or length of their own; this one byte speaks for all of them,
            // and it is written even for an empty list.
            put(static_cast<uint8_t>(f.elementKind));
            if (!count(p->size())) {
                return false;
            }
            for (size_t i = 0; i < p->size(); ++i) {
                if (!element(f, (*p)[i])) {
                    error = "element " + std::to_string(i) + ": " + error;
                    return false;
                }
            }
            return true;
        }
        case FieldKind::Map: {
            auto p = as<ValueMap>(v);
            if (!p) {
                return false;
            }
            put(static_cast<uint8_t>(f.elementKind));
            if (!count(p->size())) {
                return false;
            }
            // Entries are written in the order the map yields them, each key before its value, and
            // the reader appends them in that same order.
            for (const auto& [key, item] : *p) {
                if (!text(key) || !element(f, item)) {
                    error = "key '" + key + "': " + error;
                    return false;
                }
            }
            return true;
        }
        case FieldKind::Record: {
            auto p = as<RecordValue>(v);
            return p && record(*p);
        }
        case FieldKind::BoundEvent:
            error = "bound events refer to engine objects and cannot be saved";
            return false;
        }
        // Reached only when kind holds a number that is no enumerator, since each case above
        // returns.
        error = "unsupported field kind";
        return false;
    }
};

// ---------------------------------------------------------------- reading

class Reader {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : data_(bytes) {}

    std::string error;
    // Where the names of skipped fields go; may be null.
    std::vector<std::string>* skipped = nullptr;

    bool atEnd() const { return pos_ == data_.size(); }
    size_t left() const { return data_.size() - pos_; }

    // On a short read neither v nor the position changes.
    template <class U> bool get(U& v) {
        if (left() < sizeof(U)) {
            return fail("the data ends early");
        }
        std::make_unsigned_t<U> bits = 0;
        for (size_t i = 0; i < sizeof(U); ++i) {
            // The cast to unsigned char comes first: a plain char may be signed, and 0xfe would
            // otherwise widen to a negative number and set all the higher bits.
            bits |= static_cast<std::make_unsigned_t<U>>(static_cast<unsigned char>(data_[pos_ + i]))
                    << (8 * i);
        }
        pos_ += sizeof(U);
        v = static_cast<U>(bits);
        return true;
    }
    bool take(size_t n, std::string_view& out) {
        // Comparing with what is left avoids adding n to the position, a sum that a huge length
        // could overflow.
        if (left() < n) {
            return fail("the data ends early");
        }
        out = data_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool text(std::string& out) {
        uint32_t n = 0;
        std::string_view bytes;
        if (!get(n) || !take(n, bytes)) {
            return false;
        }
        out.assign(bytes);
        return true;
    }
    // A count of things that take at least one byte each cannot exceed the bytes left.
    bool count(uint32_t& n) {
        if (!get(n)) {
            return false;
        }
        // Stops an absurd count before any loop starts: with 10 bytes left, a count of 11 or more
        // is refused. It is only a lower bound, so the reads inside the loops still check for
        // themselves.
        return n <= left() || fail("a count runs past the end of the data");
    }
    // Keeps the first reason, which is the closest to the cause, and returns false so that callers
    // can write return fail(...).
    bool fail(std::string why) {
        if (error.empty()) {
            error = std::move(why);
        }
        return false;
    }

    // The fields of a record whose type name has been read and matched.
    bool fields(const TypeInfo& type, RecordValue& out, int depth) {
        // The outermost record has depth 0 and each nested one at least one more, so depth 32 is
        // still read and 33 is refused. This keeps a type that contains itself from recursing as
        // far as the data asks.
        if (depth > kMaxDepth) {
            return fail("records are nested too deeply");
        }
        uint32_t n = 0;
        if (!count(n)) {
            return false;
        }
        for (uint32_t i = 0; i < n; ++i) {
            std::string name;
            uint8_t kind = 0;
            uint32_t length = 0;
            std::string_view bytes;
            // The whole value is taken before the name is looked up, so the position already
            // stands at the next field even when this one is skipped.
            if (!text(name) || !get(kind) || !get(length) || !take(length, bytes)) {
                return false;
            }
            const FieldInfo* f = type.findField(name);
            if (!f) {
                if (skipped) {
                    skipped->push_back(std::move(name)); // a field this version no longer has
                }
                continue;
            }
            // From here on only the kind in the table is used; the stored one serves for this
            // comparison alone.
            if (kind != static_cast<uint8_t>(f->kind)) {
                return fail("field '" + name + "' is stored as another kind");
            }
            // A reader of its own confines the value to its stored length: a damaged value cannot
            // run into the next field, and one that ends too soon shows up as bytes left over.
            Reader inner(bytes);
            // Nested records report to the same list, by bare field name without the name of the
            // record around it.
            inner.skipped = skipped;
            auto v = inner.value(f->kind, *f, false, depth);
            if (v && !inner.atEnd()) {
                inner.fail("bytes left over");
            }
            if (!v || !inner.error.empty()) {
                // The inner reader has its own error, so the prefix is added here; nested records
                // build up a path like "field 'a': field 'b': the data ends early".
                return fail("field '" + name + "': " + inner.error);
            }
            out.fields.emplace_back(std::move(name), std::move(*v));
        }
        return true;
    }

private:
    bool floats(float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits = 0;
            if (!get(bits)) {
                return false;
            }
            f[i] = bitCast<float>(bits);
        }
        return true;
    }

    // With element true, f describes the container and not the value, so the kind comes separately
    // and enums use the container's element side.
    std::optional<Value> value(FieldKind kind, const FieldInfo& f, bool element, int depth) {
        switch (kind) {
        case FieldKind::Bool: {
            uint8_t b = 0;
            if (!get(b)) {
                return std::nullopt;
            }
            // Only 0 and 1 are accepted, the two bytes the writer produces; 2 means damaged data.
            if (b > 1) {
                fail("a true-or-false byte holds " + std::to_string(b));
                return std::nullopt;
            }
            return Value(b == 1);
        }
        case FieldKind::Int32:
            return scalar<int32_t>();
        case FieldKind::Int64:
            return scalar<int64_t>();
        case FieldKind::UInt64:
            return scalar<uint64_t>();
        case FieldKind::Float: {
            float x = 0;
            return floats(&x, 1) ? std::optional<Value>(Value(x)) : std::nullopt;
        }
        case FieldKind::Double: {
            uint64_t bits = 0;
            return get(bits) ? std::optional<Value>(Value(bitCast<double>(bits))) : std::nullopt;
        }
        case FieldKind::String: {
            std::string s;
            return text(s) ? std::optional<Value>(Value(std::move(s))) : std::nullopt;
        }
        case FieldKind::Enum: {
            int64_t n = 0;
            if (!get(n)) {
                return std::nullopt;
            }
            return Value(EnumValue{n, element ? f.elementEnum : f.enumInfo});
        }
        case FieldKind::Vec2: {
            glm::vec2 v(0.0f);
            return floats(&v.x, 2) ? std::optional<Value>(Value(v)) : std::nullopt;
        }
        case FieldKind::Vec3: {
            glm::vec3 v(0.0f);
            return floats(&v.x, 3) ? std::optional<Value>(Value(v)) : std::nullopt;
        }
        case FieldKind::Color: {
            float c[4] = {0, 0, 0, 0};
            return floats(c, 4) ? std::optional<Value>(Value(Color{c[0], c[1], c[2], c[3]})) : std::nullopt;
        }
        case FieldKind::Vec4: {
            glm::vec4 v(0.0f);
            return floats(&v.x, 4) ? std::optional<Value>(Value(v)) : std::nullopt;
        }
        case FieldKind::Quat: {
            float c[4] = {0, 0, 0, 1};
            // The glm constructor takes w first, while the file has it last, so c[3] leads. The
            // identity is stored as 0, 0, 0, 1 and built as quat(1, 0, 0, 0).
            return floats(c, 4) ? std::optional<Value>(Value(glm::quat(c[3], c[0], c[1], c[2])))
                                : std::nullopt;
        }
        case FieldKind::IVec2: {
            glm::ivec2 v(0);
            // && reads x before y, which fixes the order; as arguments of one call the two reads
            // could happen in either order.
            return get(v.x) && get(v.y) ? std::optional<Value>(Value(v)) : std::nullopt;
        }
        case FieldKind::IVec3: {
            glm::ivec3 v(0);
            return get(v.x) && get(v.y) && get(v.z) ? std::optional<Value>(Value(v)) : std::nullopt;
        }
        case FieldKind::Curve:
            return curve();
        case FieldKind::Gradient:
            return gradient();
        case FieldKind::AssetRef: {
            uint8_t stored = 0;
            std::string name;
            if (!get(stored) || !text(name)) {
                return std::nullopt;
            }
            if (stored != static_cast<uint8_t>(f.assetKind)) {
                fail("an asset name of another kind");
                return std::nullopt;
            }
            return Value(AssetName{f.assetKind, std::move(name)});
        }
        case FieldKind::ObjectRef:
            fail("references to engine objects are never stored");
            return std::nullopt;
        case FieldKind::List:
        case FieldKind::Map:
            // Here f describes the outer container, so reading on would apply its element kind to
            // the inner one. A nested list or map needs its own description through f.element.
            if (element) {
                fail("a list or map inside a list or map without a description");
                return std::nullopt;
            }
            return collection(kind, f, depth);
        case FieldKind::Record:
            // The only place where a record goes one level deeper; fields() checks the new depth
            // before it reads anything.
            return record(f.recordType, depth + 1);
        case FieldKind::BoundEvent:
            fail("bound events refer to engine objects and are never stored");
            return std::nullopt;
        }
        fail("unknown field kind");
        return std::nullopt;
    }

    // Each key is read as it comes, so a count larger than the bytes that follow fails at the end of them.
    std::optional<Value> curve() {
        Curve c;
        uint32_t n = 0;
        if (!count(n)) {
            return std::nullopt;
        }
        for (uint32_t i = 0; i < n; ++i) {
            float k[4];
            if (!floats(k, 4)) {
                return std::nullopt;
            }
            c.keys.push_back({k[0], k[1], k[2], k[3]});
        }
        return Value(std::move(c));
    }

    std::optional<Value> gradient() {
        Gradient g;
        uint32_t n = 0;
        if (!count(n)) {
            return std::nullopt;
        }
        for (uint32_t i = 0; i < n; ++i) {
            // Time first, then r, g, b, a: 20 bytes for each key.
            float k[5];
            if (!floats(k, 5)) {
                return std::nullopt;
            }
            g.colorKeys.push_back({k[0], Color{k[1], k[2], k[3], k[4]}});
        }
        // n is reused for the alpha keys; count() overwrites it and checks it against the bytes
        // that remain after the colour keys.
        if (!count(n)) {
            return std::nullopt;
        }
        for (uint32_t i = 0; i < n; ++i) {
            float k[2];
            if (!floats(k, 2)) {
                return std::nullopt;
            }
            g.alphaKeys.push_back({k[0], k[1]});
        }
        return Value(std::move(g));
    }

    template <class I> std::optional<Value> scalar() {
        I n = 0;
        return get(n) ? std::optional<Value>(Value(n)) : std::nullopt;
    }

    std::optional<Value> collection(FieldKind kind, const FieldInfo& f, int depth) {
        uint8_t elementKind = 0;
        uint32_t n = 0;
        if (!get(elementKind) || !count(n)) {
            return std::nullopt;
        }
        // Elements have no kind of their own, so a mismatch must be caught here: read as floats, a
        // list of int32 would have the right size and give wrong numbers. The check applies to
        // empty lists too.
        if (elementKind != static_cast<uint8_t>(f.elementKind)) {
            fail("the elements are stored as another kind");
            return std::nullopt;
        }
        ValueList list;
        ValueMap map;
        for (uint32_t i = 0; i < n; ++i) {
            std::string key;
            if (kind == FieldKind::Map && !text(key)) {
                return std::nullopt;
            }
            // A described element is read as a value in its own right, hence false and one more
            // level of depth. Without a description the container's f is passed on with element
            // set to true.
            auto v = f.element ? value(f.element->kind, *f.element, false, depth + 1)
                               : value(f.elementKind, f, true, depth);
            if (!v) {
                return std::nullopt;
            }
            if (kind == FieldKind::Map) {
                map.emplace_back(std::move(key), std::move(*v));
            } else {
                list.push_back(std::move(*v));
            }
        }
        return kind == FieldKind::Map ? Value(std::move(map)) : Value(std::move(list));
    }

    std::optional<Value> record(const TypeInfo* type, int depth) {
        std::string name;
        if (!type || !text(name)) {
            return std::nullopt;
        }
        // The stored name must equal the type in the table exactly, so renaming a type makes
        // records saved under the old name unreadable.
        if (name != type->name()) {
            fail("holds a " + name + " where a " + type->name() + " belongs");
            return std::nullopt;
        }
        RecordValue out{type, {}};
        if (!fields(*type, out, depth)) {
            return std::nullopt;
        }
        return Value(std::move(out));
    }

    std::string_view data_;
    size_t pos_ = 0;
};

} // namespace

// The version follows the magic so that decode() can turn down another layout before it interprets
// anything else. On failure error is set and no partial bytes are returned.
std::optional<std::string> BinaryRecord::encode(const RecordValue& record, std::string& error) {
    Writer w;
    w.out += kMagic;
    w.put(formatVersion);
    if (!w.record(record)) {
        error = w.error;
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, so without std::move the whole string
    // would be copied.
    return std::move(w.out);
}

// Fields absent from the bytes are simply absent from the result; no default is filled in here.
// skipped is filled while reading, so it may hold names even when the call fails.
std::optional<RecordValue> BinaryRecord::decode(std::string_view bytes, const TypeInfo& expected,
                                                std::string& error, std::vector<std::string>* skipped) {
    Reader r(bytes);
    r.skipped = skipped;
    std::string_view magic;
    uint16_t version = 0;
    std::string typeName;
    if (!r.take(kMagic.size(), magic) || magic != kMagic) {
        error = "not a saved record";
        return std::nullopt;
    }
    if (!r.get(version) || version != formatVersion) {
        // Two failures share this branch: r.error is set only when the data ended before the
        // version, otherwise the version was read and is a different one.
        error = r.error.empty() ? "format version " + std::to_string(version) + " is not supported" : r.error;
        return std::nullopt;
    }
    if (!r.text(typeName)) {
        error = r.error;
        return std::nullopt;
    }
    if (typeName != expected.name()) {
        error = "holds a " + typeName + ", not a " + expected.name();
        return std::nullopt;
    }
    // The result points to expected, so that type must outlive it.
    RecordValue out{&expected, {}};
    if (!r.fields(expected, out, 0)) {
        error = r.error;
        return std::nullopt;
    }
    // The outermost record has no stored length, so extra bytes behind its last field can only be
    // noticed here.
    if (!r.atEnd()) {
        error = "bytes left over after the record";
        return std::nullopt;
    }
    return out;
}

} // namespace engine
