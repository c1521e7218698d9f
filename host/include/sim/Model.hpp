// The simulated host's modeller: the 3D models and wall relations it derives
// from the element database, and the test controls over them.
//
// Walls and slabs are modelled from their records on every query. Other
// element types have a model only when a test injects one.
//
// Wall frame: u = unit(endC - begC), n = (-u.y, u.x) (to the left). The solid
// fills the lateral band [lo, hi] along the reference line:
//   unflipped: side 0 at lo = -(thickness - offset) (right), side 1 at hi = +offset;
//   flipped:   side 0 at hi = +(thickness - offset) (left),  side 1 at lo = -offset.
// It stands from z0 = story level + bottom offset up to z0 + height, the story
// level taken from the project's story list. Slanted walls get tilted side
// faces. Vertices are project coordinates with absolute z; body matrices are
// the identity.
//
// Numbers are taken as doubles hold them, however far from the origin (the
// user's edits keep to 100 km, the builders check nothing): the top of a wall
// at 1e16 m, where doubles lie 2 m apart, is where the sum rounds to. A wall
// or slab whose height or thickness is lost that way (a curved wall's
// thickness across its radius), a wall longer than 1e11 m, or a slab outline
// whose area overflows has no model. Parts smaller than the spacing of the
// doubles where they are computed (a window at 1e16 m, the arc of a curved
// wall whose centre lies 1e14 m away) are not promised a closed body.
//
// Curved walls (arc angle beyond 1e-9 rad) follow their arc: the reference
// line is the arc from begC to endC (counter-clockwise for a positive angle),
// the faces are chords of equal parts of it, as many as keep every chord
// within 1 mm of its arc (the sagitta on the outermost face), and the ends
// are radial; one that would need more than 100,000 has no model. However
// large the radius, a wall within 1 mm of its chord has that one chord.
//
// Junctions are found from the plan geometry of the live walls of one story
// whose heights overlap (by more than 1e-5 m):
//   - ends meet when one wall's reference-line end lies on the other's end
//     face (within 1e-5 m): at its end point, or anywhere across its thickness;
//   - a T: an end lies between the other wall's faces, strictly inside its length;
//   - a crossing: the reference lines cross strictly inside both.
// Walls within 1e-5 (in sine) of parallel never form a T or a crossing.
// Trimming acts only over the heights walls share. The story's levels are
// the walls' bases and tops (levels within 1e-5 m of each other, in a chain,
// are one, the lowest); at each meeting point the band between two
// neighbouring levels of the walls there is settled among the walls that
// stand over the whole of it, as if the others were not there. Outside the
// bands two walls share, neither trims the other: each keeps its own box,
// with square ends at its reference ends. A wall whose plan changes with
// height is a stack of prisms, one per tier (a height range with one plan),
// joined by level faces where the plan steps.
// Trimming is settled per meeting point and band, every wall there giving
// way to the ones before it: its box (its band between its end lines) loses
// theirs:
//   - the walls that ends run into (T) come first and are not trimmed;
//   - else two ends running on in line (directions within 1e-5 in sine) come
//     first, untrimmed; else two parallel ones (one folded back over the
//     other, or drawn on it), untrimmed: parallel walls never trim each other;
//   - else the first two ends (creation order) form a corner: the earlier wall
//     runs to the later wall's outer face (butt) when that keeps both its new
//     corners between its reference end and the later wall's thickness past
//     it; otherwise both are cut on the line through the crossings of their
//     inner faces and of their outer faces (mitre) when that keeps every
//     corner within the other wall's thickness of the reference ends;
//     otherwise the earlier wall ends square just past the part of the later
//     wall's box that lies in its band (at most the later wall's thickness).
//     A per-pair option tries the mitre first. The later wall is cut back by
//     the earlier one's box (by nothing for a mitre);
//   - every further end there is cut back by the boxes of all before it;
//   - at a crossing the later wall is cut by the earlier one's box (split)
//     over the heights both share;
//   - two walls that meet twice and would each give way to the other (one
//     folded back over the other): the earlier one stands.
// So at every height no two bodies overlap, and every wall keeps within its
// reference line's extent plus the thickest wall it meets at each end. Corners walls share are one
// computed point. A curved wall takes part in end meetings only and trims
// nothing.
// The relation query of a wall whose plan changes with height outlines its
// lowest tier that holds anything (its plan at its base unless it is
// trimmed away there); its lists name every wall it meets at any height,
// each with the junction kind made at the meeting point in the band where
// most of the walls there stand (the lowest of those).
// Openings (windows, doors, openings owned by the wall) are rectangles across
// the wall: distance along the reference line from begC (along the arc for a
// curved wall), width, sill above the wall base, height; clipped to the wall's
// height. The wall loses the union of its openings: one strictly inside a
// face is a hole, one reaching the base, the top or an end notches the faces
// (an L or U), openings that overlap cut as one; every cut face is closed by
// reveal faces.
#pragma once

#include "ACAPI_ModelAccess.h"
#include "APIdefs_Base.h"
#include "GSTypes.hpp"

#include <string>
#include <vector>

namespace sim {

// One body in the host's numbering: every number in it is 1-based, as the
// component records give them. Injected bodies may hold any numbers.
struct MeshBody {
    struct Edge {
        Int32 vert1;
        Int32 vert2;
    };
    struct Polygon {
        Int32 iVect;  // signed normal number
        Int32 fpedg;
        Int32 lpedg;
    };
    std::vector<API_Coord3D> vertices;
    std::vector<Edge> edges;
    std::vector<API_Coord3D> vectors;
    std::vector<Int32> pedges;  // signed edge numbers, 0 between loops
    std::vector<Polygon> polygons;
    API_Tranmat tranmat{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
};

API_Tranmat IdentityTranmat();

namespace Model {

// The journal names of the 3D functions in this build.
#if PLIVET_HOST_VERSION >= 27
constexpr const char* kGet3DInfo = "ACAPI_ModelAccess_Get3DInfo";
constexpr const char* kGetComponent = "ACAPI_ModelAccess_GetComponent";
constexpr const char* kGetNum = "ACAPI_ModelAccess_GetNum";
#else
constexpr const char* kGet3DInfo = "ACAPI_Element_Get3DInfo";
constexpr const char* kGetComponent = "ACAPI_3D_GetComponent";
constexpr const char* kGetNum = "ACAPI_3D_GetNum";
#endif

// The bodies the modeller gives the element now (injected ones when set);
// empty for an element without a model. Does not touch the journal.
std::vector<MeshBody> BuildBodies(const API_Guid& element);

// ---- per-element switches (kept in the project, so undo restores them) -----

// The plan outline ring of a wall. Forward: begin-right, end-right, end-left,
// begin-left (counter-clockwise; the first edge runs along the wall).
// Reversed: begin-right, begin-left, end-left, end-right (clockwise; the first
// edge runs across the begin end). A wall whose ends are cut by several walls
// has more corners between these; a curved wall has just its four corners
// (its long sides are arcs, kept by a host in an arc list this record does
// not carry); a wall cut in two (by a crossing) has a ring per piece, along
// the wall.
enum class OutlineOrder { Forward, Reversed };
void SetOutlineOrder(const API_Guid& wall, OutlineOrder order);
// Adds the midpoints of both long sides of a straight wall to the outline
// ring (six corners). The 3D model is unchanged.
void SetOutlineExtraCorners(const API_Guid& wall, bool on);
// Tries the mitre first at the corner between the two walls.
void SetMitre(const API_Guid& wallA, const API_Guid& wallB, bool on);
// Replaces one of the five relation lists (0 begin, 1 end, 2 reference line,
// 3 side 0, 4 side 1) of the wall with the given walls.
void OverrideRelationList(const API_Guid& wall, int list, const std::vector<API_Guid>& walls);
// Every body of the element gets this matrix instead of the identity.
void SetBodyMatrix(const API_Guid& element, const API_Tranmat& tranmat);
// The element's model is these bodies from now on (any GUID, also one that is
// not in the database); an empty list gives a model without bodies.
void InjectBodies(const API_Guid& element, std::vector<MeshBody> bodies);
void ClearInjectedBodies(const API_Guid& element);

// Story levels come from the project's story list only (sim/Stories.hpp), the
// list the add-on reads too. This moves one of its stories (metres), as
// sim::Stories::SetLevel does; false, and nothing changed, when the project
// has no such story or the level breaks a rule of the stories. A wall or slab on a story the project does not have has
// no model.
bool SetStoryLevel(short story, double level);

// ---- fault injection (cleared by sim::Reset) -------------------------------

// The component query of the element's bodyOrdinal-th body (1-based within
// the element's model), of that kind and item number (ignored for API_BodyID),
// answers err. When fillRecord is set the record is filled as usual first;
// otherwise it is left as the caller had it.
void FailComponent(const API_Guid& element, Int32 bodyOrdinal, API_3DTypeID kind, Int32 number, GSErrCode err,
                   bool fillRecord = false);
void ClearComponentFaults();

}  // namespace Model
}  // namespace sim
