/*
 * Builds element records for tests and adds them to the project through Elements::Add. Each record
 * starts zeroed with its type set, then takes the spec's fields. Openings take their wall's story,
 * slabs carry their outline as a polygon, and ElementWithBodies attaches given mesh bodies to a
 * new element.
 */
#include "sim/Builder.hpp"

#include "sim/Elements.hpp"

namespace sim::Build {
namespace {

API_Element Record(API_ElemTypeID type)
{
    // Zero-initialised, so every field a builder does not set is 0 or false.
    API_Element e{};
    Elements::SetType(e.header, type);
    return e;
}

API_Guid OpeningOf(API_ElemTypeID type, const API_Guid& wall, double position, double width, double height,
                   double sill)
{
    API_Element e = Record(type);
    API_OpeningBase base{wall, position, width, height, sill};
    // The opening takes its wall's story when the wall is known; otherwise floorInd stays 0.
    if (const StoredElement* owner = Elements::FindAny(wall))
        e.header.floorInd = owner->record.header.floorInd;
    // Windows, doors and openings share the record layout after the header.
    e.window.openingBase = base;
    return Elements::Add(e);
}

}  // namespace

API_Guid Wall(const WallSpec& s) { return Elements::Add(WallRecord(s)); }

API_Element WallRecord(const WallSpec& s)
{
    API_Element e = Record(API_WallID);
    API_WallType& w = e.wall;
    w.head.floorInd = s.story;
    w.begC = s.begC;
    w.endC = s.endC;
    w.thickness = s.thickness;
    w.offset = s.offset;
    w.flipped = s.flipped;
    w.height = s.height;
    w.bottomOffset = s.bottomOffset;
    w.slantAlpha = s.slantAlpha;
    w.slantBeta = s.slantBeta;
    w.angle = s.arcAngle;
    w.modelElemStructureType = s.structure;
    // The composite number is converted to an attribute index; the other fields are taken as
    // given.
    w.composite = API_AttributeIndex(s.composite);
    return e;
}

API_Guid Wall(API_Coord begC, API_Coord endC, double thickness, double offset, double height)
{
    // Every field not passed in keeps WallSpec's default.
    WallSpec s;
    s.begC = begC;
    s.endC = endC;
    s.thickness = thickness;
    s.offset = offset;
    s.height = height;
    return Wall(s);
}

API_Guid Window(const API_Guid& wall, double position, double width, double height, double sill)
{
    return OpeningOf(API_WindowID, wall, position, width, height, sill);
}

API_Guid Door(const API_Guid& wall, double position, double width, double height, double sill)
{
    return OpeningOf(API_DoorID, wall, position, width, height, sill);
}

API_Guid Opening(const API_Guid& wall, double position, double width, double height, double sill)
{
    return OpeningOf(API_OpeningID, wall, position, width, height, sill);
}

// The polygon goes in as the element's memo, which matches hasMemo in SlabRecord.
API_Guid Slab(const SlabSpec& s) { return Elements::Add(SlabRecord(s), {}, SlabPolygon(s.rings, s.arcs)); }

API_Element SlabRecord(const SlabSpec& s)
{
    API_Element e = Record(API_SlabID);
    e.slab.head.floorInd = s.story;
    e.slab.head.hasMemo = true;
    e.slab.level = s.level;
    e.slab.offsetFromTop = s.offsetFromTop;
    e.slab.thickness = s.thickness;
    return e;
}

StoredPolygon SlabPolygon(const std::vector<std::vector<API_Coord>>& rings, const std::vector<API_PolyArc>& arcs)
{
    StoredPolygon poly;
    // Index 0 is a placeholder and pends[0] is 0, so real points start at 1, as in the API polygon
    // layout.
    poly.coords.push_back(API_Coord{0, 0});
    poly.pends.push_back(0);
    for (const auto& ring : rings) {
        // Empty rings are skipped and add no pend.
        if (ring.empty())
            continue;
        poly.coords.insert(poly.coords.end(), ring.begin(), ring.end());
        // Each ring is closed by repeating its first point, and its pend is the index of that
        // closing point. One ring of 4 points gives 6 coords and pends {0, 5}.
        poly.coords.push_back(ring.front());
        poly.pends.push_back(Int32(poly.coords.size()) - 1);
    }
    // Arcs are copied as given, so their indexes must refer to the coords built here, placeholder
    // included.
    poly.parcs = arcs;
    return poly;
}

API_Guid Roof(short story, double thickness)
{
    API_Element e = Record(API_RoofID);
    e.roof.head.floorInd = story;
    e.roof.thickness = thickness;
    return Elements::Add(e);
}

API_Guid Column(API_Coord origin, double height, short story)
{
    API_Element e = Record(API_ColumnID);
    e.column.head.floorInd = story;
    e.column.origoPos = origin;
    e.column.height = height;
    return Elements::Add(e);
}

API_Guid ElementWithBodies(API_ElemTypeID type, std::vector<MeshBody> bodies)
{
    const API_Guid guid = Elements::Add(Record(type));
    // The bodies are injected under the new GUID once the element exists.
    Model::InjectBodies(guid, std::move(bodies));
    return guid;
}

}  // namespace sim::Build
