/*
 * Builds a wall's model from its host record. Init copies the end points, the composite index, the
 * face distances and the flipped flag, and derives the length and a direction angle kept in [0,
 * 2pi). The neighbour and opening queries use only the record's GUID and ask the host for related
 * elements.
 */
#include "geometry/element/Wall.h"

#include "generic/Grouping.h"
#include "geometry/element/WallRelationRecord.h"

#include <cmath>

namespace zarvo {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
// Below this length a reference line has no direction.
constexpr double kShortestDirected = 1e-5;

// Brings an arc-tangent angle into [0, 2pi); values just below 0 (within the
// host's angle tolerance) are taken as 0 and left as they are.
double NormalizeDirection(double a)
{
    const double eps = Geometry::SignedAngle::eps;
    // For example, -0.5 becomes 2pi - 0.5, about 5.783, and 7 becomes fmod(7, 2pi), about 0.717.
    // Values within eps below 0 or above 2pi stay as they are.
    if (std::fabs(a) > kTwoPi + eps)
        a = std::fmod(a, kTwoPi);
    if (a < -eps) {
        a += kTwoPi;
        if (std::fabs(a) > kTwoPi + eps)
            a = std::fmod(a, kTwoPi);
    }
    return a;
}

}  // namespace

Wall::Wall(const API_Guid& guid) : Element(API_WallID, guid), model3D(API_ElemInfo3D{}, API_Component3D{})
{
    Init();
}

Wall::Wall(const API_Element& record) : Element(API_WallID, record), model3D(API_ElemInfo3D{}, API_Component3D{})
{
    Init();
}

void Wall::Init()
{
    const API_WallType& wall = element.wall;
    composite.attributeIndex = wall.composite;
    begC = wall.begC;
    endC = wall.endC;

    const double dx = endC.x - begC.x;
    const double dy = endC.y - begC.y;
    const double l = std::hypot(dx, dy);
    // A reference line no longer than 1e-5 has no direction and takes whatever ArcTan(0, 0) gives.
    // A wall from (0, 0) to (0, -3) gives about -pi/2, which is raised to 3pi/2.
    const double raw = std::fabs(l) > kShortestDirected ? Geometry::ArcTan(dy / l, dx / l) : Geometry::ArcTan(0, 0);
    directionAngle = NormalizeDirection(raw);
    angle = directionAngle;

    // The offset is side 1's distance from the reference line, so thickness 0.3 and offset 0.1
    // give side distances 0.2 and 0.1.
    side0Distance = wall.thickness - wall.offset;
    side1Distance = wall.offset;
    flipped = wall.flipped;
    length = std::hypot(begC.x - endC.x, begC.y - endC.y);
}

GS::Array<API_Guid> Wall::getNeighborGuids(bool firstThreeOnly) const
{
    GS::Array<API_Guid> guids;
    const WallRelationRecord relations(element.header.guid);
    relations.AppendGuids(WallRelationRecord::Begin, guids);
    relations.AppendGuids(WallRelationRecord::End, guids);
    relations.AppendGuids(WallRelationRecord::RefLine, guids);
    if (!firstThreeOnly) {
        relations.AppendGuids(WallRelationRecord::Side0, guids);
        relations.AppendGuids(WallRelationRecord::Side1, guids);
    }
    return guids;
}

GS::Array<API_Guid> Wall::getOpeningGuids() const
{
    GS::Array<API_Guid> result;
    for (API_ElemTypeID type : {API_WindowID, API_DoorID}) {
        GS::Array<API_Guid> found;
        Grouping::GetConnectedElements(element.header.guid, type, found, 0, APIVarId_Generic, APINULLGuid);
        for (const API_Guid& guid : found)
            result.Push(guid);
    }
    return result;
}

}  // namespace zarvo
