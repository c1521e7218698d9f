/*
 * Gives the wall outline rings for a GUID, and a wall record's lateral band from its thickness,
 * offset and flip. Non-walls and walls without a layout give no rings.
 */
#include "sim/WallOutline.hpp"

#include "WallLayout.hpp"
#include "sim/Elements.hpp"

namespace sim::Model {

std::vector<std::vector<API_Coord>> WallOutline(const API_Guid& wall)
{
    const StoredElement* e = Elements::Find(wall);
    if (e == nullptr || Elements::TypeOf(e->record) != API_WallID)
        return {};
    const std::shared_ptr<const model::WallLayout> layout = model::LayoutOf(wall);
    if (layout == nullptr)
        return {};
    return model::OutlineRings(*layout);
}

// For example, thickness 0.3 and offset 0.1 give {-0.2, 0.1}, or {-0.1, 0.2} when flipped.
WallBand WallBandOf(const API_WallType& wall)
{
    if (wall.flipped)
        return {-wall.offset, wall.thickness - wall.offset};
    return {-(wall.thickness - wall.offset), wall.offset};
}

}  // namespace sim::Model
