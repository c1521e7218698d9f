/*
 * Turns a tile's zp_coords array into outline rings and places those rings in project coordinates.
 * TileRingsOf finds the parameter and hands its values to SplitTileRings, which reads three-wide
 * rows. TilePlacementOf takes the position and angle from the object record and adds the story's
 * level to the object's level. PlaceTileRing applies that placement, and Direction keeps
 * axis-aligned angles exact.
 */
#include "scenario/TileShape.hpp"

#include "sim/Stories.hpp"

#include <cmath>
#include <cstring>

namespace scenario {
namespace {

// A row whose flag equals this value closes the current ring.
constexpr double kRingEnd = -1.0;
constexpr std::size_t kRowWidth = 3;

// cos and sin of the angle; exact for an angle within 1e-12 of a quarter
// turn's multiple, so that tiles along the axes give exact coordinates.
void Direction(double angle, double* c, double* s)
{
    // Example: angle π/2 gives quarters 1, so c is 0 and s is 1; −π/2 gives quarters −1, and ((−1
    // % 4) + 4) % 4 is 3, so c is 0 and s is −1.
    const double quarters = std::nearbyint(angle / (M_PI / 2));
    // The bound on quarters keeps the conversion to long in range.
    if (std::fabs(angle - quarters * (M_PI / 2)) < 1e-12 && std::fabs(quarters) < 1e9) {
        const long q = ((long(quarters) % 4) + 4) % 4;
        *c = q == 0 ? 1 : q == 2 ? -1 : 0;
        *s = q == 1 ? 1 : q == 3 ? -1 : 0;
        return;
    }
    *c = std::cos(angle);
    *s = std::sin(angle);
}

void CloseRing(TileRing& ring, std::vector<TileRing>& rings)
{
    // A single-point ring keeps its point; only a repeat of the first point in a longer ring is
    // dropped.
    if (ring.size() > 1 && ring.back().x == ring.front().x && ring.back().y == ring.front().y)
        ring.pop_back();
    if (!ring.empty())
        rings.push_back(std::move(ring));
    ring.clear();
}

}  // namespace

std::vector<TileRing> SplitTileRings(const std::vector<double>& values)
{
    std::vector<TileRing> rings;
    TileRing ring;
    // The loop stops before a row with fewer than three values left.
    for (std::size_t row = 0; (row + 1) * kRowWidth <= values.size(); ++row) {
        const double* v = &values[row * kRowWidth];
        if (v[0] == kRingEnd)
            CloseRing(ring, rings);
        else
            ring.push_back(API_Coord{v[1], v[2]});
    }
    CloseRing(ring, rings);
    return rings;
}

std::vector<TileRing> TileRingsOf(const sim::StoredElement& tile)
{
    for (const sim::StoredParam& p : tile.params) {
        // strncmp is bounded by the field's size, so a name that fills the array without a zero is
        // read safely.
        if (std::strncmp(p.record.name, "zp_coords", sizeof p.record.name) != 0)
            continue;
        // A zp_coords of the wrong shape gives no rings and does not go on to a later zp_coords.
        if (p.record.typeMod != API_ParArray || p.record.dim2 != Int32(kRowWidth))
            return {};
        return SplitTileRings(p.array);
    }
    return {};
}

std::optional<TilePlacement> TilePlacementOf(const sim::StoredElement& tile, TileKind kind)
{
    double storyLevel = 0;
    if (!sim::Stories::Level(tile.record.header.floorInd, storyLevel))
        return std::nullopt;
    TilePlacement placement;
    placement.kind = kind;
    placement.position = tile.record.object.pos;
    placement.angle = tile.record.object.angle;
    placement.z = storyLevel + tile.record.object.level;
    return placement;
}

std::vector<API_Coord3D> PlaceTileRing(const TileRing& ring, const TilePlacement& placement)
{
    double c = 1;
    double s = 0;
    Direction(placement.angle, &c, &s);
    const API_Coord& p = placement.position;
    std::vector<API_Coord3D> placed;
    placed.reserve(ring.size());
    for (const API_Coord& v : ring) {
        if (placement.kind == TileKind::Wall)
            placed.push_back(API_Coord3D{p.x + v.x * c, p.y + v.x * s, placement.z + v.y});
        else
            placed.push_back(API_Coord3D{p.x + v.x * c - v.y * s, p.y + v.x * s + v.y * c, placement.z});
    }
    return placed;
}

}  // namespace scenario
