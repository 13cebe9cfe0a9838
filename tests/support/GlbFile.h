#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// Small glTF files made in tests: a JSON description and one binary buffer, packed as a .glb (or as a
// .gltf with the buffer as a data URI). Tests build a valid file, then change its JSON, its buffer or
// its packed bytes to see what the reader makes of a file that lies.
struct GlbFile {
    nlohmann::json json;
    std::string bin;

    // Appends raw values to the buffer (4-byte aligned) and returns their offset.
    template <class T> size_t append(const std::vector<T>& values) {
        while (bin.size() % 4 != 0) {
            bin.push_back('\0');
        }
        const size_t at = bin.size();
        bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        return at;
    }
    // A buffer view over bytes appended at `offset`, and an accessor of `count` elements over it.
    int accessor(size_t offset, size_t bytes, int componentType, size_t count, const char* type) {
        json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        json["accessors"].push_back({{"bufferView", json["bufferViews"].size() - 1},
                                     {"componentType", componentType},
                                     {"count", count},
                                     {"type", type}});
        return static_cast<int>(json["accessors"].size() - 1);
    }
    template <class T>
    int add(const std::vector<T>& values, int componentType, size_t perElement, const char* type) {
        const size_t at = append(values);
        return accessor(at, values.size() * sizeof(T), componentType, values.size() / perElement, type);
    }

    // The .glb's JSON text, with the buffer's entry.
    std::string glbJson() const {
        nlohmann::json j = json;
        j["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}}});
        return j.dump();
    }
    std::string glb() const { return pack(glbJson(), bin); }

    // A .glb of the JSON text and the binary chunk's bytes (each padded to four bytes).
    static std::string pack(std::string text, std::string data) {
        while (text.size() % 4 != 0) {
            text.push_back(' ');
        }
        while (data.size() % 4 != 0) {
            data.push_back('\0');
        }
        std::string out;
        const auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out.append("glTF");
        u32(2);
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + data.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);
        out += text;
        u32(static_cast<uint32_t>(data.size()));
        u32(0x004E4942);
        out += data;
        return out;
    }

    // The JSON text of an object with `extras` (JSON text too) put first; written as text, so that any
    // nesting can be made without recursing.
    static std::string withExtras(const std::string& object, const std::string& extras) {
        return "{\"extras\":" + extras + "," + object.substr(1);
    }

    std::string gltf() const {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string encoded;
        for (size_t i = 0; i < bin.size(); i += 3) {
            uint32_t v = static_cast<uint8_t>(bin[i]) << 16;
            v |= i + 1 < bin.size() ? static_cast<uint8_t>(bin[i + 1]) << 8 : 0;
            v |= i + 2 < bin.size() ? static_cast<uint8_t>(bin[i + 2]) : 0;
            encoded += digits[(v >> 18) & 63];
            encoded += digits[(v >> 12) & 63];
            encoded += i + 1 < bin.size() ? digits[(v >> 6) & 63] : '=';
            encoded += i + 2 < bin.size() ? digits[v & 63] : '=';
        }
        nlohmann::json j = json;
        j["buffers"] = nlohmann::json::array(
            {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + encoded}}});
        return j.dump();
    }
};

// A valid two-joint model: "Bar", a strip 1 m wide and 2 m tall standing on the origin, in two submeshes
// (the lower square red, the upper one with a texture "Bar.png"), skinned to "Root" at the origin and
// "Tip" 1 m above it; the middle row of vertices is shared half and half. A clip "Bend" turns Tip
// (linear) and moves Root (step). glTF's frame: +X is the model's left.
struct SkinnedBar {
    GlbFile file;
    size_t indexOffset = 0; // of the lower square's six 16-bit indices in the buffer
    size_t jointOffset = 0; // of the eight-bit joint indices, four per vertex

    SkinnedBar() {
        constexpr int kFloat = 5126, kUShort = 5123, kUByte = 5121;
        auto& j = file.json;
        j["asset"] = {{"version", "2.0"}};
        const std::vector<float> positions{0.5f,  0, 0, -0.5f, 0, 0, 0.5f,  1, 0,
                                           -0.5f, 1, 0, 0.5f,  2, 0, -0.5f, 2, 0};
        std::vector<float> normals;
        for (int i = 0; i < 6; ++i) {
            normals.insert(normals.end(), {0, 0, 1});
        }
        // glTF's v runs down the picture: the top of the bar shows the top of its texture.
        const std::vector<float> uvs{0, 1, 1, 1, 0, 0.5f, 1, 0.5f, 0, 0, 1, 0};
        // Counter-clockwise seen from +Z, as glTF's front faces are.
        const std::vector<uint16_t> lower{0, 3, 1, 0, 2, 3};
        const std::vector<uint16_t> upper{2, 5, 3, 2, 4, 5};
        const std::vector<uint8_t> joints{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                          0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const std::vector<float> weights{1,    0,    0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0,
                                         0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1,    0,    0, 0};
        const int p = file.add(positions, kFloat, 3, "VEC3");
        const int n = file.add(normals, kFloat, 3, "VEC3");
        const int t = file.add(uvs, kFloat, 2, "VEC2");
        indexOffset = file.bin.size();
        const int il = file.add(lower, kUShort, 1, "SCALAR");
        const int iu = file.add(upper, kUShort, 1, "SCALAR");
        jointOffset = file.bin.size();
        const int jo = file.add(joints, kUByte, 4, "VEC4");
        const int w = file.add(weights, kFloat, 4, "VEC4");
        const nlohmann::json attributes = {
            {"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}, {"JOINTS_0", jo}, {"WEIGHTS_0", w}};
        j["meshes"] = {{{"name", "Bar"},
                        {"primitives",
                         {{{"attributes", attributes}, {"indices", il}, {"material", 0}},
                          {{"attributes", attributes}, {"indices", iu}, {"material", 1}}}}}};
        j["materials"] = {
            {{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
            {{"name", "Textured"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
        j["textures"] = {{{"source", 0}}};
        j["images"] = {{{"uri", "Bar.png"}}};
        const std::vector<float> inverseBind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                                             1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
        const int ib = file.add(inverseBind, kFloat, 16, "MAT4");
        j["skins"] = {{{"name", "Skeleton"}, {"joints", {1, 2}}, {"inverseBindMatrices", ib}}};
        j["nodes"] = {{{"name", "Bar"}, {"mesh", 0}, {"skin", 0}},
                      {{"name", "Root"}, {"children", {2}}},
                      {{"name", "Tip"}, {"translation", {0, 1, 0}}}};
        j["scenes"] = {{{"nodes", {0, 1}}}};
        const std::vector<float> times{0, 1};
        const std::vector<float> turns{0, 0, 0, 1, 0, 0, 0.7071068f, 0.7071068f};
        const std::vector<float> moves{0, 0, 0, 1, 0, 0};
        const int ti = file.add(times, kFloat, 1, "SCALAR");
        const int tr = file.add(turns, kFloat, 4, "VEC4");
        const int mo = file.add(moves, kFloat, 3, "VEC3");
        j["animations"] = {
            {{"name", "Bend"},
             {"samplers",
              {{{"input", ti}, {"output", tr}}, {{"input", ti}, {"output", mo}, {"interpolation", "STEP"}}}},
             {"channels",
              {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
               {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}};
    }
};

} // namespace testing_support
