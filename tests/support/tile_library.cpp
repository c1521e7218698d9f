/*
 * Builds the library part specifications that tests register for the tile parts and for one
 * non-tile part. Each tile part gets its own fresh parameter list made from TileParameterSet, and
 * the other part carries a single real parameter.
 */
#include "support/tile_library.h"

#include "operation/TilePlacement.h"
#include "operation/TileParameters.h"

namespace testsupport {

sim::StoredParams TileParameters()
{
    sim::StoredParams params;
    for (const TileParameterSpec& spec : TileParameterSet()) {
        // Array-typed specs keep both dimensions and every value. Any other type takes only its
        // first value, so a spec with no values throws from at().
        sim::StoredParam param = spec.typeMod == API_ParArray
                                     ? sim::ArrayParam(spec.name, spec.dim1, spec.dim2, spec.values)
                                     : sim::RealParam(spec.name, spec.values.at(0), spec.type);
        // The declared type is set after either helper has built the record, so both branches end
        // with the spec's own type.
        param.record.typeID = spec.type;
        params.push_back(param);
    }
    return params;
}

namespace {

sim::Library::PartSpec TilePart(const char* unId, const std::u16string& name)
{
    sim::Library::PartSpec part;
    part.unId = unId;
    part.documentName = name;
    part.params = TileParameters();
    return part;
}

}  // namespace

sim::Library::PartSpec WallTilePart() { return TilePart(wall_tiles_id, u"Plivet wall tile"); }

sim::Library::PartSpec SlabTilePart() { return TilePart(floor_tiles_id, u"Plivet slab tile"); }

sim::Library::PartSpec OtherPart()
{
    sim::Library::PartSpec part;
    part.unId = kOtherPartId;
    part.documentName = u"Chair";
    part.a = 0.5;
    part.b = 0.5;
    part.params = {sim::RealParam("zp_wall_length", 7.0)};
    return part;
}

}  // namespace testsupport
