// GlesRenderer: OpenGL ES 3.0 drawing.
//
// Index
//   [SECTION] shaders
//   [SECTION] GL helpers
//   [SECTION] GPU copies of meshes and textures
//   [SECTION] frame
//   [SECTION] scene: meshes, sky, particles
//   [SECTION] UI
//   [SECTION] read back

#include "engine/backend/sdl/GlesRenderer.h"

#include "engine/render/Texture.h"
#include "engine/services/Log.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine::render {
namespace {

// [SECTION] shaders

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * world;
}
)";

// The lighting here is mirrored on the CPU by render::lit_color (Lighting.h): change both together.
const char* kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_base_color;
uniform sampler2D u_texture;
uniform vec4 u_uv_transform;
#ifdef DIRT
uniform sampler2D u_dirt_mask;
uniform sampler2D u_grime;
uniform vec4 u_grime_color;
uniform float u_grime_scale;
uniform vec3 u_dirt_glow;
#endif
uniform vec4 u_tint;
uniform vec3 u_emission;
uniform float u_gloss;
uniform float u_shininess;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_camera_pos;
uniform vec3 u_fog;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    vec4 albedo = u_base_color * v_color * texture(u_texture, v_uv * u_uv_transform.xy + u_uv_transform.zw);
    float clean = 1.0;
#ifdef DIRT
    float dirt = texture(u_dirt_mask, v_uv).r;
    vec4 grime = u_grime_color * texture(u_grime, v_uv * u_grime_scale);
    float cover = clamp(dirt * grime.a, 0.0, 1.0);
    albedo.rgb = mix(albedo.rgb, grime.rgb, cover);
    clean = 1.0 - cover;
#endif
    vec3 color;
#ifdef UNLIT
    color = albedo.rgb;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 to_eye = normalize(u_camera_pos - v_world);
    float ndl = max(dot(n, u_light_dir), 0.0);
    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    color = albedo.rgb * (ambient + u_light_color * ndl);
    vec3 h = normalize(u_light_dir + to_eye);
    float spec = pow(max(dot(n, h), 0.0), u_shininess) * (ndl > 0.0 ? 1.0 : 0.0);
    float fresnel = pow(1.0 - max(dot(n, to_eye), 0.0), 4.0);
    color += (u_light_color * spec + u_ambient_sky * fresnel * 0.6) * u_gloss * clean;
#endif
    color = color * u_tint.rgb + u_emission;
#ifdef DIRT
    color += u_dirt_glow * (1.0 - clean);
#endif
    float fog = u_fog.z * clamp((length(v_world - u_camera_pos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    color = mix(color, u_fog_color, fog);
    o_color = vec4(color, albedo.a * u_tint.a);
}
)";

// Takes positions that are already in clip space. With z and w both 1 the depth comes out as 1.0,
// the farthest value, so the sky passes the GL_LEQUAL test only where nothing nearer has been
// drawn.
const char* kSkyVertex = R"(
layout(location = 0) in vec2 a_position;
out vec2 v_ndc;
void main() {
    v_ndc = a_position;
    gl_Position = vec4(a_position, 1.0, 1.0);
}
)";

// Colours a pixel by the height of its view ray. The far-plane point is unprojected, divided by w
// and taken relative to the camera; u_shape holds the horizon height in x and the softness in y.
// With horizon 0 and softness 0.5, a ray with dir.y = 0.125 gives k = 0.25, and sqrt makes that an
// even mix of horizon and top. The 0.01 floor keeps a zero softness from dividing by zero.
const char* kSkyFragment = R"(
precision highp float;
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera_pos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec2 u_shape;
out vec4 o_color;
void main() {
    vec4 far_point = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_pos);
    float k = clamp((dir.y - u_shape.x) / max(u_shape.y, 0.01), -1.0, 1.0);
    vec3 c = k >= 0.0 ? mix(u_horizon, u_top, sqrt(k)) : mix(u_horizon, u_bottom, smoothstep(0.0, 1.0, -k));
    // A touch of noise keeps the gradient from banding in 8 bits.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    o_color = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// There is no model matrix because build_billboards has already placed the quad corners in the
// world, turned by the camera vectors it is given. Only the view-projection is left to apply.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The texture is premultiplied (as the default dot is), the vertex colour straight. Premultiplied
// output: alpha-blended systems write their alpha, additive ones write 0, so one blend function
// (ONE, ONE_MINUS_SRC_ALPHA) serves both.
const char* kParticleFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_additive;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = vec4(v_color.rgb * v_color.a * t.rgb, v_color.a * t.a * (1.0 - u_additive));
}
)";

// Maps canvas units, with y running down, to clip space, with y running up: on a 200 x 100 canvas
// the point (50, 25) becomes (-0.5, 0.5). The colour is premultiplied here, which is what
// draw_ui's blend function (ONE, ONE_MINUS_SRC_ALPHA) expects.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_glyph;
uniform vec2 u_canvas;
out vec2 v_uv;
out vec4 v_color;
out float v_glyph;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_glyph = a_glyph;
    gl_Position = vec4(a_position.x / u_canvas.x * 2.0 - 1.0, 1.0 - a_position.y / u_canvas.y * 2.0, 0.0, 1.0);
}
)";

// The per-vertex flag picks the source, so text and pictures can share one draw call. A glyph page
// gives coverage in its red channel, and scaling the whole premultiplied colour by it keeps the
// colour premultiplied; other quads multiply by the texture's four channels.
const char* kUiFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_glyph;
uniform sampler2D u_texture;
uniform sampler2D u_glyphs;
out vec4 o_color;
void main() {
    if (v_glyph > 0.5) {
        o_color = v_color * texture(u_glyphs, v_uv).r;
    } else {
        o_color = v_color * texture(u_texture, v_uv);
    }
}
)";

// [SECTION] GL helpers

GLuint compile(GLenum type, const std::string& source, const char* what) {
    // Returns the shader's name, or 0 after logging the driver's message. On failure the shader
    // object is deleted here, so the caller has nothing to free for a 0.
    const GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // One byte less than the buffer is offered, and the buffer starts zeroed, so the text ends
        // in a zero whatever the driver writes.
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        Log::error(std::string("GlesRenderer: shader '") + what + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources that share the same defines, or returns 0 with the reason
// logged. The #version line has to come first in a GLSL ES 3.00 source, so the defines go after it
// and before the shader text.
GLuint link_program(const char* vs, const char* fs, const std::string& defines, const char* what) {
    const std::string head = "#version 300 es\n" + defines;
    const GLuint v = compile(GL_VERTEX_SHADER, head + vs, what);
    const GLuint f = compile(GL_FRAGMENT_SHADER, head + fs, what);
    // Both stages are compiled before this test, so one run logs the errors of both. The one that
    // did compile is freed here.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader deleted while attached lives on until its program goes, so the program is now the
    // sole thing to keep track of.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        Log::error(std::string("GlesRenderer: program '") + what + "' does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One compiled variant of the mesh shader with its uniform locations. The locations have no value
// until build() has succeeded; a uniform that the variant's defines leave out gets -1, and GL
// ignores writes to location -1. That is why draw_scene can set lighting values on an unlit
// variant without asking which one it has.
struct MeshProgram {
    GLuint id = 0;
    GLint model, view_proj, normal_matrix, base_color, texture, uv_transform, dirt_mask, grime, grime_color,
        grime_scale, dirt_glow, tint, emission, gloss, shininess, light_dir, light_color, ambient_sky, ambient_ground,
        camera_pos, fog, fog_color;

    // Links the variant, looks up the locations by name and assigns the texture units. On false
    // the id is 0 and the locations are unset, so the variant must not be drawn with.
    bool build(const std::string& defines) {
        id = link_program(kMeshVertex, kMeshFragment, defines, "mesh");
        if (!id) return false;
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        model = u("u_model");
        view_proj = u("u_view_proj");
        normal_matrix = u("u_normal_matrix");
        base_color = u("u_base_color");
        texture = u("u_texture");
        uv_transform = u("u_uv_transform");
        dirt_mask = u("u_dirt_mask");
        grime = u("u_grime");
        grime_color = u("u_grime_color");
        grime_scale = u("u_grime_scale");
        dirt_glow = u("u_dirt_glow");
        tint = u("u_tint");
        emission = u("u_emission");
        gloss = u("u_gloss");
        shininess = u("u_shininess");
        light_dir = u("u_light_dir");
        light_color = u("u_light_color");
        ambient_sky = u("u_ambient_sky");
        ambient_ground = u("u_ambient_ground");
        camera_pos = u("u_camera_pos");
        fog = u("u_fog");
        fog_color = u("u_fog_color");
        // glUniform writes to the program in use, so the program is bound first. Sampler units are
        // stored in the program and set once: 0 for the base texture, 1 for the dirt mask, 2 for
        // the grime. draw_scene binds its textures to these same units.
        glUseProgram(id);
        glUniform1i(texture, 0);
        glUniform1i(dirt_mask, 1);
        glUniform1i(grime, 2);
        return true;
    }
};

// Premultiplied white dot with a soft edge, the default particle.
std::vector<std::uint8_t> soft_dot(int size) {
    // Four bytes per pixel, with the size widened before multiplying so the product is not
    // computed in int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The pixel's centre, hence the + 0.5, is mapped to -1..1 in both directions, which
            // makes the dot symmetric about the middle of the image.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Smoothstep flattens the falloff at the centre and at the rim. At r = 0.75 the linear
            // value 0.25 becomes 0.15625, stored as 40; from r = 1 outwards, which includes the
            // corners, it is 0.
            a = a * a * (3 - 2 * a);
            const auto v = static_cast<std::uint8_t>(std::lround(a * 255));
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            // White premultiplied by alpha has all four channels equal to the alpha, so one value
            // fills the pixel.
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    return px;
}

// Blotchy brown-grey grime that tiles, used when a dirty material brings no grime texture of its own.
std::vector<std::uint8_t> grime_pattern(int size) {
    // Sums four layers of smooth noise, adds dark specks and tints the result. It uses no random
    // state, so a given size gives the same picture in every run.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    // Turns a pair of integers into a repeatable value from 0 to 1. The arithmetic is unsigned so
    // that overflow wraps in a defined way; the low 16 bits divided by 65535 give the result, with
    // both ends possible.
    auto hash = [](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    // Blends the hash values of the four lattice points around (x, y), with smoothstep weights so
    // that no creases show along the lattice lines.
    auto value_noise = [&](float x, float y, int period) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        // Lattice coordinates wrap at the period, and this is what makes the picture tile: with
        // period 4, the point to the right of column 3 is column 0 again. The second modulo brings
        // negative coordinates into range too.
        auto h = [&](int a, int b) { return hash(((a % period) + period) % period, ((b % period) + period) % period); };
        const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const float a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * sx;
        const float b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * sx;
        return a + (b - a) * sy;
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float n = 0.0f, amp = 0.5f;
            // Each layer doubles the lattice and halves the weight: periods 4, 8, 16 and 32 with
            // weights 0.5, 0.25, 0.125 and 0.0625. At size 128 the cells are 32, 16, 8 and 4
            // pixels wide. The period must stay a whole number or the edges would no longer meet.
            for (int o = 0, period = 4; o < 4; ++o, period *= 2, amp *= 0.5f) {
                n += value_noise(static_cast<float>(x) * period / size, static_cast<float>(y) * period / size, period) * amp;
            }
            const float speck = hash(x, y) > 0.93f ? 0.18f : 0.0f;
            // The weights add up to 0.9375, so the middle of n is about 0.47 and an average pixel
            // lands on 0.72; a speck takes it down to 0.54. The clamp is needed because n near its
            // maximum would give about 1.14.
            const float v = std::clamp(0.72f + (n - 0.47f) * 0.9f - speck, 0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            // Green and blue are scaled down a little to warm the grey: v = 0.72 is stored as 184,
            // 176, 165.
            p[0] = static_cast<std::uint8_t>(std::lround(255 * v));
            p[1] = static_cast<std::uint8_t>(std::lround(255 * v * 0.96f));
            p[2] = static_cast<std::uint8_t>(std::lround(255 * v * 0.9f));
            p[3] = 255;
        }
    }
    return px;
}

} // namespace

// [SECTION] GPU copies of meshes and textures

struct GlesRenderer::Impl {
    // The GL copy of one Mesh. revision is the mesh revision that was last uploaded; mesh()
    // compares it with the current one to decide whether to send the data again.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei index_count = 0;
        std::uint64_t revision = 0;
        bool has_colors = false;
    };
    // revision tells whether the pixels on the GPU are current. layout tells whether the storage
    // still fits: while it matches, a changed rectangle can be written into the existing texture
    // instead of allocating it anew.
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t revision = 0, layout = 0;
    };
    // A framebuffer with a colour texture that materials can sample and a depth renderbuffer that
    // they cannot. width and height are the allocated size, which draw_scene uses for the
    // viewport.
    struct GpuTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::uint64_t revision = 0;
    };

    // The index is built from the same bits in draw_scene, so the order of the defines in init()
    // has to follow them.
    MeshProgram mesh_programs[4]; // bit 0: dirt, bit 1: unlit
    GLuint sky_program = 0, particle_program = 0, ui_program = 0;
    GLint sky_inv_view_proj = -1, sky_camera_pos = -1, sky_top = -1, sky_horizon = -1, sky_bottom = -1, sky_shape = -1;
    GLint particle_view_proj = -1, particle_additive = -1, ui_canvas = -1;
    GLuint sky_vao = 0, sky_vbo = 0;
    GLuint particle_vao = 0, particle_vbo = 0;
    // One index buffer serves the particles and the UI batches, because their quads all have the
    // same corner order. Their vertex arrays refer to it by name, so it may be refilled but must
    // not be replaced by a new buffer.
    GLuint quad_ibo = 0;
    // How many quads quad_ibo can index at present; ensure_quad_indices raises it and nothing
    // lowers it.
    std::size_t quad_ibo_quads = 0;
    // The allocated size of particle_vbo, which may exceed what the last system filled.
    std::size_t particle_vbo_bytes = 0;

    // Stands in for an empty or absent texture: sampling it gives 1 in every channel, so the
    // shader's multiplication leaves the colour as it was.
    Texture white{1, 1, TextureFormat::Rgba8, 255};
    // Bound as the glyph page of UI commands that have none, so that the sampler has a valid
    // texture behind it.
    Texture white_r8{1, 1, TextureFormat::R8, 255};
    Texture dot;
    Texture grime;

    // The vertices of each UI batch drawn lately, sent again only when the batch changed; a batch
    // not drawn for kUiBatchFrames frames gives its buffer back.
    struct GpuUiBatch {
        GLuint vao = 0, vbo = 0;
        std::size_t bytes = 0;     // the buffer's size
        std::uint64_t revision = 0; // of the batch when its vertices were sent
        std::uint64_t last_frame = 0;
    };
    static constexpr std::uint64_t kUiBatchFrames = 120;
    std::unordered_map<std::uint64_t, GpuUiBatch> ui_batches;
    // Counts begin_frame calls and serves as the clock by which UI batches age.
    std::uint64_t frame_number = 0;
    GpuUiBatch& ui_batch(const QuadBatch& batch);
    void release_idle_ui_batches();

    // These maps are keyed by resource_id(), not by address, so the entry outlives the CPU object
    // until its id has come through released.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
    // Ids of resources that have died since the last begin_frame. The listener set in create()
    // only appends here; the GL objects are deleted in release_pending.
    std::vector<std::uint64_t> released;

    // The visible set and the particle vertices are scratch storage, refilled by each scene or
    // system and kept here so that their capacity can be used again.
    VisibleSet visible;
    std::vector<ParticleVertex> particle_vertices;
    bool frame_open = false;

    bool init();
    void destroy();
    void release_pending();

    GpuMesh* mesh(const Mesh& m);
    GLuint texture(TextureBase* t);
    GLuint texture(const Texture& t);
    GpuTarget* target(RenderTexture& rt);
    void ensure_quad_indices(std::size_t quads);
};

// Compiles the programs, creates the shared buffers and fills the built-in textures. A context
// must be current. It may stop half way and return false; names not yet created are then still 0,
// which is what destroy() tests for.
bool GlesRenderer::Impl::init() {
    // Entry i holds the defines for bit pattern i: 1 is dirt, 2 is unlit, 3 is both.
    const char* defines[4] = {"", "#define DIRT\n", "#define UNLIT\n", "#define DIRT\n#define UNLIT\n"};
    for (int i = 0; i < 4; ++i) {
        if (!mesh_programs[i].build(defines[i])) return false;
    }
    sky_program = link_program(kSkyVertex, kSkyFragment, "", "sky");
    particle_program = link_program(kParticleVertex, kParticleFragment, "", "particles");
    ui_program = link_program(kUiVertex, kUiFragment, "", "ui");
    if (!sky_program || !particle_program || !ui_program) return false;
    sky_inv_view_proj = glGetUniformLocation(sky_program, "u_inv_view_proj");
    sky_camera_pos = glGetUniformLocation(sky_program, "u_camera_pos");
    sky_top = glGetUniformLocation(sky_program, "u_top");
    sky_horizon = glGetUniformLocation(sky_program, "u_horizon");
    sky_bottom = glGetUniformLocation(sky_program, "u_bottom");
    sky_shape = glGetUniformLocation(sky_program, "u_shape");
    particle_view_proj = glGetUniformLocation(particle_program, "u_view_proj");
    particle_additive = glGetUniformLocation(particle_program, "u_additive");
    // The particle texture is read from unit 0, the UI's picture from unit 0 and its glyph page
    // from unit 1. The draw code has to bind to those units.
    glUseProgram(particle_program);
    glUniform1i(glGetUniformLocation(particle_program, "u_texture"), 0);
    ui_canvas = glGetUniformLocation(ui_program, "u_canvas");
    glUseProgram(ui_program);
    glUniform1i(glGetUniformLocation(ui_program, "u_texture"), 0);
    glUniform1i(glGetUniformLocation(ui_program, "u_glyphs"), 1);
    glUseProgram(0);

    // One triangle that covers the screen.
    const float tri[6] = {-1, -1, 3, -1, -1, 3};
    // The corners (-1, -1), (3, -1) and (-1, 3) put the long edge through (1, 1), the screen's top
    // right corner. The screen is thus covered without the diagonal seam that two triangles would
    // have.
    glGenVertexArrays(1, &sky_vao);
    glGenBuffers(1, &sky_vbo);
    glBindVertexArray(sky_vao);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenBuffers(1, &quad_ibo);
    glGenVertexArrays(1, &particle_vao);
    glGenBuffers(1, &particle_vbo);
    glBindVertexArray(particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    // The element buffer binding is part of the vertex array's state, so it has to be made while
    // particle_vao is bound. Draws that bind this vertex array then find the shared indices
    // without binding them again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, color)));

    glBindVertexArray(0);
    // Room for 4096 quads from the start, which is 24576 indices or 96 KiB, so that small batches
    // and systems cause no growth during play.
    ensure_quad_indices(4096);

    // These only fill CPU-side textures. They go to the GPU like other textures, when texture()
    // first meets them, so the filter and wrap settings made below are in place by then.
    dot.create(64, 64, TextureFormat::Rgba8, soft_dot(64));
    grime.create(128, 128, TextureFormat::Rgba8, grime_pattern(128));
    // The mesh shader multiplies the uv by the grime scale, which takes it beyond 0..1; repeating
    // continues the pattern where clamping would smear its edge.
    grime.wrap = TextureWrap::Repeat;
    grime.mipmaps = true;
    white.filter = TextureFilter::Nearest;
    white_r8.filter = TextureFilter::Nearest;
    // Reports an error raised by the GL calls above, which do not return a status of their own.
    return glGetError() == GL_NO_ERROR;
}

// Makes sure quad_ibo can index this many quads. It costs a comparison when the buffer is large
// enough. When it grows, it leaves no vertex array bound, so callers bind theirs afterwards.
void GlesRenderer::Impl::ensure_quad_indices(std::size_t quads) {
    if (quads <= quad_ibo_quads) return;
    // Capacity at least doubles, so repeated small increases do not refill the buffer each time:
    // with 4096 held and 5000 needed it becomes 8192.
    std::size_t n = std::max<std::size_t>(quad_ibo_quads * 2, 1024);
    while (n < quads) n *= 2;
    std::vector<std::uint32_t> idx(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        const auto b = static_cast<std::uint32_t>(q * 4);
        // Two triangles that share the diagonal from corner 0 to corner 2; quad 1 becomes 4, 5, 6
        // and 4, 6, 7. Vertices must therefore come four to a quad, in order around its edge. The
        // 32-bit indices allow more than 65536 vertices.
        const std::uint32_t v[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::memcpy(&idx[q * 6], v, sizeof(v));
    }
    // Binding an element buffer writes into the bound vertex array. Without unbinding first, a
    // mesh's vertex array could be left pointing at the quad indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo);
    // The same buffer name gets new storage, so the vertex arrays of the particles and of all UI
    // batches see the longer list without being set up again.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    quad_ibo_quads = n;
}

// Finds or creates the GPU side of a batch and marks it as used in this frame. It sends no
// vertices; draw_ui does that after comparing revisions. The reference stays valid when other
// batches are added, since an unordered_map does not move its elements.
GlesRenderer::Impl::GpuUiBatch& GlesRenderer::Impl::ui_batch(const QuadBatch& batch) {
    auto [it, fresh] = ui_batches.try_emplace(batch.id());
    GpuUiBatch& g = it->second;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // Recorded in this vertex array, so drawing the batch needs no index binding of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ibo);
        for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, glyph)));
        // A value that differs from the batch's revision makes draw_ui upload on the first draw.
        // Zero would not do, because it could equal the real revision.
        g.revision = batch.revision() - 1; // not sent yet
    }
    g.last_frame = frame_number;
    return g;
}

// Called from begin_frame once in 120 frames, so a batch goes 121 to 240 frames after its last
// draw: one last drawn in frame 119 goes in frame 240, one last drawn in frame 120 stays then and
// goes in frame 360. If such a batch is drawn again later, ui_batch creates it anew and its
// vertices are sent again.
void GlesRenderer::Impl::release_idle_ui_batches() {
    for (auto it = ui_batches.begin(); it != ui_batches.end();) {
        if (frame_number - it->second.last_frame > kUiBatchFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            // erase returns the next element, which is why the loop header does not advance the
            // iterator.
            it = ui_batches.erase(it);
        } else {
            ++it;
        }
    }
}

// Frees the GL objects of resources that died since the last frame. An id does not say which kind
// of resource it was, so each of the three maps is tried; an id that was never uploaded is in none
// of them and does nothing.
void GlesRenderer::Impl::release_pending() {
    for (std::uint64_t id : released) {
        if (auto it = meshes.find(id); it != meshes.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes.erase(it);
        }
        if (auto it = textures.find(id); it != textures.end()) {
            glDeleteTextures(1, &it->second.id);
            textures.erase(it);
        }
        if (auto it = targets.find(id); it != targets.end()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            targets.erase(it);
        }
    }
    released.clear();
}

// Deletes the GL objects this renderer owns. The context that created them must be current.
void GlesRenderer::Impl::destroy() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, b] : ui_batches) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
    }
    ui_batches.clear();
    meshes.clear();
    textures.clear();
    targets.clear();
    // A program is 0 when init() stopped before building it, and the checks below pass over such
    // names.
    for (MeshProgram& p : mesh_programs) {
        if (p.id) glDeleteProgram(p.id);
    }
    for (GLuint p : {sky_program, particle_program, ui_program}) {
        if (p) glDeleteProgram(p);
    }
    for (GLuint v : {sky_vao, particle_vao}) {
        if (v) glDeleteVertexArrays(1, &v);
    }
    for (GLuint b : {sky_vbo, particle_vbo, quad_ibo}) {
        if (b) glDeleteBuffers(1, &b);
    }
}

// Returns the GPU copy of a mesh, uploading it when the revision differs from the one last sent.
// An unchanged mesh costs one map lookup. An upload leaves no vertex array bound, so the caller
// binds the returned one before drawing.
GlesRenderer::Impl::GpuMesh* GlesRenderer::Impl::mesh(const Mesh& m) {
    GpuMesh& g = meshes[m.resource_id()];
    if (g.revision == m.revision()) return &g;
    const MeshData& d = m.data();
    // Names are created once and kept; a later revision refills the same buffers with data of any
    // size.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Interleaved: position, normal, uv, colour (bytes).
    struct V {
        // Eight floats and four bytes give a stride of 36 bytes, without padding.
        float p[3], n[3], uv[2];
        std::uint8_t c[4];
    };
    // The vertex count comes from the positions. normals and uvs must have at least as many
    // entries, and so must colors unless it is empty, because the loop indexes them without a
    // check.
    std::vector<V> verts(d.positions.size());
    g.has_colors = !d.colors.empty();
    for (std::size_t i = 0; i < verts.size(); ++i) {
        V& v = verts[i];
        std::memcpy(v.p, &d.positions[i], sizeof(v.p));
        std::memcpy(v.n, &d.normals[i], sizeof(v.n));
        std::memcpy(v.uv, &d.uvs[i], sizeof(v.uv));
        // A mesh without colours gets white vertices, which leave the material's colour unchanged
        // in the shader. Colours are clamped first, since a value outside 0..1 would not fit the
        // byte it is rounded to: 0.5 becomes 128.
        const glm::vec4 c = g.has_colors ? glm::clamp(d.colors[i], 0.0f, 1.0f) : glm::vec4(1.0f);
        for (int k = 0; k < 4; ++k) v.c[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255));
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
    // This has to follow the binding of g.vao, which remembers the element buffer for later draws.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, n)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, c)));
    // Unbound so that a later element buffer binding elsewhere cannot alter this mesh's vertex
    // array.
    glBindVertexArray(0);
    g.index_count = static_cast<GLsizei>(d.indices.size());
    // Recorded last, when the buffers hold the data of this revision.
    g.revision = m.revision();
    return &g;
}

// Returns the GL texture for t, uploading it first when its revision has changed. An upload binds
// to the active texture unit, while the early return binds nothing, so callers select the unit
// before the call and bind the result themselves. An empty texture is replaced by the white one.
GLuint GlesRenderer::Impl::texture(const Texture& t) {
    if (t.empty()) return texture(white);
    GpuTexture& g = textures[t.resource_id()];
    if (g.id && g.revision == t.revision()) return g.id;
    const bool rgba = t.format() == TextureFormat::Rgba8;
    const GLenum internal = rgba ? GL_RGBA8 : GL_R8;
    const GLenum format = rgba ? GL_RGBA : GL_RED;
    // Rows are packed without padding. With GL's default alignment of 4, a one-channel image 5
    // pixels wide would be read as if its rows were 8 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    const TexelRect dirty = t.take_dirty_rect();
    // The storage is allocated and filled whole when the layout changed, when there is no changed
    // rectangle to go by, or when nothing has been sent yet. glTexSubImage2D needs existing
    // storage of the right size and format, so those cases cannot use it.
    if (g.layout != t.layout_revision() || dirty.empty() || g.revision == 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), t.width(), t.height(), 0, format,
                     GL_UNSIGNED_BYTE, t.pixels().data());
        g.layout = t.layout_revision();
    } else {
        // Only the changed rectangle crosses to the GPU.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        // The row length and the skips let GL pick the rectangle out of the full image in memory.
        // For a changed rectangle of 16 x 16 at (100, 40) in an image 1024 wide, it steps 1024
        // pixels per row, passes over 40 rows and 100 pixels, and sends 256 texels.
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.w, dirty.h, format, GL_UNSIGNED_BYTE,
                        t.pixels().data());
        // Pixel store settings belong to the context, not to the texture, so leaving them set
        // would shift the source of the next upload.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    const bool nearest = t.filter == TextureFilter::Nearest;
    // The smaller levels are derived from level 0 and would go on showing the old picture if they
    // were not rebuilt after each upload.
    if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter needs mipmaps, and a texture without them would then be
    // incomplete and sample as black. A texture without mipmaps therefore gets a plain filter.
    // Filter and wrap are applied only on an upload, not when the texture is already current.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t.mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (nearest ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.revision = t.revision();
    return g.id;
}

// Returns the framebuffer of a render texture, allocating it at the current size when the revision
// changed, or nullptr when GL cannot render to it. On an allocation it ends with the default
// framebuffer bound, so draw_scene binds the returned one afterwards.
GlesRenderer::Impl::GpuTarget* GlesRenderer::Impl::target(RenderTexture& rt) {
    GpuTarget& g = targets[rt.resource_id()];
    if (g.fbo && g.revision == rt.revision()) return &g;
    if (!g.fbo) {
        glGenFramebuffers(1, &g.fbo);
        glGenTextures(1, &g.color);
        glGenRenderbuffers(1, &g.depth);
    }
    g.width = rt.width();
    g.height = rt.height();
    glBindTexture(GL_TEXTURE_2D, g.color);
    // Null data allocates without filling; draw_scene clears the target before it draws into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so that linear filtering at one border does not pick up colour from the opposite
    // one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    // The revision is not recorded on this path, so the next use tries again instead of taking the
    // entry for a finished one.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("GlesRenderer: render texture " + std::to_string(g.width) + "x" + std::to_string(g.height) +
                   " is not a complete framebuffer; it is skipped");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.revision = rt.revision();
    return &g;
}

// Picks the GL texture for whatever a material or UI command refers to: white for null, the colour
// attachment for a render target, and an uploaded image otherwise. A target that cannot be created
// falls back to white, so the draw goes on with the plain colour.
GLuint GlesRenderer::Impl::texture(TextureBase* t) {
    if (!t) return texture(white);
    if (t->kind() == TextureBase::Kind::RenderTarget) {
        GpuTarget* g = target(static_cast<RenderTexture&>(*t));
        return g ? g->color : texture(white);
    }
    return texture(static_cast<const Texture&>(*t));
}

// [SECTION] frame

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}

// The way to get a renderer: it returns one that is ready to draw, or nullptr with the reason in
// the log. The window's context must be current on the calling thread; glGetString returns null
// when there is none, which is the first thing tested.
std::unique_ptr<GlesRenderer> GlesRenderer::create() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        Log::error("GlesRenderer: no current GL context; create the window's GL ES 3 context first");
        return nullptr;
    }
    std::unique_ptr<GlesRenderer> r(new GlesRenderer());
    if (!r->impl_->init()) {
        Log::error("GlesRenderer: could not set up the GL ES 3 pipeline (see the shader errors above)");
        r->impl_->destroy();
        return nullptr;
    }
    // The listener keeps a raw pointer to Impl. Impl sits on the heap and does not move when the
    // renderer's unique_ptr is handed on, and the destructor removes the listener before Impl
    // goes.
    Impl* impl = r->impl_.get();
    GpuResource::set_release_listener([impl](std::uint64_t id) { impl->released.push_back(id); });
    const GLubyte* renderer = glGetString(GL_RENDERER);
    Log::info(std::string("GlesRenderer: ") + reinterpret_cast<const char*>(version) + " on " +
              (renderer ? reinterpret_cast<const char*>(renderer) : "unknown"));
    return r;
}

// The listener goes first, so that a resource dying later does not write into a destroyed Impl.
// The GL context must still be current, because destroy() deletes GL objects.
GlesRenderer::~GlesRenderer() {
    GpuResource::set_release_listener({});
    impl_->destroy();
}

void GlesRenderer::begin_frame(int w, int h) {
    // At least one pixel each way, since a minimised window can report zero and draw_scene divides
    // by the height.
    drawable_size_ = {std::max(1, w), std::max(1, h)};
    frame_stats_ = {};
    // Done before the frame's first draw, so the GL objects of resources that died since the last
    // frame are gone by then.
    impl_->release_pending();
    ++impl_->frame_number;
    if (impl_->frame_number % Impl::kUiBatchFrames == 0) impl_->release_idle_ui_batches();
    impl_->frame_open = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_size_.x, drawable_size_.y);
    // glClear obeys the scissor box and the write masks, so whatever earlier drawing left behind
    // is reset first; otherwise part of the screen or of the depth could survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear_color_.r, clear_color_.g, clear_color_.b, clear_color_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlesRenderer::end_frame() {
    impl_->frame_open = false;
    // Readers of stats_ get the counts of a complete frame, while frame_stats_ is still being
    // added to during the next one.
    stats_ = frame_stats_;
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        // Static, so the limit holds for the whole run: an error that comes back every frame adds
        // no more than five lines to the log.
        static int reported = 0;
        if (reported++ < 5) Log::warning("GlesRenderer: GL error 0x" + std::to_string(err) + " during the frame");
    }
}

// [SECTION] scene: meshes, sky, particles

void GlesRenderer::draw_scene(const Camera& camera, const DrawList& list, const Environment& env,
                              RenderTexture* target) {
    // Draws one camera's view in a fixed order: set the viewport, clear, build the visible set,
    // then opaque items, sky, transparent items and particles. Opaque items go first because they
    // write the depth that the later steps test against. The GL state is put back at the end, so
    // that draw_ui or another scene can follow.
    Impl& d = *impl_;
    if (!d.frame_open) {
        Log::warning("GlesRenderer::draw_scene outside a frame; call begin_frame first");
        return;
    }
    ++frame_stats_.scene_passes;
    float aspect = camera.aspect();
    if (target) {
        Impl::GpuTarget* g = d.target(*target);
        if (!g) return;
        glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        glViewport(0, 0, g->width, g->height);
        glDisable(GL_SCISSOR_TEST);
        // The picture has to match the shape of the target, not of the window, or objects would
        // come out stretched.
        aspect = target->aspect();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const glm::vec4 r = camera.pixel_rect();
        // A camera without a pixel rectangle gets the whole drawable, and its aspect is then taken
        // from there: 540 x 960 gives 0.5625.
        const bool has_screen = r.z > 0.0f && r.w > 0.0f;
        const GLint x = has_screen ? static_cast<GLint>(std::lround(r.x)) : 0;
        const GLint y = has_screen ? static_cast<GLint>(std::lround(r.y)) : 0;
        const GLsizei w = has_screen ? static_cast<GLsizei>(std::lround(r.z)) : drawable_size_.x;
        const GLsizei h = has_screen ? static_cast<GLsizei>(std::lround(r.w)) : drawable_size_.y;
        if (!has_screen) aspect = static_cast<float>(w) / static_cast<float>(h);
        glViewport(x, y, w, h);
        // The viewport does not limit glClear, but the scissor box does. With both set to the same
        // rectangle, the clear below leaves the rest of the window alone, so several cameras can
        // share it.
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    glClearColor(camera.clear_color.r, camera.clear_color.g, camera.clear_color.b, camera.clear_color.a);
    // The sky fills each pixel that no opaque item covers, so clearing the colour as well would be
    // wasted work. The depth is cleared in either case.
    glClear(GL_DEPTH_BUFFER_BIT | (env.sky.enabled ? 0 : GL_COLOR_BUFFER_BIT));

    // The visible set belongs to Impl and is rebuilt by every scene, so the lists read through vis
    // hold for this call only.
    d.visible.build(camera, aspect, list);
    const VisibleSet& vis = d.visible;
    frame_stats_.culled += vis.culled();

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, not less: the sky is drawn at exactly the cleared depth of 1.0 and would fail
    // a strict test.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // fronts are clockwise in the left-handed world
    glDisable(GL_BLEND);

    // The environment gives the direction in which the light travels, while the shader wants the
    // direction towards the light, hence the minus: (0, -1, 0) is passed as (0, 1, 0). A zero
    // direction cannot be normalised, so light from straight above is used instead.
    const glm::vec3 light_dir = -glm::normalize(glm::length(env.light.direction) > 0 ? env.light.direction : glm::vec3(0, -1, 0));
    const glm::vec3 light_color = env.light.color * env.light.intensity;
    // z is the fog's strength, 1 or 0. It is a factor in the shader, so switching fog off needs no
    // extra shader variant.
    const glm::vec3 fog(env.fog.start, env.fog.end, env.fog.enabled ? 1.0f : 0.0f);

    // The variant whose scene-wide uniforms are set. It starts empty in each scene because camera
    // and light may differ from the last one.
    const MeshProgram* bound_program = nullptr;
    auto draw_items = [&](const std::vector<const DrawItem*>& items, bool transparent) {
        for (const DrawItem* item : items) {
            const Material& m = *item->material;
            Impl::GpuMesh* gm = d.mesh(*item->mesh);
            if (!gm || gm->index_count == 0) continue;
            // A dirty, unlit material gives 1 | 2 = 3, the variant built with both defines.
            const int variant = (m.dirt_mask ? 1 : 0) | (m.unlit ? 2 : 0);
            const MeshProgram& p = d.mesh_programs[variant];
            // Uniforms belong to a program, so the values shared by the whole scene are sent when
            // the variant changes, not for each item.
            if (&p != bound_program) {
                glUseProgram(p.id);
                glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(vis.view_projection));
                glUniform3fv(p.light_dir, 1, glm::value_ptr(light_dir));
                glUniform3fv(p.light_color, 1, glm::value_ptr(light_color));
                glUniform3fv(p.ambient_sky, 1, glm::value_ptr(env.ambient));
                glUniform3fv(p.ambient_ground, 1, glm::value_ptr(env.ground_ambient));
                glUniform3fv(p.camera_pos, 1, glm::value_ptr(vis.camera_position));
                glUniform3fv(p.fog_color, 1, glm::value_ptr(env.fog.color));
                bound_program = &p;
            }
            // Blending is set for each item because additive and normal materials may alternate in
            // the list. With depth writes off, a transparent surface does not hide another one
            // that is drawn after it.
            if (transparent) {
                glEnable(GL_BLEND);
                // Additive drawing adds light to the colour and leaves the alpha already there.
                // The normal mode below blends the colour and lets the alpha build up towards 1,
                // which matters when the target is sampled later.
                if (m.blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            // Set either way for each item, so a double-sided material does not leave culling off
            // for the next one. The shader turns the normal of a back face round, so it is lit
            // from its own side.
            if (m.double_sided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item->model));
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scaling: for a scale of (2, 1, 1) their x is multiplied by 0.5, not 2. The shader
            // normalises the result.
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item->model)));
            glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, glm::value_ptr(nm));
            glUniform4fv(p.base_color, 1, glm::value_ptr(m.base_color));
            glUniform4f(p.uv_transform, m.uv_scale.x, m.uv_scale.y, m.uv_offset.x, m.uv_offset.y);
            glUniform4fv(p.tint, 1, glm::value_ptr(m.tint));
            glUniform3fv(p.emission, 1, glm::value_ptr(m.emission));
            glUniform1f(p.gloss, std::clamp(m.gloss, 0.0f, 1.0f));
            // Kept at 1 or more because pow in GLSL is undefined for a base of 0 with an exponent
            // of 0 or less, and the base is 0 wherever the highlight faces away.
            glUniform1f(p.shininess, std::max(1.0f, m.shininess));
            // Fog applies when both the environment and the material want it.
            glUniform3f(p.fog, fog.x, fog.y, m.fog ? fog.z : 0.0f);
            // The unit is selected before d.texture() runs, since an upload in there binds to the
            // active unit.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.texture(m.texture.get()));
            // Only the dirt variants declare these samplers and uniforms, and a dirt mask is
            // exactly what selected such a variant, so the condition here must match the one that
            // computed variant.
            if (m.dirt_mask) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, d.texture(*m.dirt_mask));
                glActiveTexture(GL_TEXTURE2);
                // The built-in tiling pattern stands in when the material has no grime texture.
                glBindTexture(GL_TEXTURE_2D, m.grime_texture ? d.texture(*m.grime_texture) : d.texture(d.grime));
                glUniform4fv(p.grime_color, 1, glm::value_ptr(m.grime_color));
                glUniform1f(p.grime_scale, m.grime_uv_scale);
                glUniform3fv(p.dirt_glow, 1, glm::value_ptr(m.dirt_glow));
                glActiveTexture(GL_TEXTURE0);
            }
            glBindVertexArray(gm->vao);
            if (!gm->has_colors) glVertexAttrib4f(3, 1, 1, 1, 1);
            glDrawElements(GL_TRIANGLES, gm->index_count, GL_UNSIGNED_INT, nullptr);
            ++frame_stats_.draw_calls;
            frame_stats_.triangles += gm->index_count / 3;
        }
    };
    // Opaque items fill the depth buffer, so the sky after them skips the pixels they cover.
    draw_items(vis.opaque(), false);

    if (env.sky.enabled) {
        // Behind everything: only where the depth is still clear.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(d.sky_program);
        // The shader turns screen corners back into world directions, which takes the inverse of
        // the matrix the meshes were drawn with.
        const glm::mat4 inv = glm::inverse(vis.view_projection);
        glUniformMatrix4fv(d.sky_inv_view_proj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(d.sky_camera_pos, 1, glm::value_ptr(vis.camera_position));
        glUniform3fv(d.sky_top, 1, glm::value_ptr(env.sky.top));
        glUniform3fv(d.sky_horizon, 1, glm::value_ptr(env.sky.horizon));
        glUniform3fv(d.sky_bottom, 1, glm::value_ptr(env.sky.bottom));
        glUniform2f(d.sky_shape, env.sky.horizon_height, env.sky.softness);
        glBindVertexArray(d.sky_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++frame_stats_.draw_calls;
        ++frame_stats_.triangles;
        glDepthMask(GL_TRUE);
        // The sky program is now in use, so the next item has to bind its own again even if it has
        // the same variant as the last opaque one.
        bound_program = nullptr;
    }

    // Transparent items come after the sky because they blend with what is already there; drawn
    // earlier, they would mix with a background that the sky had yet to fill.
    draw_items(vis.transparent(), true);

    if (!vis.particles().empty()) {
        glEnable(GL_BLEND);
        // The shader outputs premultiplied colour, and additive systems write alpha 0, so this one
        // function serves both kinds. The depth test stays on, so particles behind opaque items
        // are hidden, but they write no depth and do not cut into one another.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(d.particle_program);
        glUniformMatrix4fv(d.particle_view_proj, 1, GL_FALSE, glm::value_ptr(vis.view_projection));
        glBindVertexArray(d.particle_vao);
        for (const ParticleSystem* ps : vis.particles()) {
            d.particle_vertices.clear();
            ps->build_billboards(vis.camera_position, vis.camera_forward, vis.camera_right, vis.camera_up,
                                 d.particle_vertices);
            // Four vertices make a quad. A system with none is skipped before touching its buffers
            // or the counters.
            const std::size_t quads = d.particle_vertices.size() / 4;
            if (quads == 0) continue;
            d.ensure_quad_indices(quads);
            // Bound inside the loop because ensure_quad_indices unbinds the vertex array when it
            // has to grow.
            glBindVertexArray(d.particle_vao);
            glBindBuffer(GL_ARRAY_BUFFER, d.particle_vbo);
            const std::size_t bytes = d.particle_vertices.size() * sizeof(ParticleVertex);
            // Storage at least doubles when it is too small: from 100 KB, a need of 110 KB gives
            // 200 KB. Otherwise the old storage is written over from its start, and only the quads
            // of this system are drawn.
            if (bytes > d.particle_vbo_bytes) {
                d.particle_vbo_bytes = std::max(bytes, d.particle_vbo_bytes * 2);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.particle_vbo_bytes), nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), d.particle_vertices.data());
            glActiveTexture(GL_TEXTURE0);
            // A system without a texture uses the soft dot, which is premultiplied as the shader
            // expects.
            glBindTexture(GL_TEXTURE_2D, d.texture(ps->texture ? ps->texture.get() : &d.dot));
            glUniform1f(d.particle_additive, ps->settings.blend == BlendMode::Additive ? 1.0f : 0.0f);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
            ++frame_stats_.draw_calls;
            frame_stats_.triangles += static_cast<int>(quads * 2);
            frame_stats_.particles += static_cast<int>(ps->alive());
        }
    }

    // Depth writes in particular must come back on: with the mask off, a later glClear would leave
    // the depth buffer as it is.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Back to the window, so that drawing after an off-screen pass does not land in the target or
    // use its viewport.
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable_size_.x, drawable_size_.y);
    }
}

// [SECTION] UI

void GlesRenderer::draw_ui(const QuadBatch& batch) {
    // Draws a batch over the whole window in the order of its commands, without depth testing, so
    // later quads cover earlier ones. Vertices are sent only when the batch's revision changed,
    // while the commands are walked on every call, so textures are still brought up to date when
    // the layout stands still.
    Impl& d = *impl_;
    if (!d.frame_open) {
        Log::warning("GlesRenderer::draw_ui outside a frame; call begin_frame first");
        return;
    }
    if (batch.empty()) return;
    const glm::vec2 canvas = batch.canvas_size();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes; the shader and the scale below divide by these values.
    if (!(canvas.x > 0.0f) || !(canvas.y > 0.0f)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable_size_.x, drawable_size_.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the UI is premultiplied throughout
    glUseProgram(d.ui_program);
    glUniform2f(d.ui_canvas, canvas.x, canvas.y);

    const std::vector<UiVertex>& verts = batch.vertices();
    // This comes before the batch's vertex array is bound, because growing the index buffer
    // unbinds it.
    d.ensure_quad_indices(verts.size() / 4);
    Impl::GpuUiBatch& g = d.ui_batch(batch);
    glBindVertexArray(g.vao);
    if (g.revision != batch.revision()) {
        // Sent only when the batch changed since it was last drawn: a canvas that kept its
        // layout costs the GPU nothing but its draws.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const std::size_t bytes = verts.size() * sizeof(UiVertex);
        // The buffer grows at least twofold and keeps its size when the batch shrinks, so a layout
        // that varies a little does not allocate again each time.
        if (bytes > g.bytes) {
            g.bytes = std::max(bytes, g.bytes * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.bytes), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
        g.revision = batch.revision();
        ++frame_stats_.ui_uploads;
    }

    // Pixels per canvas unit: a drawable 1080 wide on a canvas of 540 gives sx = 2. Scissor boxes
    // need this because GL takes them in pixels.
    const float sx = drawable_size_.x / canvas.x, sy = drawable_size_.y / canvas.y;
    for (const UiDrawCommand& cmd : batch.commands()) {
        if (cmd.quad_count == 0) continue;
        if (cmd.scissor) {
            // The box's lower edge is measured up from the bottom of the canvas: a rectangle whose
            // bottom() is 30 on a canvas 100 high, at sy = 2, starts at pixel row 140.
            const UiRect& r = *cmd.scissor;
            glEnable(GL_SCISSOR_TEST);
            // Canvas y runs down, GL window y runs up.
            glScissor(static_cast<GLint>(std::floor(r.x * sx)), static_cast<GLint>(std::floor((canvas.y - r.bottom()) * sy)),
                      static_cast<GLsizei>(std::ceil(r.w * sx)), static_cast<GLsizei>(std::ceil(r.h * sy)));
        } else {
            // A command without a clip must not inherit the box of the one before it.
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.texture(cmd.texture));
        glActiveTexture(GL_TEXTURE1);
        // Both samplers are given a texture even when the command has no glyphs, because the
        // shader declares both.
        glBindTexture(GL_TEXTURE_2D, cmd.glyph_page ? d.texture(*cmd.glyph_page) : d.texture(d.white_r8));
        glActiveTexture(GL_TEXTURE0);
        // The last argument is a byte offset into the shared index buffer: six indices of four
        // bytes per quad, so first_quad = 10 starts at byte 240. Commands therefore address quads
        // within the batch's own vertices, counted from 0.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.quad_count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.first_quad) * 6 * sizeof(std::uint32_t)));
        ++frame_stats_.draw_calls;
        frame_stats_.triangles += static_cast<int>(cmd.quad_count * 2);
    }
    frame_stats_.ui_quads += static_cast<int>(batch.quad_count());
    // Leaves scissor and blending off and depth writes on, so the next batch, scene or clear does
    // not inherit the UI's state.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// [SECTION] read back

bool GlesRenderer::read_pixels(Image& out) {
    // Copies the window's current picture into out, top row first. It must run before the buffers
    // are swapped, since the back buffer's content is undefined after that. It waits for the GPU
    // to finish the frame. On failure out is left as it was.
    const int w = drawable_size_.x, h = drawable_size_.y;
    if (w <= 0 || h <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::error("GlesRenderer::read_pixels: the frame could not be read back");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // GL delivers the bottom row first while the image starts at the top, so the rows are
        // copied in reverse: with h = 4, output row 0 comes from raw row 3.
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255; // screenshots are opaque
    return true;
}

} // namespace engine::render
