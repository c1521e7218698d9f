// Builders that put elements straight into the simulated project, for tests
// and scenarios: no undo step, no notification, no journal entry. Lengths in
// metres, angles in radians. Each returns the new element's GUID.
#pragma once

#include "APIdefs_Elements.h"
#include "sim/Elements.hpp"
#include "sim/Model.hpp"

#include <vector>

namespace sim::Build {

struct WallSpec {
    API_Coord begC{0, 0};
    API_Coord endC{1, 0};
    double thickness = 0.3;
    double offset = 0;  // reference line to the side-1 face
    double height = 3;
    double bottomOffset = 0;
    bool flipped = false;
    short story = 0;
    double slantAlpha = 1.5707963267948966;  // side 0; pi/2 upright
    double slantBeta = 1.5707963267948966;   // side 1
    double arcAngle = 0;
    API_ModelElemStructureType structure = API_BasicStructure;
    Int32 composite = 0;
};

API_Guid Wall(const WallSpec& spec);
// The wall's record as Wall() stores it (no GUID yet).
API_Element WallRecord(const WallSpec& spec);
API_Guid Wall(API_Coord begC, API_Coord endC, double thickness, double offset = 0, double height = 3);

// A window, door or opening owned by the wall: its left edge at `position`
// along the wall's reference line from begC, its sill above the wall's base.
API_Guid Window(const API_Guid& wall, double position, double width, double height, double sill);
API_Guid Door(const API_Guid& wall, double position, double width, double height, double sill = 0);
API_Guid Opening(const API_Guid& wall, double position, double width, double height, double sill);

struct SlabSpec {
    // The outline first, then the holes; a ring does not repeat its first point.
    std::vector<std::vector<API_Coord>> rings;
    // Arcs on the memo's numbering: coordinates from 1, each ring closed by a
    // repeat of its first point (ring j starts after the previous ring's repeat).
    std::vector<API_PolyArc> arcs;
    double level = 0;  // top above the story
    double offsetFromTop = 0;
    double thickness = 0.2;
    short story = 0;
};

API_Guid Slab(const SlabSpec& spec);
// The slab's record as Slab() stores it (no GUID yet); its outline is SlabPolygon's.
API_Element SlabRecord(const SlabSpec& spec);
// A slab's polygon in the element store's form, from rings and arcs as SlabSpec holds them.
StoredPolygon SlabPolygon(const std::vector<std::vector<API_Coord>>& rings, const std::vector<API_PolyArc>& arcs);

// Elements that only stand in a selection (no model).
API_Guid Roof(short story = 0, double thickness = 0.2);
API_Guid Column(API_Coord origin, double height = 3, short story = 0);

// An element of any type with the given bodies as its model (a morph keeps
// the body it was made with).
API_Guid ElementWithBodies(API_ElemTypeID type, std::vector<MeshBody> bodies);

}  // namespace sim::Build
