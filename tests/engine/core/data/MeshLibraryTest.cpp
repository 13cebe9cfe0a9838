#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/data/MeshLibrary.h"
#include "support/CoreFixture.h"

namespace {

using engine::MeshData;
using engine::MeshLibrary;

constexpr float pi = std::numbers::pi_v<float>;

glm::vec3 faceNormal(const MeshData& m, size_t t) {
    const glm::vec3& a = m.positions[m.indices[3 * t]];
    const glm::vec3& b = m.positions[m.indices[3 * t + 1]];
    const glm::vec3& c = m.positions[m.indices[3 * t + 2]];
    // Not normalised: twice the triangle's area, pointing out of its front.
    return glm::cross(b - a, c - a);
}

// The volume enclosed, positive when every triangle winds clockwise seen from outside (the numeric
// cross product of its edges points out).
float signedVolume(const MeshData& m) {
    double sum = 0;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3& a = m.positions[m.indices[3 * t]];
        sum += glm::dot(a, faceNormal(m, t)) / 6.0;
    }
    return static_cast<float>(sum);
}

// Whether the surface is closed: once vertices at the same place are merged (seams double them), every
// edge is used once in each direction, by two triangles that agree on the winding.
::testing::AssertionResult closedAndConsistent(const MeshData& m) {
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> id(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 q = glm::round(m.positions[i] * 1e4f);
        id[i] = welded.emplace(std::tuple{long(q.x), long(q.y), long(q.z)}, int(welded.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        for (int e = 0; e < 3; ++e) {
            ++edges[{id[m.indices[3 * t + e]], id[m.indices[3 * t + (e + 1) % 3]]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) {
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " is used " << count
                   << " times, backwards " << (back == edges.end() ? 0 : back->second);
        }
    }
    return ::testing::AssertionSuccess();
}

// What every mesh must hold: sizes that match, indices in range, unit normals that agree with their
// triangles' fronts, UVs within the square, and no triangle without area.
void expectWellFormed(const MeshData& m) {
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (uint32_t i : m.indices) {
        ASSERT_LT(i, m.positions.size());
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-5f) << "vertex " << i;
        EXPECT_TRUE(m.uvs[i].x >= 0 && m.uvs[i].x <= 1 && m.uvs[i].y >= 0 && m.uvs[i].y <= 1)
            << "vertex " << i;
    }
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 n = faceNormal(m, t);
        ASSERT_GT(glm::length(n), 1e-6f) << "triangle " << t << " has no area";
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(glm::dot(glm::normalize(n), m.normals[m.indices[3 * t + k]]), 0.5f)
                << "triangle " << t << " is wound against its normals";
        }
    }
}

void expectBounds(const MeshData& m, const glm::vec3& lo, const glm::vec3& hi) {
    glm::vec3 min(1e9f), max(-1e9f);
    for (const glm::vec3& p : m.positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    EXPECT_TRUE(coretest::near(min, lo, 1e-5f));
    EXPECT_TRUE(coretest::near(max, hi, 1e-5f));
}

TEST(MeshLibraryTest, ClosedMeshesEncloseTheirVolumeWithNormalsOutward) {
    const struct {
        const char* name;
        glm::vec3 lo, hi;
        float volume; // of the exact solid; the mesh's facets hold a little less
        float tolerance;
    } cases[] = {
        {"Cube", glm::vec3(-0.5f), glm::vec3(0.5f), 1.0f, 1e-5f},
        {"Sphere", glm::vec3(-0.5f), glm::vec3(0.5f), 4.0f / 3.0f * pi * 0.125f, 0.04f},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, pi * 0.25f + 4.0f / 3.0f * pi * 0.125f, 0.04f},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, pi * 0.25f * 2.0f, 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshLibrary::builtIn(c.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, c.name);
        expectWellFormed(*mesh);
        expectBounds(*mesh, c.lo, c.hi);
        EXPECT_TRUE(closedAndConsistent(*mesh));
        const float volume = signedVolume(*mesh);
        EXPECT_GT(volume, c.volume * (1 - c.tolerance));
        EXPECT_LE(volume, c.volume * (1 + 1e-5f));
        // Convex and around the origin: an outward normal points away from it.
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            EXPECT_GT(glm::dot(mesh->normals[i], mesh->positions[i]), 0.0f) << "vertex " << i;
        }
    }
}

TEST(MeshLibraryTest, FlatMeshesFaceTheirSideAndCoverTheirArea) {
    const struct {
        const char* name;
        glm::vec3 lo, hi;
        glm::vec3 facing;
        float area;
        size_t vertices, triangles;
    } cases[] = {
        {"Plane", {-5, 0, -5}, {5, 0, 5}, {0, 1, 0}, 100.0f, 121, 200},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}, 1.0f, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshLibrary::builtIn(c.name);
        ASSERT_NE(mesh, nullptr);
        expectWellFormed(*mesh);
        expectBounds(*mesh, c.lo, c.hi);
        EXPECT_EQ(mesh->positions.size(), c.vertices);
        EXPECT_EQ(mesh->triangleCount(), c.triangles);
        float area = 0;
        for (size_t t = 0; t < mesh->triangleCount(); ++t) {
            const glm::vec3 n = faceNormal(*mesh, t);
            EXPECT_TRUE(coretest::near(glm::normalize(n), c.facing, 1e-5f)) << "triangle " << t;
            area += glm::length(n) / 2;
        }
        EXPECT_NEAR(area, c.area, 1e-3f);
        for (const glm::vec3& n : mesh->normals) {
            EXPECT_TRUE(coretest::near(n, c.facing));
        }
    }
    // A camera looking along +Z sees the quad's u grow to its right (+X) and v upwards (+Y).
    auto quad = MeshLibrary::builtIn("Quad");
    for (size_t i = 0; i < quad->positions.size(); ++i) {
        EXPECT_TRUE(coretest::near(glm::vec3(quad->uvs[i] - 0.5f, 0), quad->positions[i]));
    }
}

TEST(MeshLibraryTest, NamesAreAnsweredInOnePlaceAndMeshesAreShared) {
    for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
        EXPECT_TRUE(MeshLibrary::exists(name)) << name;
        EXPECT_EQ(MeshLibrary::builtIn(name), MeshLibrary::builtIn(name)) << name;
    }
    for (const char* name : {"", "cube", "Teapot", "Sphere "}) {
        EXPECT_FALSE(MeshLibrary::exists(name)) << name;
        EXPECT_EQ(MeshLibrary::builtIn(name), nullptr) << name;
    }
}

} // namespace
