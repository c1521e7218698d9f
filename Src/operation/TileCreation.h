// Turning one covered wall or slab into tile objects, and the links and
// observers that tie walls, tiles and connected walls together.
//
// Units: metres and radians. Every function reads the host afresh; none keeps
// state. Those that change the project need an undoable command or a
// notification around them.
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"
#include "GeometryFramework.hpp"
#include "TPolygon/TPolygon.h"
#include "geometry/3d/Vector.h"
#include "geometry/element/Wall.h"
#include "operation/LinkFlag.h"

#include <vector>

// Creates the tile objects of one element from the object record and the
// parameter list the user chose (the list is changed and kept by the caller).
// A wall gets one tile per face polygon of the side whose sector is given,
// linked with LinkSideATile or LinkSideBTile by `sideA`; a slab gets one tile
// of its outline; a roof gets none; an element that cannot be read is skipped;
// another type shows message 17. A wall, slab or roof that had no flagged link
// before gets an element observer.
void ACElemPlivet(API_Guid element, API_ObjectType& object, API_AddParType** params, API_Sector sector, bool sideA);

// Creates one tile object from a copy of the object record and the caller's
// parameter list (zp_coords written from the outline), on the given story,
// links it to the covered element with `flag` and back with LinkTileToHost,
// attaches the part id as user data when it is not all zero and runs the
// tile's parameter script. The parameter list stays the caller's. Returns the
// new tile's GUID; the null GUID, with the error's name shown, when zp_coords
// cannot be written or the host refuses the element (then nothing is linked);
// the null GUID and the refused link's error name too when the host refuses
// either link (the tile is deleted again, so that no tile is left that its
// element does not know or that does not know its element).
API_Guid CsermpeElemLetrehozas(API_Guid covered, short story, API_ObjectType& object, API_AddParType** params,
                               TPolygon* outline, const API_ElemPartId& partId, LinkFlag flag);

// The element has a link with non-zero flags.
bool HasAnyFlag(API_Guid element);

// Links `from` to `to` with LinkConnection unless a link between them exists
// already (then nothing changes); before that, observes `from` when it has no
// flagged link yet.
void SignWithLink(API_Guid from, API_Guid to);

// Appends to `angles` the angles at which the walls connected to the wall meet
// the side sector, in the host's list order (and the default angle for a free
// end), and ties each readable connected wall to the wall (SignWithLink). A
// wall or relation query that fails leaves the list unchanged.
void CountingConnectedWallAngle(API_Guid wall, std::vector<double>& angles, API_Sector sector);
// The same; true when the host answered every call it was asked (reads,
// links, observers), so that the list and the ties stand as a repeat would
// leave them. False also when the wall or its relations cannot be read.
bool CountConnectedWallAngles(const API_Guid& wall, std::vector<double>& angles, const API_Sector& sector);

// The thickness of a wall's core: the whole thickness of a basic wall, the last
// core skin of a composite (0 when it has none or cannot be read); -7003 for
// an element that is not a wall.
double GetWallCoreWidth(const API_Element& record);

// One outline per face record, in order: the contour up to its first end mark,
// each later ring closed by an end mark as a hole, the closing repeats kept.
std::vector<TPolygon> GetClassPolygons(std::vector<zarvo::PolyData> faces);

// The parallel sector at distance d to the left of the sector (right for negative d).
API_Sector GetNonReflineSector(API_Sector sector, double d);

// ---- kept for later use; nothing calls them yet ------------------------------------

// The wall's reference-line direction, unit length, turned a quarter turn clockwise.
ZV_Vector3D GetWallNormal(const API_Element& record);
// point + distance x unit(vector); a vector no longer than 1e-12 counts as (1, 0).
API_Coord MovePoint(API_Coord point, Geometry::Vector2<double> vector, double distance);
// All faces' points in one list; per face the list's first five points join
// the contour and, from the list's end back to its sixth point, every run of
// five points becomes a hole.
void FillSlabClass(TPolygon& polygon, std::vector<zarvo::PolyData> faces);
// Mirrors the hole vertices of its own copy of the polygon when half the width
// exceeds the polygon's face offset; the caller's polygon does not change.
void DoOffsetCorection(TPolygon polygon, double width);
// The stored minimum x and y of the first polygon with the smallest minimum x;
// (0, 0) for no polygon.
API_Coord GetRealMinVertex(std::vector<TPolygon> polygons);
// The smallest x of the face's points; 0 for a face without points.
double FindMinVertexInPolyData(zarvo::PolyData face);
