#pragma once
// Small builders for the painting kit's tests: surfaces from the kit's primitive shapes, and a
// way to look at a surface's texels in world space.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/paint/AtlasPacker.h"
#include "engine/paint/PaintMesh.h"
#include "engine/paint/PaintSurface.h"

namespace paint_test {

using namespace engine::paint;

// A square plane of `size` units in the XY plane at z = 0, facing +Z, its mask `texels` a side.
inline PaintMesh wall_mesh(float size, const glm::vec3& centre = glm::vec3(0.0f)) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), centre) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    return shapes::plane(size, size).transformed(m);
}

inline std::unique_ptr<PaintSurface> make_surface(const PaintMesh& mesh, int texels, const std::string& label = "test",
                                                  float dilation = 1.5f) {
    PaintSurfaceSettings s;
    s.width = s.height = texels;
    s.label = label;
    s.dilation_texels = dilation;
    return PaintSurface::create(mesh, s);
}

// A box packed into one atlas (six charts), `texels` a side.
inline std::unique_ptr<PaintSurface> make_box_surface(const glm::vec3& size, int texels, float dilation = 1.5f) {
    const PaintMesh parts[] = {shapes::box(size)};
    AtlasSettings a;
    a.width = a.height = texels;
    auto packed = AtlasPacker::pack(parts, a, "test box");
    if (!packed) return nullptr;
    return make_surface(packed->mesh, texels, "test box", dilation);
}

// Number of covered texels for which `pred(texel, dirt)` holds.
inline std::size_t count_texels(const PaintSurface& surface,
                                const std::function<bool(const BakedTexel&, std::uint8_t)>& pred) {
    std::size_t n = 0;
    for (const BakedTexel& t : surface.texels()) n += pred(t, surface.texel(t.x, t.y)) ? 1 : 0;
    return n;
}

inline glm::vec3 normal_of(const BakedTexel& t) {
    return glm::vec3(t.normal[0], t.normal[1], t.normal[2]) / 127.0f;
}

} // namespace paint_test
