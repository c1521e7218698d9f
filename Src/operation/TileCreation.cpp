/*
 * Turns a covered wall side or a slab into tile objects and ties each tile into the link graph.
 * ACElemPlivet dispatches by element type. For a wall, CreateWallTiles places the tile at the
 * projected end of the side sector, links the connecting walls to it through the angle count,
 * splits the side face into outlines with GetClassPolygons, and makes one tile per outline. For a
 * slab, CreateSlabTile loads its polygon and turns it so the first edge lies along x. Every tile
 * goes through CsermpeElemLetrehozas, which writes zp_coords into the caller's parameter list,
 * creates the object, links covered element and tile both ways, and runs the tile's parameter
 * script; the remaining functions are geometry helpers on sectors, faces and polygons.
 */
#include "operation/TileCreation.h"

#include "ACAPI_Attributes.h"
#include "ACAPI_Elements.h"
#include "ACAPI_Notification.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "Geometry.h"
#include "Plivet/ResourceStrings.h"
#include "Resources/ResourceIds.h"
#include "generic/ElementTypes.h"
#include "generic/GenericHelpers.h"
#include "generic/Linking.h"
#include "geometry/element/WallRelationRecord.h"
#include "operation/ElementAccess.h"
#include "operation/TileParameters.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The default connecting angle, and its half, as the tile library expects them.
constexpr double kRightAngle = 1.5707963268;
constexpr double kHalfRightAngle = 0.7853981634;
// Direction angles closer than this count as the same direction.
constexpr double kSameDirection = 0.002;
constexpr UInt32 kParameterScriptFlags = 0x10000000;

// The difference of two direction angles, wrapped into (-pi, pi].
double AngleDifference(double a, double b)
{
    // std::remainder already lands in [-pi, pi]; the step maps -pi to pi, so opposite directions
    // always give pi. Example: a = 3.1 and b = -3.1 give remainder(6.2, 2pi), about -0.083.
    double d = std::remainder(a - b, 2.0 * kPi);
    if (d <= -kPi)
        d += 2.0 * kPi;
    return d;
}

// All three fields zero stands for the whole element; tiles for the whole element get no user
// data.
bool IsZero(const API_ElemPartId& id) { return id.main == 0 && id.sub == 0 && id.floor == 0; }

void CreateWallTiles(const API_Element& wall, API_ObjectType& object, API_AddParType** params,
                     const API_Sector& sector, bool sideA)
{
    // A copy, so the caller's object stays as passed; pos, level and mirroring are set again for
    // each outline.
    API_ObjectType tile = object;
    const double length = PointDistance(sector.c1, sector.c2);
    const double height = wall.wall.height;
    const double sectorAngle = std::atan2(sector.c2.y - sector.c1.y, sector.c2.x - sector.c1.x);
    const double wallAngle = std::atan2(wall.wall.endC.y - wall.wall.begC.y, wall.wall.endC.x - wall.wall.begC.x);
    tile.angle = sectorAngle;

    // The tile starts at the end of the reference line the side sector starts from.
    bool sameDirection = wall.wall.flipped;
    API_Coord position;
    // When the sector runs the same way as the reference line, the tile starts at the projected
    // begin point and sameDirection keeps the flipped flag. Otherwise it starts at the projected
    // end point and the flag is inverted. Example: an unflipped wall from (0,0) to (5,0) with
    // sector (5,0.3)->(0,0.3) differs by pi, so the position is (5,0.3) and sameDirection becomes
    // true.
    if (std::fabs(AngleDifference(wallAngle, sectorAngle)) < kSameDirection) {
        position = ProjectPointOntoSector(wall.wall.begC, sector);
    } else {
        position = ProjectPointOntoSector(wall.wall.endC, sector);
        sameDirection = !sameDirection;
    }

    std::vector<double> angles;  // only the ties to the connected walls matter here
    // The count also links every connected wall to this one with LinkConnection and attaches
    // observers where needed.
    CountingConnectedWallAngle(wall.header.guid, angles, sector);

    zarvo::Wall model(wall);
    // sameDirection chooses the face: Side0 when true, Side1 otherwise, taken in the face's local
    // frame.
    const zarvo::Face_Query_Side side = sameDirection ? zarvo::FaceSide0 : zarvo::FaceSide1;
    std::vector<TPolygon> outlines = GetClassPolygons(model.GetFace(side, zarvo::FaceLocalFrame, false));

    // Set once before the loop, so every tile of this side carries the same length, height and
    // direction values.
    SetScalarParameter(params, TileParameter::WallLength, length);
    SetScalarParameter(params, TileParameter::WallHeight, height);
    SetScalarParameter(params, TileParameter::RefSide, 0.0);
    SetScalarParameter(params, TileParameter::SameDirection, sameDirection ? 1.0 : 0.0);

    const API_ElemPartId wholeElement{0, 0, 0};
    // Each pass writes its outline's zp_coords into the same params list, so the tiles are created
    // one after another from that shared list.
    for (TPolygon& outline : outlines) {
        tile.pos = position;
        tile.level = wall.wall.bottomOffset;
        tile.mirrored = false;
        CsermpeElemLetrehozas(wall.header.guid, wall.header.floorInd, tile, params, &outline, wholeElement,
                              sideA ? LinkSideATile : LinkSideBTile);
    }
}

void CreateSlabTile(const API_Element& slab, API_ObjectType& object, API_AddParType** params)
{
    API_ObjectType tile = object;
    API_ElementMemo memo;
    // Zeroed so the memo holds no handles besides the ones GetMemo fills.
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    GSErrCode err = ACAPI_Element_GetMemo(slab.header.guid, &memo, APIMemoMask_Polygon);
    TPolygon outline;
    if (err == NoError)
        err = outline.LoadDataFromSlabMemo(&memo);
    // A failed read and a refused outline are handled alike: the memo is disposed, the error's
    // name is reported, and no tile is made.
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        ReportErrorName(err);
        return;
    }
    tile.pos = (*memo.coords)[1];  // checked by the load: the outline's first coordinate
    // The tile sits at the slab's level plus its offset from the top.
    tile.level = slab.slab.level + slab.slab.offsetFromTop;
    // After the load the first vertex is at the origin, and the load's two-vertex minimum makes
    // contour[1] readable, so contour[1] gives the first edge's direction. Rotating by its
    // negative lays that edge along +x, and the tile's angle turns it back. Example: contour[1] =
    // (0,2) gives angle pi/2, and the rotation takes it to (2,0).
    const double firstEdge = std::atan2(outline.contour[1].y, outline.contour[1].x);
    tile.angle = firstEdge;
    outline.Rotate(-firstEdge);
    // Disposed only after pos has been copied out of it.
    ACAPI_DisposeElemMemoHdls(&memo);
    const API_ElemPartId wholeElement{0, 0, 0};
    CsermpeElemLetrehozas(slab.header.guid, slab.header.floorInd, tile, params, &outline, wholeElement, LinkSlabTile);
}

}  // namespace

void ACElemPlivet(API_Guid element, API_ObjectType& object, API_AddParType** params, API_Sector sector, bool sideA)
{
    // Read before any tile is made, because the new tiles' links would otherwise make the element
    // look as if it already had an observer.
    const bool hadFlaggedLink = HasAnyFlag(element);
    API_Element record;
    if (ReadElement(element, record) != NoError)
        return;
    switch (zarvo::GetTypeId(record)) {
        case API_WallID:
            CreateWallTiles(record, object, params, sector, sideA);
            break;
        case API_SlabID:
            CreateSlabTile(record, object, params);
            break;
        // Roofs are accepted without tiles and still get an observer below.
        case API_RoofID:
            break;
        default:
            // Other types are reported and get no observer.
            ReportPlivetMessage(PlivetRes::MsgCannotTileElement);
            return;
    }
    if (!hadFlaggedLink)
        ACAPI_Element_AttachObserver(element, 0);
}

API_Guid CsermpeElemLetrehozas(API_Guid covered, short story, API_ObjectType& object, API_AddParType** params,
                               TPolygon* outline, const API_ElemPartId& partId, LinkFlag flag)
{
    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    element.object = object;
    zarvo::SetTypeId(element, API_ObjectID);
    element.header.guid = APINULLGuid;
    API_ElementMemo memo;
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    memo.params = params;  // the caller's list itself: zp_coords is written into it

    // A null outline is a bad-parameters error and nothing is created.
    GSErrCode err = outline != nullptr ? outline->SaveDataToCserepMemo(&memo) : APIERR_BADPARS;
    if (err == NoError) {
        element.header.floorInd = story;
        if (flag == LinkSlabTile)
            element.header.levelFromHost = true;  // the tile rides on its slab
        err = ACAPI_Element_Create(&element, &memo);
    }
    memo.params = nullptr;  // the caller keeps and disposes its list
    ACAPI_DisposeElemMemoHdls(&memo);
    // A creation error, or the outline's memory error, is reported and the null GUID returned.
    if (err != NoError) {
        ReportErrorName(err);
        return APINULLGuid;
    }

    // The GUID the host gave the new tile is read back from the record after creation.
    const API_Guid tile = element.header.guid;
    // A tile that its element does not point at, or that does not point back,
    // is lost to every later re-fit and deletion: a link the host refuses takes
    // the tile back, and is reported as a refused creation is.
    err = zarvo::Linking::Link(covered, tile, flag);
    const bool linked = err == NoError;
    if (linked)
        err = zarvo::Linking::Link(tile, covered, LinkTileToHost);
    if (err != NoError) {
        // Only the first link can exist at this point; it is removed before the tile is deleted.
        if (linked)
            zarvo::Linking::Unlink(covered, tile);
        GS::Array<API_Guid> made;
        made.Push(tile);
        ACAPI_Element_Delete(made);
        ReportErrorName(err);
        return APINULLGuid;
    }

    // User data is stored only for a part other than the whole element.
    if (!IsZero(partId)) {
        // An allocation failure simply skips the user data; the handle is freed right after
        // SetUserData, whatever its result.
        GSHandle data = BMAllocateHandle(Int32(sizeof partId), ALLCLEAR, 0);
        if (data != nullptr) {
            std::memcpy(*data, &partId, sizeof partId);
            API_UserData userData;
            std::memset(static_cast<void*>(&userData), 0, sizeof userData);
            userData.dataVersion = 1;
            userData.platformSign = 0x6d6d;
            userData.dataHdl = data;
            ACAPI_Element_SetUserData(&element.header, &userData);
            BMKillHandle(&data);
        }
    }

    // The parameter script runs last, once links and user data are in place.
    zarvo::RunParameterScript(element.header, kParameterScriptFlags);
    return tile;
}

bool HasAnyFlag(API_Guid element)
{
    // Any link with a non-zero flag counts. A failed flag read leaves that link's flags at 0, so
    // it does not count. Example: links with flags {0, 5} give true.
    GS::Array<API_Guid> links;
    zarvo::Linking::GetLinks(element, links);
    for (const API_Guid& target : links) {
        unsigned int flags = 0;
        zarvo::Linking::GetLinkFlags(element, target, &flags);
        if (flags != 0)
            return true;
    }
    return false;
}

namespace {

// SignWithLink, telling whether the host answered every call it was asked.
bool TieToWall(const API_Guid& from, const API_Guid& to)
{
    // An existing link to `to` ends the walk at once: nothing is linked or observed, and only the
    // answers so far count. Otherwise the observer is attached only when no link has a non-zero
    // flag, and then the LinkConnection link is made. answered stands last in each && so every
    // call is still made after one has failed.
    GS::Array<API_Guid> links;
    bool answered = zarvo::Linking::GetLinks(from, links) == NoError;
    bool flagged = false;
    for (const API_Guid& target : links) {
        if (target == to)
            return answered;
        unsigned int flags = 0;
        answered = zarvo::Linking::GetLinkFlags(from, target, &flags) == NoError && answered;
        flagged = flagged || flags != 0;
    }
    if (!flagged)
        answered = ACAPI_Element_AttachObserver(from, 0) == NoError && answered;
    return zarvo::Linking::Link(from, to, LinkConnection) == NoError && answered;
}

}  // namespace

// The host's answers are dropped here.
void SignWithLink(API_Guid from, API_Guid to) { TieToWall(from, to); }

void CountingConnectedWallAngle(API_Guid wall, std::vector<double>& angles, API_Sector sector)
{
    // The result is dropped here.
    CountConnectedWallAngles(wall, angles, sector);
}

bool CountConnectedWallAngles(const API_Guid& wall, std::vector<double>& angles, const API_Sector& sector)
{
    API_Element record;
    // Fails at once when the wall or its relations cannot be read.
    if (ReadElement(wall, record) != NoError)
        return false;
    zarvo::WallRelationRecord relations(wall);
    if (relations.Error() != NoError)
        return false;
    bool answered = true;
    const API_Coord direction = SubVector(sector.c1, sector.c2);

    bool beginListEmpty = true;
    bool endListEmpty = true;
    int refLineAtBegin = 0;
    int refLineAtEnd = 0;
    using List = zarvo::WallRelationRecord::List;
    for (List list : {List::Begin, List::End, List::RefLine, List::Side0, List::Side1}) {
        GS::Array<API_Guid> connected;
        relations.AppendGuids(list, connected);
        // Only the emptiness of the Begin and End lists is recorded; it decides which default
        // angles are added at the end.
        if (list == List::Begin)
            beginListEmpty = connected.IsEmpty();
        else if (list == List::End)
            endListEmpty = connected.IsEmpty();
        for (const API_Guid& other : connected) {
            API_Element neighbour;
            if (ReadElement(other, neighbour) != NoError) {
                answered = false;
                continue;
            }
            // a is the angle between the sector's vector and the neighbour's vector. Example: a =
            // 1.0 on a side list pushes about 1.785 and 0.215, and on the Begin list 0.5.
            const double a = VectAngle(direction, SubVector(neighbour.wall.begC, neighbour.wall.endC));
            switch (list) {
                case List::Begin: angles.push_back(a * 0.5); break;
                case List::End: angles.push_back(a * 1.5); break;
                case List::RefLine:
                    angles.push_back((a + kRightAngle) * 0.5);
                    // Exact comparison on purpose: only a wall starting on the very end counts.
                    if (neighbour.wall.begC.x == sector.c1.x)
                        ++refLineAtBegin;
                    if (neighbour.wall.endC.x == sector.c2.x)
                        ++refLineAtEnd;
                    break;
                default:
                    angles.push_back(a + kHalfRightAngle);
                    angles.push_back(a - kHalfRightAngle);
                    break;
            }
            // Each neighbour, even one listed twice, is tied back to this wall; a failure makes
            // the result false, but the walk goes on.
            answered = TieToWall(other, wall) && answered;
        }
    }
    // A free end gets the default right angle, at the front for the begin and at the back for the
    // end. Example: a wall with no connections at all gives {pi/2, pi/2}.
    if (beginListEmpty && refLineAtBegin == 0)
        angles.insert(angles.begin(), kRightAngle);
    if (endListEmpty && refLineAtEnd == 0)
        angles.push_back(kRightAngle);
    return answered;
}

double GetWallCoreWidth(const API_Element& record)
{
    // Basic walls give their thickness; composite walls give the thickness of their core
    // component.
    if (zarvo::GetTypeId(record) != API_WallID)
        return -7003;
    if (record.wall.modelElemStructureType != API_CompositeStructure)
        return record.wall.thickness;

    API_Attribute attribute;
    std::memset(static_cast<void*>(&attribute), 0, sizeof attribute);
    GS::UniString name;
    attribute.header.typeID = API_CompWallID;
    attribute.header.index = record.wall.composite;
    attribute.header.uniStringNamePtr = &name;
    API_AttributeDefExt definition;
    std::memset(static_cast<void*>(&definition), 0, sizeof definition);
    double core = 0;
    // Components are read up to the lesser of the attribute's count and what the handle holds.
    // When several are marked core, the last one wins; when none is, or a read fails, the result
    // is 0.
    if (ACAPI_Attribute_Get(&attribute) == NoError &&
        ACAPI_Attribute_GetDefExt(API_CompWallID, record.wall.composite, &definition) == NoError &&
        definition.cwall_compItems != nullptr) {
        const std::size_t held = std::size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(
                                     definition.cwall_compItems))) /
                                 sizeof(API_CWallComponent);
        const std::size_t count = attribute.compWall.nComps > 0 ? std::size_t(attribute.compWall.nComps) : 0;
        for (std::size_t i = 0; i < count && i < held; ++i)
            if ((*definition.cwall_compItems)[i].flags == APICWallComp_Core)
                core = (*definition.cwall_compItems)[i].thickness;
    }
    // Disposed whichever read failed.
    ACAPI_DisposeAttrDefsHdlsExt(&definition);
    return core;
}

std::vector<TPolygon> GetClassPolygons(std::vector<zarvo::PolyData> faces)
{
    std::vector<TPolygon> result;
    std::vector<std::size_t> contourEnds;
    for (const zarvo::PolyData& face : faces) {
        TPolygon polygon;
        polygon.faceOffset = face.offset;
        polygon.wallBegC = face.begC;
        // Vertices flagged 1 continue the contour; the first vertex with another flag is included
        // and ends it. Example: flags {1,1,1,0,1,1,0} give a 4-vertex contour and one 3-vertex
        // hole.
        const std::size_t n = std::min(face.coords.size(), face.vertexFlags.size());
        std::size_t i = 0;
        for (; i < n; ++i) {
            polygon.AddContour(API_Coord{face.coords[i].x, face.coords[i].y});
            if (face.vertexFlags[i] != 1) {
                ++i;
                break;
            }
        }
        // Where each contour stopped is kept so the hole pass resumes at that index.
        contourEnds.push_back(i);
        result.push_back(polygon);
    }
    // minX and minY are taken with scale -1, so over negated x values, before any hole is added.
    for (TPolygon& polygon : result)
        polygon.GetMinVertex(polygon.contour, -1);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const zarvo::PolyData& face = faces[f];
        const std::size_t n = std::min(face.coords.size(), face.vertexFlags.size());
        TPolygon::Ring ring;
        // Each vertex with a flag other than 1 closes the current hole; vertices after the last
        // such flag form no hole.
        for (std::size_t i = contourEnds[f]; i < n; ++i) {
            ring.Push(API_Coord{face.coords[i].x, face.coords[i].y});
            if (face.vertexFlags[i] != 1) {
                result[f].AddHoles(ring);
                ring.Clear();
            }
        }
    }
    return result;
}

API_Sector GetNonReflineSector(API_Sector sector, double d)
{
    // Shifts both ends by d along the left normal of c1->c2. Example: sector (0,0)->(4,0) with d =
    // 0.3 gives (0,0.3)->(4,0.3).
    const double theta = std::atan2(sector.c2.y - sector.c1.y, sector.c2.x - sector.c1.x);
    const API_Coord shift{-d * std::sin(theta), d * std::cos(theta)};
    return API_Sector{AddVector(sector.c1, shift), AddVector(sector.c2, shift)};
}

ZV_Vector3D GetWallNormal(const API_Element& record)
{
    const Geometry::Vector2<double> direction(record.wall.endC.x - record.wall.begC.x,
                                              record.wall.endC.y - record.wall.begC.y);
    // The begin-to-end direction turned 90 degrees clockwise gives the right-hand normal in the
    // plane. Example: a wall along +x gives (0,-1,0).
    const Geometry::Vector2<double> normal = Geometry::Rot90CW(direction.GetNormalized());
    return ZV_Vector3D(normal.x, normal.y, 0.0);
}

API_Coord MovePoint(API_Coord point, Geometry::Vector2<double> vector, double distance)
{
    const double length = vector.GetLength();
    // A vector shorter than 1e-12 falls back to +x so the division stays finite. Example: point
    // (1,1), vector (0,2) and distance 3 give (1,4).
    const Geometry::Vector2<double> unit = length > 1e-12 ? vector / length : Geometry::Vector2<double>(1, 0);
    return API_Coord{point.x + distance * unit.x, point.y + distance * unit.y};
}

void FillSlabClass(TPolygon& polygon, std::vector<zarvo::PolyData> faces)
{
    // All faces' points are pooled. For each face, the first five pooled points are appended to
    // the contour, and the rest, taken from the last one backwards, are cut into holes of five,
    // with a remainder under five left out. Example: 12 points and one face give contour points 0
    // to 4 and the hole {11,10,9,8,7}.
    std::vector<API_Coord> points;
    for (const zarvo::PolyData& face : faces)
        for (const auto& p : face.coords)
            points.push_back(API_Coord{p.x, p.y});
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (std::size_t i = 0; i < 5 && i < points.size(); ++i)
            polygon.AddContour(points[i]);
        TPolygon::Ring run;
        for (std::size_t i = points.size(); i > 5; --i) {
            run.Push(points[i - 1]);
            if (run.GetSize() == 5) {
                polygon.AddHoles(run);
                run.Clear();
            }
        }
    }
}

void DoOffsetCorection(TPolygon polygon, double width)
{
    if (width / 2 <= polygon.faceOffset)
        return;
    for (TPolygon::Ring& hole : polygon.holes)
        for (API_Coord& v : hole)
            v.x = -v.x - polygon.minX;
}

API_Coord GetRealMinVertex(std::vector<TPolygon> polygons)
{
    // The polygon with the smallest minX wins, and ties keep the first one; an empty list gives
    // the origin.
    const TPolygon* lowest = nullptr;
    for (const TPolygon& polygon : polygons)
        if (lowest == nullptr || polygon.minX < lowest->minX)
            lowest = &polygon;
    return lowest == nullptr ? API_Coord{0, 0} : API_Coord{lowest->minX, lowest->minY};
}

double FindMinVertexInPolyData(zarvo::PolyData face)
{
    // Smallest x among the face's coordinates; a face without coordinates gives 0, the same as a
    // real 0.
    if (face.coords.empty())
        return 0;
    double smallest = face.coords[0].x;
    for (const auto& p : face.coords)
        smallest = std::min(smallest, p.x);
    return smallest;
}
