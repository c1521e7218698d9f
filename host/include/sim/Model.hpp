// The simulated host's modeller: the 3D models and wall relations it derives
// from the element database, and the test controls over them.
//
// Walls (straight; slanted walls get tilted side faces; curved walls are
// modelled as straight boxes) and slabs are modelled from their records on
// every query. Other element types have a model only when a test injects one.
//
// Wall frame: u = unit(endC - begC), n = (-u.y, u.x) (to the left). The solid
// fills the lateral band [lo, hi] along the reference line:
//   unflipped: side 0 at lo = -(thickness - offset) (right), side 1 at hi = +offset;
//   flipped:   side 0 at hi = +(thickness - offset) (left),  side 1 at lo = -offset.
// It stands from z0 = story level + bottom offset up to z0 + height. Vertices
// are project coordinates with absolute z; body matrices are the identity.
//
// Junctions, found from the geometry of the live walls of one story (ends
// meeting within 1e-5 m), handled pairwise in creation order; an end is
// trimmed by the first junction that reaches it, later ones only list it:
//   - in line (ends meet, directions parallel): not trimmed;
//   - L corner, butt (default): the earlier-created wall runs through to the
//     later wall's outer face, the later wall is cut back to the earlier
//     wall's inner face; the corner on both is one computed point;
//   - L corner, mitre (per-junction option): both cut on the line through the
//     inner and the outer face crossings;
//   - T (an end lies on the other wall's reference line or between its faces,
//     away from its ends): the butting wall is cut back so that its end face
//     lies in the other wall's near face plane;
//   - crossing reference lines: listed, not trimmed.
// Openings (windows, doors, openings owned by the wall) are rectangles across
// the wall: distance along the reference line from begC, width, sill above the
// wall base, height. One strictly inside a face makes a hole in both side faces,
// one touching the bottom or top a notch, one of full height splits the faces;
// reveal faces close them. An opening that does not lie within the wall's
// length (clear of both end faces) or that overlaps an earlier one along the
// wall is left out of the model.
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
// edge runs across the begin end).
enum class OutlineOrder { Forward, Reversed };
void SetOutlineOrder(const API_Guid& wall, OutlineOrder order);
// Adds the midpoints of both long sides to the outline ring (six corners).
// The 3D model is unchanged.
void SetOutlineExtraCorners(const API_Guid& wall, bool on);
// Mitres the L corner between the two walls instead of the butt joint.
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
// has no such story. A wall or slab on a story the project does not have has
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
