/*
 * Turns a vehicle description into a model that can be washed and, with options.drawing set,
 * drawn. The pieces of all parts are merged by surface name, and faces without a surface are
 * merged apart; each declared surface then gets its atlas uvs, a paint mask baked from them and
 * uneven starting dirt. Washing and drawing share those uvs, so the packing has to come before
 * both. The wash steps are linked last, because they look finished surfaces up by name and borrow
 * their paint. Surface errors are gathered over the whole list before the build gives up.
 */
#include "game/vehicles/VehicleBuilder.h"

#include "engine/paint/GrimeTexture.h"
#include "engine/paint/PaintMesh.h"
#include "game/vehicles/PartMesher.h"
#include "game/vehicles/SurfaceAtlas.h"

#include <algorithm>
#include <map>

namespace Common::BaseLogic::Game::Content {

using engine::render::Material;
using engine::render::MeshData;

namespace {

// Lighting of each material kind; the part's colour rides on the vertex colours.
Material MaterialOf(MaterialKind kind) {
    Material m;
    switch (kind) {
    case MaterialKind::Paint:
        m.gloss = 0.85f;
        m.shininess = 64.0f;
        break;
    case MaterialKind::Glass:
        m.gloss = 1.0f;
        m.shininess = 110.0f;
        break;
    case MaterialKind::Rubber:
        m.gloss = 0.08f;
        m.shininess = 12.0f;
        break;
    case MaterialKind::Chrome:
        m.gloss = 1.0f;
        m.shininess = 140.0f;
        break;
    case MaterialKind::Light:
        // Only the unlit flag is set here; gloss and shininess keep the defaults of Material.
        m.unlit = true;
        break;
    case MaterialKind::Plastic:
        m.gloss = 0.3f;
        m.shininess = 30.0f;
        break;
    case MaterialKind::Metal:
        m.gloss = 0.55f;
        m.shininess = 40.0f;
        break;
    }
    return m;
}

// A run of a merged mesh that came from pieces of one material kind.
struct Run {
    // Both ranges count from the start of the merged mesh, not of the piece. They stay valid only
    // while the merged mesh keeps its vertex and index order, so nothing may reorder it between
    // Add and OfKind.
    MaterialKind kind;
    std::uint32_t firstVertex, vertexCount;
    std::size_t firstIndex, indexCount;
};

// All pieces of one surface (or of the plain parts), merged, with the runs of each piece.
struct Merged {
    MeshData mesh;
    std::vector<Run> runs;

    void Add(const PartPiece& piece) {
        // The run is taken before the merge, while the sizes of the mesh are still the offsets at
        // which the piece will land. With a first piece of 24 vertices and 36 indices, its run
        // starts at 0 and 0, and the next one at vertex 24 and index 36.
        Run run{piece.material, static_cast<std::uint32_t>(mesh.positions.size()),
                static_cast<std::uint32_t>(piece.mesh.positions.size()), mesh.indices.size(), piece.mesh.indices.size()};
        // MeshData::append drops the colours of a mesh appended to an empty one, so the first
        // piece is copied instead.
        if (mesh.positions.empty()) mesh = piece.mesh;
        else mesh.append(piece.mesh);
        runs.push_back(run);
    }

    // The triangles of every run of `kind`, as one mesh.
    [[nodiscard]] MeshData OfKind(MaterialKind kind) const {
        // Copies the vertices as they are now, so calling this after the packing gives the drawn
        // mesh the atlas uvs that the mask was baked with.
        MeshData out;
        for (const Run& r : runs) {
            if (r.kind != kind) continue;
            const auto base = static_cast<std::uint32_t>(out.positions.size());
            for (std::uint32_t v = r.firstVertex; v < r.firstVertex + r.vertexCount; ++v) {
                out.positions.push_back(mesh.positions[v]);
                out.normals.push_back(mesh.normals[v]);
                out.uvs.push_back(mesh.uvs[v]);
                // A mesh without colours gets white, which keeps the colour list as long as the
                // positions when runs are joined.
                out.colors.push_back(mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[v]);
            }
            for (std::size_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i) {
                // Indices in the merged mesh count from its first vertex, so each is brought back
                // to its run and then moved to where the run begins in the output. For a run
                // starting at vertex 24 that is copied behind 8 vertices, index 30 becomes 30 - 24
                // + 8 = 14.
                out.indices.push_back(mesh.indices[i] - r.firstVertex + base);
            }
        }
        return out;
    }

    [[nodiscard]] std::vector<MaterialKind> Kinds() const {
        // Kinds are kept in order of first appearance and without repeats, so each material gives
        // one draw part however many pieces use it.
        std::vector<MaterialKind> kinds;
        for (const Run& r : runs) {
            if (std::find(kinds.begin(), kinds.end(), r.kind) == kinds.end()) kinds.push_back(r.kind);
        }
        return kinds;
    }
};

// The kit's view of a mesh; both use (b - a) x (c - a) along the normals, so indices carry over.
engine::paint::PaintMesh ToPaintMesh(const MeshData& mesh) {
    engine::paint::PaintMesh out;
    out.positions = mesh.positions;
    out.normals = mesh.normals;
    out.uvs = mesh.uvs;
    out.indices = mesh.indices;
    return out;
}

engine::paint::GrimeStyle GrimeOf(const DirtDescription& dirt, int side) {
    engine::paint::GrimeStyle style;
    style.width = style.height = side;
    style.seed = dirt.seed;
    style.light = dirt.light;
    style.dark = dirt.dark;
    style.streaks = dirt.streaks;
    style.speckles = dirt.speckles;
    style.min_opacity = dirt.min_opacity;
    return style;
}

} // namespace

std::unique_ptr<VehicleModel> VehicleBuilder::Build(const VehicleDescription& d, const VehicleBuildOptions& options,
                                                    ContentIssues& issues) {
    // The model is filled in place and handed over only at the end; each early return of null
    // discards whatever was built so far.
    auto model = std::make_unique<VehicleModel>();
    model->Type = d.type;
    model->Name = d.name;
    model->File = d.file;
    model->Framing = d.framing;

    // Sort every face of every part into its surface, or into the plain parts.
    std::map<std::string, Merged> bySurface;
    Merged plain;
    for (const PartDescription& part : d.parts) {
        for (PartPiece& piece : PartMesher::Mesh(part)) {
            // Plain and paintable pieces both widen the bounds, so they enclose the whole vehicle
            // and not just what can be washed.
            for (const glm::vec3& p : piece.mesh.positions) model->Bounds.expand(p);
            if (piece.surface.empty()) plain.Add(piece);
            else bySurface[piece.surface].Add(piece);
        }
    }

    // One grime texture is made per vehicle and shared by the materials of all its surfaces. It
    // has to repeat, because the uv scale set further down can run past its edge several times.
    if (options.drawing) {
        model->Grime = std::make_shared<engine::render::Texture>();
        const engine::paint::GrimeImage grime = engine::paint::GrimeTexture::generate(GrimeOf(d.dirt, options.grimeSide));
        model->Grime->create(grime.width, grime.height, engine::render::TextureFormat::Rgba8, grime.rgba);
        model->Grime->wrap = engine::render::TextureWrap::Repeat;
        model->Grime->mipmaps = true;
    }

    // Which step each surface belongs to (the reader made sure there is exactly one).
    std::map<std::string, int> stepOf;
    for (std::size_t s = 0; s < d.steps.size(); ++s) {
        const StepDescription& step = d.steps[s];
        stepOf[step.main.surface] = static_cast<int>(s);
        for (const SurfaceUse& u : step.second) stepOf[u.surface] = static_cast<int>(s);
        for (const std::string& e : step.extra) stepOf[e] = static_cast<int>(s);
    }

    // A surface that fails sets this flag and the loop goes on, so a content author sees the
    // problems of all surfaces in one run.
    bool failed = false;
    const std::string where = d.file + ": vehicle " + d.name;
    model->Surfaces.reserve(d.surfaces.size());
    for (std::size_t index = 0; index < d.surfaces.size(); ++index) {
        const std::string& name = d.surfaces[index];
        const std::string field = d.file + ": surfaces." + name;
        // Indexing the map gives a declared surface that no face uses an empty mesh, so it still
        // passes through the checks below.
        Merged& merged = bySurface[name];
        VehicleSurface surface;
        surface.Name = name;
        // A surface that no step names gets -1.
        surface.Step = stepOf.count(name) ? stepOf[name] : -1;
        surface.Area = SurfaceAtlas::Area(merged.mesh);
        // A fixed side, or one from the room the faces need, doubled while long thin faces (a
        // split sphere's band) leave the texels much coarser than asked.
        int side = options.maskSide > 0 ? options.maskSide
                                        : SurfaceAtlas::ChooseMaskSide(SurfaceAtlas::LayoutArea(merged.mesh),
                                                                       options.texelsPerMetre, options.minMaskSide,
                                                                       options.maxMaskSide);
        // Packing works on a copy, so each attempt starts from the untouched mesh and the last
        // good layout survives when a larger one fails.
        MeshData laidOut = merged.mesh;
        SurfaceAtlasResult atlas = SurfaceAtlas::Pack(laidOut, side, side, options.gutterTexels);
        // Doubling goes on while the density is below 70 percent of the one asked for. At 64
        // texels per metre the limit is 44.8: a 128 mask laid out at 30 is tried again at 256, one
        // laid out at 50 is kept. A fixed maskSide is never enlarged.
        while (options.maskSide <= 0 && atlas.ok && side < options.maxMaskSide &&
               atlas.texelsPerMetre < 0.7f * options.texelsPerMetre) {
            MeshData retry = merged.mesh;
            const SurfaceAtlasResult bigger = SurfaceAtlas::Pack(retry, side * 2, side * 2, options.gutterTexels);
            if (!bigger.ok) break;
            side *= 2;
            atlas = bigger;
            laidOut = std::move(retry);
        }
        if (!atlas.ok) {
            issues.error(field + ": " + std::to_string(atlas.charts) + " faces do not fit a " + std::to_string(side) +
                         "x" + std::to_string(side) + " mask with their gutters (" + where +
                         "); use fewer parts in the surface or a larger mask");
            failed = true;
            continue;
        }
        // From here on the merged mesh carries the atlas uvs. The runs still match, since packing
        // rewrites uvs only.
        merged.mesh = std::move(laidOut);
        surface.TexelsPerMetre = atlas.texelsPerMetre;

        engine::paint::PaintSurfaceSettings settings;
        settings.width = settings.height = side;
        settings.label = field;
        settings.gloss = 0.85f;
        surface.Paint = engine::paint::PaintSurface::create(ToPaintMesh(merged.mesh), settings);
        // Null means that no texel of the mask is covered; such a surface would have nothing to
        // count as washed.
        if (!surface.Paint) {
            issues.error(field + ": the surface covers no texel of its mask, so it could never be washed (" + where +
                         "); give its parts some area (no zero sizes) or remove the surface");
            failed = true;
            continue;
        }
        // Mixing in the index gives each surface its own pattern while the same file gives the
        // same dirt on every build. With seed 1, surface 0 gets 7920 and surface 1 gets 112649.
        // The arithmetic is unsigned, so large seeds simply wrap around.
        surface.StartDirt.seed = d.dirt.seed * 7919u + static_cast<std::uint32_t>(index) * 104729u + 1u;
        // A minimum above the maximum is lowered to it, which makes the dirt even. Both values
        // must lie in 0 to 255 to survive the narrowing to a byte.
        surface.StartDirt.min_value = static_cast<std::uint8_t>(std::min(d.dirt.minimum, d.dirt.maximum));
        surface.StartDirt.max_value = static_cast<std::uint8_t>(d.dirt.maximum);
        surface.StartDirt.frequency = 1.6f;
        surface.StartDirt.octaves = 2;
        surface.Paint->fill_uneven(surface.StartDirt);

        if (options.drawing) {
            // The texture is filled after the starting dirt, so the first frame already shows it.
            surface.Mask = std::make_shared<engine::render::Texture>(side, side, engine::render::TextureFormat::R8, 0);
            const std::span<const std::uint8_t> mask = surface.Paint->mask();
            std::copy(mask.begin(), mask.end(), surface.Mask->pixels().begin());
            surface.Mask->mark_all_dirty();
            (void)surface.Paint->take_dirty_rect();  // the texture holds everything now
            // Length in metres that the uv range 0 to 1 spans: a side of 256 at 64 texels per
            // metre is 4 m. With a grime tile of 1.4 m the pattern then repeats about 2.86 times,
            // which keeps its size equal on surfaces of different density. The lower bounds on
            // both divisors prevent a division by zero.
            const float atlasMetres = static_cast<float>(side) / std::max(atlas.texelsPerMetre, 1e-6f);
            for (MaterialKind kind : merged.Kinds()) {
                VehicleDrawPart part;
                part.Mesh = std::make_unique<engine::render::Mesh>(merged.OfKind(kind));
                part.Material = MaterialOf(kind);
                part.Material.dirt_mask = surface.Mask;
                part.Material.grime_texture = model->Grime;
                part.Material.grime_color = glm::vec4(1.0f);
                part.Material.grime_uv_scale = atlasMetres / std::max(options.grimeTileMetres, 0.01f);
                // The index equals the position in model->Surfaces only because a skipped surface
                // makes the whole build fail.
                part.Surface = static_cast<int>(index);
                part.Kind = kind;
                model->DrawParts.push_back(std::move(part));
            }
        }
        model->Surfaces.push_back(std::move(surface));
    }
    // This has to stand before the steps, which expect every declared surface to be present.
    if (failed) return nullptr;

    if (options.drawing) {
        // Plain parts get no dirt mask, no grime and no surface index; those fields keep their
        // defaults.
        for (MaterialKind kind : plain.Kinds()) {
            VehicleDrawPart part;
            part.Mesh = std::make_unique<engine::render::Mesh>(plain.OfKind(kind));
            part.Material = MaterialOf(kind);
            part.Kind = kind;
            model->DrawParts.push_back(std::move(part));
        }
    }

    auto use = [&](const std::string& name, float threshold) {
        WashSurfaceData data;
        data.Name = name;
        data.BaseProgressStep = threshold;
        VehicleSurface* s = model->FindSurface(name);
        // The pointer is borrowed from the surface, so the step data must not be used after the
        // model is gone. The change counter is made from the same pointer, null included.
        data.SurfaceTexture = s ? s->Paint.get() : nullptr;
        data.SurfaceChangeCounter = engine::paint::ChangeCounter(data.SurfaceTexture);
        return data;
    };
    for (const StepDescription& step : d.steps) {
        VehicleStepData out;
        out.AngelStep = step.angle;
        out.MainWashObjectDataPaint = use(step.main.surface, step.main.threshold);
        for (const SurfaceUse& u : step.second) out.SecondWashObjectDataPaint.push_back(use(u.surface, u.threshold));
        // An extra surface that cannot be found is passed over, while a second surface keeps its
        // place in the list with a null texture.
        for (const std::string& e : step.extra) {
            if (VehicleSurface* s = model->FindSurface(e)) out.ExtraSurfaceTextures.push_back(s->Paint.get());
        }
        // The main surface is the one a step cannot do without, so its absence ends the build at
        // once.
        if (!out.MainWashObjectDataPaint.SurfaceTexture) {
            issues.error(d.file + ": " + step.field + ": the main surface " + step.main.surface + " was not built (" + where + ")");
            return nullptr;
        }
        model->Steps.push_back(std::move(out));
    }
    return model;
}

} // namespace Common::BaseLogic::Game::Content
