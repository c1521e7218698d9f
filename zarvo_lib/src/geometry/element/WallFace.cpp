// The face queries of a wall: its own polygons in a face plane, merged with the
// neighbours' polygons facing the same way and cut by those facing it.
#include "geometry/element/Wall.h"

#include "ACAPI_Elements.h"
#include "APIdefs_Errors.h"
#include "generic/ElementTypes.h"
#include "generic/HandleOwner.h"
#include "generic/Story.h"
#include "geometry/3d/PolyClipper.h"
#include "geometry/3d/Vector.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zarvo {

namespace {

GS::Guid ToGSGuid(const API_Guid& guid)
{
    GS::Guid result;
    static_assert(sizeof(API_Guid) == 16, "both GUID forms are 16 bytes");
    std::memcpy(result.Bytes(), &guid, sizeof guid);
    return result;
}

bool HasFacePlane(Wall::Wall_Side side) { return side == Wall::Side0 || side == Wall::Side1; }

// The plan point that becomes the frame's origin.
API_Coord FrameOrigin(const Wall& wall, Wall_Query_Mode mode, Wall::Wall_Side side)
{
    if (mode == WallLocalFrame)
        return wall.begC;
    if (mode == FaceLocalFrame) {
        // The end on the right of a viewer facing the side.
        if (side == Wall::Side0)
            return wall.flipped ? wall.begC : wall.endC;
        if (side == Wall::Side1)
            return wall.flipped ? wall.endC : wall.begC;
    }
    return API_Coord{0, 0};
}

// The face plane of side 0 or 1 in the query frame; its normal points out of the
// wall. `refLineY` is where the reference line lies across the frame's x axis.
ZV_Plane FacePlane(const Wall& wall, Wall_Query_Mode mode, Wall::Wall_Side side, double refLineY)
{
    double y = 0;
    double ny = 0;
    if (side == Wall::Side0) {
        y = wall.flipped ? wall.side0Distance : -wall.side0Distance;
        ny = wall.flipped ? 1 : -1;
    } else {
        y = wall.flipped ? -wall.side1Distance : wall.side1Distance;
        ny = wall.flipped ? -1 : 1;
    }
    if (mode == FaceLocalFrame && side == Wall::Side1) {
        // That frame is turned by pi: the same face seen from the other side.
        y = -y;
        ny = -ny;
    }
    return ZV_Plane(ZV_Vector3D(0, ny, 0), ZV_Vertex3D(0, refLineY + y, 0));
}

// The neighbours' closed contours lying in the plane, one entry per polygon.
WallFace ContoursInPlane(const std::vector<ZV_Element3D>& neighbours, const ZV_Plane& plane)
{
    WallFace result;
    for (const ZV_Element3D& neighbour : neighbours)
        for (auto& contours : neighbour.GetPolygonVerticesInPlane(plane))
            result.push_back(std::move(contours));
    return result;
}

// The models of the neighbours whose reference line is not parallel to
// begC -> endC, one per listing: a wall standing in several relation lists is
// read each time, and the non-zero union merges its copies into the same face.
// `lastError` gets the result of each record read.
std::vector<ZV_Element3D> TakingPart(const GS::Array<API_Guid>& listed, API_Coord begC, API_Coord endC,
                                     GSErrCode& lastError)
{
    std::vector<ZV_Element3D> models;
    // Reserved up front: growing would copy the models, and a copy reads the host again.
    models.reserve(listed.GetSize());
    const Geometry::Vector2<double> own(begC.x - endC.x, begC.y - endC.y);
    for (const API_Guid& other : listed) {
        API_Element record;
        std::memset(&record, 0, sizeof record);
        record.header.guid = other;
        lastError = ACAPI_Element_Get(&record, 0);
        // Only a wall record has a reference line to compare; anything else takes part.
        if (lastError == NoError && zarvo::GetTypeId(record) == API_WallID &&
            Geometry::IsColinear(Geometry::Vector2<double>(record.wall.begC.x - record.wall.endC.x,
                                                           record.wall.begC.y - record.wall.endC.y),
                                 own))
            continue;
        models.emplace_back(ToGSGuid(other));
    }
    return models;
}

// The level of story `floorInd` from the host's story list, which runs from
// the lowest story up. A story outside the list is a failed read
// (APIERR_BADINDEX); on failure `level` stays as it was.
GSErrCode StoryLevel(short floorInd, double& level)
{
    API_StoryInfo info;
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    const GSErrCode err = Story::GetSettings(info, 0);
    const HandleOwner<API_StoryType> stories(info.data);
    if (err != NoError)
        return err;
    const int entry = int(floorInd) - int(info.firstStory);
    if (entry < 0 || unsigned(entry) >= stories.Count())
        return APIERR_BADINDEX;
    level = (*stories.Get())[entry].level;
    return NoError;
}

}  // namespace

void Wall::Normalize(Wall_Query_Mode mode, Wall_Side side, bool calcAngles, double /*distance*/)
{
    const API_Guid& guid = element.header.guid;
    // The last query's model goes first, so that reading the new one can reuse its memory.
    model3D = ZV_Element3D(API_ElemInfo3D{}, API_Component3D{});
    model3D = ZV_Element3D(ToGSGuid(guid));

    std::vector<ZV_Element3D> neighbours;
    if (HasFacePlane(side))
        neighbours = TakingPart(getNeighborGuids(false), begC, endC, lastError);

    const API_Coord origin = FrameOrigin(*this, mode, side);

    // Base height: the wall's story level plus its bottom offset.
    double level = 0;
    lastError = StoryLevel(element.header.floorInd, level);
    const double z0 = level + element.wall.bottomOffset;

    angle = directionAngle;
    if (mode == FaceLocalFrame && side == Side1)
        angle += M_PI;

    model3D.MoveThenRotateZ(-origin.x, -origin.y, -z0, -angle);
    for (ZV_Element3D& neighbour : neighbours)
        neighbour.MoveThenRotateZ(-origin.x, -origin.y, -z0, -angle);

    if (!HasFacePlane(side)) {
        faceVertices.clear();
        if (calcAngles)
            connectingAngles.clear();
        return;
    }

    const ZV_Plane plane = FacePlane(*this, mode, side, ReferenceLineY(mode, origin));
    faceVertices = model3D.GetPolygonVerticesInPlane(plane);

    const WallFace sameFacing = ContoursInPlane(neighbours, plane);
    const ZV_Vector3D& n = plane.GetNormal();
    const WallFace oppositeFacing =
        ContoursInPlane(neighbours, ZV_Plane(ZV_Vector3D(-n.x, -n.y, -n.z), plane.GetPoint()));

    if (!sameFacing.empty()) {
        ZV_PolyClipper clipper(faceVertices);
        clipper.Add(sameFacing);
        faceVertices = clipper.Union();
    }
    if (!oppositeFacing.empty()) {
        ZV_PolyClipper clipper(faceVertices);
        clipper.Add(oppositeFacing);
        faceVertices = clipper.Substract();
    }
    {
        // Brings every face into the clipper's form, also one without neighbours.
        ZV_PolyClipper clipper(faceVertices);
        faceVertices = clipper.Union();
    }

    if (calcAngles)
        connectingAngles = CalcConnectingWallAngles(faceVertices, neighbours, plane);
}

double Wall::ReferenceLineY(Wall_Query_Mode mode, const API_Coord& origin) const
{
    // The wall-local and face-local frames have their origin on the reference
    // line; the project-aligned one has it wherever the project's origin lies.
    if (mode == WallLocalFrame || mode == FaceLocalFrame)
        return 0;
    return -(begC.x - origin.x) * std::sin(angle) + (begC.y - origin.y) * std::cos(angle);
}

std::vector<PolyData> Wall::GetFace(Face_Query_Side side, Wall_Query_Mode mode, bool calcAngles)
{
    Normalize(mode, side == FaceSide0 ? Side0 : Side1, calcAngles, 0);
    RecordRule rule{};
    // In the face-local frame of an unflipped wall x runs the other way.
    rule.mirrorX = mode == FaceLocalFrame && !flipped;
    rule.calcAngles = calcAngles;
    rule.negateAngles = side == FaceSide0;
    rule.setRightSide = side == FaceSide0 || side == FaceSide1;
    rule.rightSide = (side == FaceSide0) != flipped;
    return Records(rule);
}

std::vector<PolyData> Wall::Records(const RecordRule& rule) const
{
    std::vector<PolyData> result;
    result.reserve(faceVertices.size());
    std::size_t k = 0;
    for (const auto& polygon : faceVertices) {
        PolyData data;
        for (const auto& contour : polygon) {
            if (contour.empty())
                continue;
            for (const ZV_Vertex3D& v : contour) {
                // 0.0 - x keeps a zero positive.
                data.coords.emplace_back(rule.mirrorX ? 0.0 - v.x : v.x, v.z);
                data.vertexFlags.push_back(1);
                double a = 0;
                if (rule.calcAngles && k < connectingAngles.size())
                    a = rule.negateAngles ? 0.0 - connectingAngles[k] : connectingAngles[k];
                data.vertexAngles.push_back(a);
                ++k;
            }
            data.vertexFlags.back() = -1;
        }
        if (data.coords.empty())
            continue;
        data.wallGuid = element.header.guid;
        data.begC = begC;
        data.bottomOffset = element.wall.bottomOffset;
        data.floorInd = element.header.floorInd;
        data.angle = angle;
        data.length = length;
        data.height = element.wall.height;
        data.offset = rule.offset;
        if (rule.setRightSide)
            data.rightSide = rule.rightSide;
        result.push_back(std::move(data));
    }
    return result;
}

}  // namespace zarvo
