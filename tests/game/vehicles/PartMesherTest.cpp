// PartMesher and SurfaceAtlas: a part split into its named faces, placed with the game's Euler
// order, mirrored with its surfaces swapped; a surface's faces laid out in one mask at an even
// texel size.

#include "game/vehicles/ContentNames.h"
#include "game/vehicles/PartMesher.h"
#include "game/vehicles/SurfaceAtlas.h"

#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace Common::BaseLogic::Game::Content;
using engine::render::MeshData;

namespace {

glm::vec3 MeanNormal(const MeshData& m) {
    glm::vec3 sum(0.0f);
    for (const glm::vec3& n : m.normals) sum += n;
    return glm::normalize(sum);
}

PartDescription Part(PrimitiveShape shape) {
    PartDescription p;
    p.shape = shape;
    p.size = glm::vec3(1.0f, 0.6f, 2.0f);
    p.radius = 0.3f;
    p.height = 0.5f;
    p.tube = 0.1f;
    return p;
}

} // namespace

// Every shape yields exactly the faces it names, one piece each, and the flat ones face the way
// their names say.
TEST(PartMesher, EveryShapeYieldsTheFacesItNames) {
    const struct {
        PrimitiveShape shape;
        std::map<std::string, glm::vec3> facing;  // expected mean normal of the flat faces
    } cases[] = {
        {PrimitiveShape::Box, {{"+x", {1, 0, 0}}, {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}}, {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}}, {"-z", {0, 0, -1}}}},
        {PrimitiveShape::RoundedBox, {{"+x", {1, 0, 0}}, {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}}, {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}}, {"-z", {0, 0, -1}}}},
        {PrimitiveShape::Wedge, {{"+x", {1, 0, 0}}, {"-x", {-1, 0, 0}}, {"-y", {0, -1, 0}}, {"-z", {0, 0, -1}}}},
        {PrimitiveShape::Cylinder, {{"top", {0, 1, 0}}, {"bottom", {0, -1, 0}}}},
        {PrimitiveShape::Cone, {{"bottom", {0, -1, 0}}}},
        {PrimitiveShape::Sphere, {}},
        {PrimitiveShape::Plane, {{"all", {0, 1, 0}}}},
        {PrimitiveShape::Torus, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ShapeName(c.shape)));
        const std::vector<PartPiece> pieces = PartMesher::Mesh(Part(c.shape));
        std::multiset<std::string> got;
        for (const PartPiece& p : pieces) got.insert(p.face);
        const auto names = PartMesher::FaceNames(c.shape);
        EXPECT_EQ(got, std::multiset<std::string>(names.begin(), names.end()));
        for (const PartPiece& p : pieces) {
            if (!c.facing.count(p.face)) continue;
            EXPECT_GT(glm::dot(MeanNormal(p.mesh), c.facing.at(p.face)), 0.99f) << p.face;
        }
    }
}

// Rotations are Euler degrees applied Z, then X, then Y, like every rotation of the game.
TEST(PartMesher, FacesAreTurnedInTheGameEulerOrder) {
    const struct {
        glm::vec3 rotation;
        const char* face;
        glm::vec3 facing;
    } cases[] = {
        {{0, 90, 0}, "+x", {0, 0, -1}},   // a quarter turn about Y takes +X to -Z
        {{0, 90, 0}, "+z", {1, 0, 0}},
        {{90, 0, 0}, "+y", {0, 0, 1}},    // pitching down by 90 takes up to forward
        {{90, 90, 0}, "+y", {1, 0, 0}},   // X first, then Y: up -> forward -> right
        {{0, 0, 90}, "+y", {-1, 0, 0}},   // rolling by 90 takes up to the left
        {{0, 90, 90}, "+y", {0, 0, 1}},   // Z first, then Y: up -> left -> forward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " turned by " + std::to_string(c.rotation.x) + "," +
                     std::to_string(c.rotation.y) + "," + std::to_string(c.rotation.z));
        PartDescription part = Part(PrimitiveShape::Box);
        part.rotation = c.rotation;
        part.position = glm::vec3(3.0f, 1.0f, -2.0f);
        bool found = false;
        for (const PartPiece& p : PartMesher::Mesh(part)) {
            if (p.face != c.face) continue;
            found = true;
            EXPECT_GT(glm::dot(MeanNormal(p.mesh), c.facing), 0.99f);
            const glm::vec3 centre = p.mesh.bounds().center();
            EXPECT_GT(glm::dot(centre - part.position, c.facing), 0.25f) << "the face lies on that side of the part";
        }
        EXPECT_TRUE(found);
    }
}

TEST(PartMesher, FacesGoToTheirSurfacesAndAMirroredCopySwapsLeftAndRight) {
    PartDescription wheel = Part(PrimitiveShape::Cylinder);
    wheel.rotation = {0, 0, 90};  // axle along X, "top" facing -X
    wheel.position = {-0.8f, 0.3f, 1.0f};
    wheel.surface = "tyres";
    wheel.faces = {{"top", "wheels_left"}, {"bottom", ""}};
    wheel.mirror = true;
    wheel.color = glm::vec4(0.2f, 0.3f, 0.4f, 1.0f);
    const std::vector<PartPiece> pieces = PartMesher::Mesh(wheel);
    ASSERT_EQ(pieces.size(), 6u);
    std::map<std::pair<std::string, bool>, const PartPiece*> byFace;
    for (const PartPiece& p : pieces) byFace[{p.face, p.mirrored}] = &p;

    const PartPiece& outerLeft = *byFace.at({"top", false});
    const PartPiece& outerRight = *byFace.at({"top", true});
    EXPECT_EQ(outerLeft.surface, "wheels_left");
    EXPECT_EQ(outerRight.surface, "wheels_right");
    EXPECT_GT(glm::dot(MeanNormal(outerLeft.mesh), glm::vec3(-1, 0, 0)), 0.99f);
    EXPECT_GT(glm::dot(MeanNormal(outerRight.mesh), glm::vec3(1, 0, 0)), 0.99f) << "the copy faces out on its own side";
    EXPECT_NEAR(outerRight.mesh.bounds().center().x, -outerLeft.mesh.bounds().center().x, 1e-5f);
    EXPECT_EQ(byFace.at({"side", false})->surface, "tyres") << "faces not named take the part's surface";
    EXPECT_EQ(byFace.at({"side", true})->surface, "tyres") << "a name without left or right stays";
    EXPECT_EQ(byFace.at({"bottom", false})->surface, "") << "\"\" keeps a face plain";
    for (const PartPiece& p : pieces) {
        ASSERT_EQ(p.mesh.colors.size(), p.mesh.positions.size());
        EXPECT_EQ(p.mesh.colors.front(), wheel.color);
        EXPECT_EQ(p.material, MaterialKind::Paint);
    }
    // The mirrored copy keeps its triangles' fronts outside: (b - a) x (c - a) along the normals.
    for (std::size_t t = 0; t + 2 < outerRight.mesh.indices.size(); t += 3) {
        const auto& m = outerRight.mesh;
        const glm::vec3 face = glm::cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                                          m.positions[m.indices[t + 2]] - m.positions[m.indices[t]]);
        if (glm::length(face) < 1e-9f) continue;
        EXPECT_GT(glm::dot(face, m.normals[m.indices[t]]), 0.0f);
    }
}

TEST(PartMesher, MirroredSurfaceNames) {
    EXPECT_EQ(PartMesher::MirrorSurfaceName("wheels_left"), "wheels_right");
    EXPECT_EQ(PartMesher::MirrorSurfaceName("right_door"), "left_door");
    EXPECT_EQ(PartMesher::MirrorSurfaceName("roof"), "roof");
    EXPECT_EQ(PartMesher::MirrorSurfaceName(""), "");
}

// [SECTION] SurfaceAtlas

namespace {

struct ChartBox {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    float metresU = 0, metresV = 0;
};

// The uv box of each face of a box mesh (4 vertices a face in the render layer's box).
std::vector<ChartBox> FaceBoxes(const MeshData& m) {
    std::vector<ChartBox> boxes(m.positions.size() / 4);
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        ChartBox& b = boxes[v / 4];
        b.lo = glm::min(b.lo, m.uvs[v]);
        b.hi = glm::max(b.hi, m.uvs[v]);
    }
    return boxes;
}

} // namespace

TEST(SurfaceAtlas, LaysFacesOutWithoutOverlapAtOneTexelSize) {
    // A long flat box (faces of very different sizes) and a small cube beside it.
    MeshData mesh = engine::render::primitives::box({3.0f, 0.2f, 1.0f});
    mesh.append(engine::render::primitives::box({0.3f, 0.3f, 0.3f}), glm::translate(glm::mat4(1.0f), glm::vec3(4, 0, 0)));
    const glm::vec3 sizes[12] = {{1.0f, 0.2f, 0}, {1.0f, 0.2f, 0}, {3.0f, 1.0f, 0}, {3.0f, 1.0f, 0}, {3.0f, 0.2f, 0}, {3.0f, 0.2f, 0},
                                 {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}};
    const int side = 128, gutter = 2;
    const SurfaceAtlasResult r = SurfaceAtlas::Pack(mesh, side, side, gutter);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.charts, 12);
    EXPECT_GT(r.usedShare, 0.4f) << "the search fills a good part of the mask";
    EXPECT_LE(r.usedShare, 1.0f);

    const std::vector<ChartBox> boxes = FaceBoxes(mesh);
    ASSERT_EQ(boxes.size(), 12u);
    const float g = static_cast<float>(gutter) / side;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE("face " + std::to_string(i));
        const ChartBox& b = boxes[i];
        EXPECT_GE(b.lo.x, g - 1e-6f);
        EXPECT_GE(b.lo.y, g - 1e-6f);
        EXPECT_LE(b.hi.x, 1.0f - g + 1e-6f);
        EXPECT_LE(b.hi.y, 1.0f - g + 1e-6f);
        // The same texels per metre on every face, within the rounding to whole texels.
        const glm::vec2 texels = (b.hi - b.lo) * static_cast<float>(side);
        const float along = std::max(sizes[i].x, sizes[i].y), across = std::min(sizes[i].x, sizes[i].y);
        EXPECT_NEAR(std::max(texels.x, texels.y), along * r.texelsPerMetre, 1.01f);
        EXPECT_NEAR(std::min(texels.x, texels.y), across * r.texelsPerMetre, 1.01f);
        for (std::size_t k = 0; k < i; ++k) {
            const ChartBox& o = boxes[k];
            // Two gutters apart: the boxes grown by one gutter do not meet.
            const bool apart = b.hi.x + g <= o.lo.x - g + 1e-6f || o.hi.x + g <= b.lo.x - g + 1e-6f ||
                               b.hi.y + g <= o.lo.y - g + 1e-6f || o.hi.y + g <= b.lo.y - g + 1e-6f;
            EXPECT_TRUE(apart) << "faces " << i << " and " << k << " overlap";
        }
    }
}

TEST(SurfaceAtlas, AFaceOfNoAreaGetsNoRoomAndTooManyFacesFail) {
    MeshData flat = engine::render::primitives::plane({0.0f, 1.0f});
    ASSERT_TRUE(SurfaceAtlas::Pack(flat, 64, 64, 2).ok);
    for (const glm::vec2& uv : flat.uvs) EXPECT_EQ(uv, flat.uvs.front()) << "collapsed to a point";
    EXPECT_FLOAT_EQ(SurfaceAtlas::Area(flat), 0.0f);

    MeshData many;
    for (int i = 0; i < 40; ++i) many.append(engine::render::primitives::box({1, 1, 1}));  // 240 faces
    const MeshData before = many;
    EXPECT_FALSE(SurfaceAtlas::Pack(many, 32, 32, 2).ok) << "240 faces with gutters cannot fit 32 x 32";
    EXPECT_EQ(many.uvs, before.uvs) << "a failed pack leaves the uvs alone";
    EXPECT_TRUE(SurfaceAtlas::Pack(many, 512, 512, 2).ok);
}

TEST(SurfaceAtlas, LayoutAreaCountsTheBoxesTheFacesNeed) {
    // A box's faces fill their boxes; a cylinder's caps are discs in square boxes.
    const MeshData box = engine::render::primitives::box({2.0f, 1.0f, 0.5f});
    EXPECT_NEAR(SurfaceAtlas::LayoutArea(box), SurfaceAtlas::Area(box), 1e-4f);
    EXPECT_NEAR(SurfaceAtlas::Area(box), 2 * (2.0f + 1.0f + 0.5f), 1e-4f);
    const MeshData can = engine::render::primitives::cylinder(0.5f, 1.0f, 48);
    const float caps = 2 * 1.0f * 1.0f, side = 2 * 3.14159f * 0.5f * 1.0f;
    EXPECT_NEAR(SurfaceAtlas::LayoutArea(can), caps + side, 0.05f);
    EXPECT_LT(SurfaceAtlas::Area(can), SurfaceAtlas::LayoutArea(can) - 0.3f);
}

TEST(SurfaceAtlas, MaskSideFollowsTheArea) {
    const struct {
        float area, density;
        int expected;
    } cases[] = {
        {0.0f, 64, 64}, {0.7f, 64, 64}, {1.5f, 64, 128}, {6.0f, 64, 256}, {20.0f, 64, 512}, {200.0f, 64, 512}, {6.0f, 16, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SurfaceAtlas::ChooseMaskSide(c.area, c.density, 64, 512), c.expected) << c.area << " m2 at " << c.density;
    }
}

// A split part is cut by the side of the vehicle each triangle faces, after placement, so a
// round part can be washed a side per step.
TEST(PartMesher, ASplitPartIsCutByTheSidesOfTheVehicle) {
    for (const PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Torus}) {
        SCOPED_TRACE(std::string(ShapeName(shape)));
        PartDescription part = Part(shape);
        part.split = true;
        part.rotation = {90, 30, 0};  // names stay in the vehicle's frame whatever the turn
        part.position = {-1.0f, 1.0f, 0.5f};
        part.faces = {{"-x", "hull_left"}};
        part.mirror = true;
        const auto names = PartMesher::FaceNames(shape, true);
        EXPECT_EQ(names.size(), 6u);
        const std::map<std::string, glm::vec3> axis{{"+x", {1, 0, 0}}, {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
                                                    {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}}, {"-z", {0, 0, -1}}};
        std::set<std::string> seen;
        std::size_t triangles = 0;
        for (const PartPiece& p : PartMesher::Mesh(part)) {
            if (!p.mirrored) {
                seen.insert(p.face);
                triangles += p.mesh.triangle_count();
                // Every triangle faces its side more than any other.
                for (std::size_t t = 0; t + 2 < p.mesh.indices.size(); t += 3) {
                    const glm::vec3 n = p.mesh.normals[p.mesh.indices[t]] + p.mesh.normals[p.mesh.indices[t + 1]] +
                                        p.mesh.normals[p.mesh.indices[t + 2]];
                    const glm::vec3 a = axis.at(p.face);
                    for (const auto& [name, other] : axis) EXPECT_GE(glm::dot(n, a) + 1e-4f, glm::dot(n, other));
                }
                EXPECT_EQ(p.surface, p.face == "-x" ? "hull_left" : "");
            } else if (p.face == "-x") {
                EXPECT_EQ(p.surface, "hull_right") << "the copy of the left side is the right side";
                EXPECT_GT(glm::dot(MeanNormal(p.mesh), glm::vec3(1, 0, 0)), 0.5f);
            }
        }
        EXPECT_EQ(triangles, PartMesher::Shape(part).triangle_count()) << "no triangle lost or doubled";
        if (shape == PrimitiveShape::Sphere) {
            EXPECT_EQ(seen.size(), 6u);
        }
    }
}
