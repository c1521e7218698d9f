// What the simulated host accepts as an element: its model space and the rules
// of walls, windows, doors and openings, slabs and stories. The user's edits
// (sim/Edits.hpp) refuse what breaks a rule with its error code and change
// nothing; plivet_host's scenario reader refuses a project that breaks one with
// the file's line and member. The builders (sim/Builder.hpp) check nothing, so
// that tests can still make what a host would not.
//
// The model space: every coordinate, length, level and offset lies within
// kModelSpace metres of the origin (in magnitude), every length is at least
// kMinLength. Besides:
//   - wall: its reference line at least kMinLength long; each slant angle in
//     (0, pi), and a slanted side leans at most kModelSpace across the wall's
//     height; an arc angle below a full turn, the arc within the model space;
//   - window, door, opening: position, width, height and sill as above (a
//     window wider than its wall is clipped by the modeller, not refused);
//   - slab: a thickness as above, level and offset from the top as above; an
//     outline of rings (the outline, then its holes) of at least three points,
//     each edge at least kMinLength long; an arc on one edge of a ring, at most
//     one per edge, turning by less than a full turn and lying within the model
//     space. Rings are judged with their arcs drawn as the modeller draws them
//     (chords of at most 10 degrees): a ring encloses an area (its points do
//     not lie on one line), no two edges of any rings come closer than
//     kMinLength (a ring that crosses or touches itself, a hole that meets
//     the outline or another hole, a hole equal to its outline), and every
//     hole lies inside the outline and outside the other holes; at most
//     kMaxOutlinePoints points in all;
//   - stories: at least one, levels from the lowest up, every story number
//     (from the first up) within what the host's story index (a short) holds.
#pragma once

#include "APIdefs_Elements.h"
#include "sim/Elements.hpp"

#include <string>
#include <vector>

namespace sim::Validity {

// 100 km: beyond any site a building model covers, and small enough that a
// double still tells points 1e-9 m apart (its step at 1e5 is 1.5e-11 m), as
// the modeller's welding of vertices needs.
constexpr double kModelSpace = 1e5;
// The modeller's meeting tolerance: anything shorter it cannot tell from a point.
constexpr double kMinLength = 1e-5;
// The largest story number the story index holds.
constexpr int kMaxStoryIndex = 32767;
// Points of one slab's outline, arcs drawn: keeps the checks of its rings and
// its models bounded.
constexpr std::size_t kMaxOutlinePoints = 10000;

// Why a value is refused; code NoError when it is accepted.
struct Refusal {
    GSErrCode code = NoError;  // APIERR_BADPARS, or APIERR_BADPOLY for an outline
    // The field at fault, named as sim::Build's specs name it ("begC",
    // "bottomOffset", "arcAngle", "rings", "arcs", "level", ...).
    std::string field;
    int item = -1;  // the ring, arc or story concerned, from 0; -1 for none
    std::string why;

    explicit operator bool() const { return code != NoError; }
};

// Single values. `field` names them in the refusal.
Refusal Coordinate(double value, const std::string& field);   // also levels and offsets
Refusal Point(const API_Coord& point, const std::string& field);
Refusal Length(double value, const std::string& field);       // kMinLength to kModelSpace

Refusal Wall(const API_WallType& wall);
// A window, door or opening: its left edge along the wall, its size and sill.
Refusal Opening(double position, double width, double height, double sill);
// A slab's heights and its outline in the memo's form (sim/Elements.hpp).
Refusal Slab(const API_SlabType& slab, const StoredPolygon& outline);
Refusal SlabOutline(const StoredPolygon& outline);
// An outline as sim::Build::SlabSpec holds it: rings without the repeat of
// their first point, arcs on the memo's numbering.
Refusal SlabRings(const std::vector<std::vector<API_Coord>>& rings, const std::vector<API_PolyArc>& arcs);
// The project's stories: numbers from `firstStory` up, one per level (metres).
Refusal Stories(int firstStory, const std::vector<double>& levels);

}  // namespace sim::Validity
