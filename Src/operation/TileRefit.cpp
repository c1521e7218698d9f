#include "operation/TileRefit.h"

#include "operation/TileCreation.h"
#include "operation/TileLinks.h"
#include "operation/TileParameters.h"
#include "operation/TilePlacement.h"
#include "Plivet/ResourceStrings.h"
#include "Resources/ResourceIds.h"
#include "TPolygon/TPolygon.h"

#include "ACAPI_Elements.h"
#include "ACAPI_Notification.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "generic/ElementTypes.h"
#include "generic/LibraryPart.h"
#include "generic/Linking.h"
#include "generic/Notification.h"
#include "geometry/element/Wall.h"
#include "geometry/element/WallRelationRecord.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

enum class Refit {
    OwnTiles,          // EditLinkedElements
    WithAddAndDelete,  // EditLinkedElementsAdd
};

// The host's memo mask of the re-fit: polygon, edge trims, side materials.
constexpr UInt64 HostMemoMask = 0xC0001;

constexpr double kPi = 3.14159265358979323846;

// An element's memo, its handles disposed on every path.
class Memo {
public:
    Memo() { std::memset(static_cast<void*>(&memo), 0, sizeof memo); }
    ~Memo() { ACAPI_DisposeElemMemoHdls(&memo); }
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;

    bool Read(const API_Guid& guid, UInt64 mask) { return ACAPI_Element_GetMemo(guid, &memo, mask) == NoError; }

    API_ElementMemo memo;
};

// A parameter list the add-on got from the host, disposed on every path.
class ParameterList {
public:
    ParameterList() = default;
    ~ParameterList() { ACAPI_DisposeAddParHdl(&params); }
    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;

    API_AddParType** params = nullptr;
};

GSErrCode ReadRecord(const API_Guid& guid, API_Element& record)
{
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.header.guid = guid;
    return ACAPI_Element_Get(&record, 0);
}

API_Element EmptyMask()
{
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    return mask;
}

void WriteTile(API_Element& tile, const API_Element& mask, Memo* memo)
{
    if (memo != nullptr)
        ACAPI_Element_Change(&tile, &mask, &memo->memo, APIMemoMask_AddPars, true);
    else
        ACAPI_Element_Change(&tile, &mask, nullptr, 0, true);
}

// One tile of the host: a live object one of the host's links points to.
struct Tile {
    API_Guid guid;
    unsigned int flags;  // of the host's link to it
    API_Element record;
};

// Per side of a wall host (EditLinkedElementsAdd counts and records; the
// position is kept by both).
struct Side {
    unsigned int tileCount = 0;  // the side's tiles, counted before the walk
    unsigned int position = 0;   // of the current tile, from 1
    unsigned int faceCount = 0;  // f: set at the side's first tile when it has more tiles than faces
};

// A connected-wall angle list with whether the host answered every call that
// worked it out.
struct ConnectedAngles {
    bool complete = false;
    std::vector<double> list;
};

// The host of one call: its record, its record before the change, its memo,
// and per side its face polygons and connected-wall angles (the same for
// every tile of one call: tiles are no part of a wall's model, nor of its
// relations).
struct Host {
    API_Guid guid{};
    API_Element record{};
    bool hasParent = false;
    API_Element parent{};
    Memo memo;
    bool memoRead = false;
    std::map<bool, std::vector<TPolygon>> faces;  // by the face flag Q
    std::map<bool, ConnectedAngles> angles;       // by the face flag Q
};

// The host's links in order: the tiles (live objects) among their targets. A
// tile link whose tile no longer exists is removed.
std::vector<Tile> CollectTiles(const API_Guid& host)
{
    std::vector<Tile> tiles;
    for (const API_Guid& target : LinkTargets(host)) {
        const unsigned int flags = LinkFlagsOf(host, target);
        Tile tile{target, flags, {}};
        const GSErrCode err = ReadRecord(target, tile.record);
        if ((err == APIERR_DELETED || err == APIERR_BADID) && IsTileLinkFlag(flags)) {
            zarvo::Linking::Unlink(host, target);
            continue;
        }
        if (err != NoError || zarvo::GetTypeId(tile.record) != API_ObjectID)
            continue;
        tiles.push_back(tile);
    }
    return tiles;
}

// The wall's outline, as its relation record gives it, is one ring of four corners.
bool HasFourCornerOutline(const API_Guid& wall)
{
    const zarvo::WallRelationRecord relations(wall);
    if (relations.Error() != NoError || relations.Record().pends == nullptr)
        return false;
    const auto bytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(relations.Record().pends));
    return std::size_t(bytes) / sizeof(Int32) >= 2 && (*relations.Record().pends)[1] == 5;
}

// Q: the tile's zp_bSameDirection (the last number of that name), rounded
// half away from zero, is not 0; false without one.
bool FacesSameDirection(API_AddParType** params)
{
    bool found = false;
    double value = 0;
    const unsigned int count = ParameterCount(params);
    for (unsigned int i = 0; i < count; ++i) {
        const API_AddParType& record = (*params)[i];
        if (IsParameterNamed(record, TileParameter::SameDirection) && IsScalarNumberParameter(record)) {
            found = true;
            value = record.value.real;
        }
    }
    return found && std::round(value) != 0.0;
}

// zp_angles: count / 2 rows of two angles in list order (an odd count drops
// the last), in every array parameter of that name; one the host cannot
// resize stays as it was. An empty list writes nothing.
void WriteAngles(API_AddParType** params, const std::vector<double>& angles)
{
    if (angles.empty())
        return;
    const Int32 rows = Int32(angles.size() / 2);
    const unsigned int count = ParameterCount(params);
    for (unsigned int i = 0; i < count; ++i) {
        API_AddParType& record = (*params)[i];
        if (!IsParameterNamed(record, TileParameter::Angles) || !IsNumberArrayParameter(record))
            continue;
        double* values = ResizeArrayParameter(record, rows, 2);
        if (values == nullptr)
            continue;
        for (Int32 v = 0; v < rows * 2; ++v)
            values[v] = angles[std::size_t(v)];
    }
}

const std::vector<TPolygon>& FacePolygons(Host& host, bool sameDirection)
{
    auto cached = host.faces.find(sameDirection);
    if (cached != host.faces.end())
        return cached->second;
    zarvo::Wall wall(host.guid);
    const auto side = sameDirection ? zarvo::FaceSide0 : zarvo::FaceSide1;
    return host.faces[sameDirection] = GetClassPolygons(wall.GetFace(side, zarvo::FaceLocalFrame, false));
}

// The angle list of the tile line of face Q, worked out at the first tile of
// that face, which also ties the connected walls to the wall. A list whose
// working out met a host call that failed is worked out again for the next
// tile, as that tile would have done alone.
const std::vector<double>& ConnectedWallAngles(Host& host, bool sameDirection, const API_Sector& line)
{
    ConnectedAngles& kept = host.angles[sameDirection];
    if (!kept.complete) {
        kept.list.clear();
        kept.complete = CountConnectedWallAngles(host.guid, kept.list, line);
    }
    return kept.list;
}

// The parameters of the tile as it is now (before this re-fit writes it); null
// when they cannot be read.
void ReadTileParameters(const API_Guid& tile, ParameterList& list)
{
    API_ParamOwnerType owner;
    std::memset(static_cast<void*>(&owner), 0, sizeof owner);
    zarvo::SetTypeId(owner, API_ObjectID);
    owner.libInd = 0;
    owner.guid = tile;
    if (zarvo::LibraryPart::OpenParameters(&owner) != NoError)
        return;
    API_GetParamsType got;
    std::memset(static_cast<void*>(&got), 0, sizeof got);
    if (zarvo::LibraryPart::GetActParameters(&got) == NoError)
        list.params = got.params;
    else
        ACAPI_DisposeAddParHdl(&got.params);
    zarvo::LibraryPart::CloseParameters();
}

// Re-fits one tile of a wall host; `side` is null for a tile whose link has
// neither side flag. In EditLinkedElementsAdd, tiles missing on the side are
// created after its last tile.
void RefitWallTile(Host& host, Tile& tile, Refit mode, Side* side)
{
    Memo tileMemo;
    if (!tileMemo.Read(tile.guid, APIMemoMask_AddPars))
        return;
    const API_WallType& wall = host.record.wall;
    API_Element mask = EmptyMask();
    tile.record.header.floorInd = host.record.header.floorInd;
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, floorInd);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, pos);

    if (!HasFourCornerOutline(host.guid)) {
        tile.record.object.level = wall.bottomOffset;
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, level);
        WriteTile(tile.record, mask, &tileMemo);
        return;
    }

    // The tile line: the reference line moved onto the face the tile covers.
    const bool sameDirection = FacesSameDirection(tileMemo.memo.params);
    const double theta = std::atan2(wall.endC.y - wall.begC.y, wall.endC.x - wall.begC.x);
    const double d = sameDirection ? wall.thickness - wall.offset : wall.offset;
    const double sign = sameDirection != wall.flipped ? 1.0 : -1.0;  // right : left of the line
    const API_Coord shift{sign * d * std::sin(theta), -sign * d * std::cos(theta)};
    const API_Coord begin{wall.begC.x + shift.x, wall.begC.y + shift.y};
    const API_Coord end{wall.endC.x + shift.x, wall.endC.y + shift.y};
    const bool fromEnd = sameDirection != wall.flipped;
    const API_Coord position = fromEnd ? end : begin;
    tile.record.object.angle = fromEnd ? theta + kPi : theta;
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, angle);
    const double length = std::hypot(end.x - begin.x, end.y - begin.y);

    const std::vector<TPolygon>& polygons = FacePolygons(host, sameDirection);
    const std::size_t n = polygons.size();
    if (mode == Refit::WithAddAndDelete && side != nullptr && side->position == 1 && side->tileCount > n)
        side->faceCount = unsigned(n);

    const std::vector<double>& angles = ConnectedWallAngles(host, sameDirection, API_Sector{begin, end});
    tile.record.object.pos = position;

    API_AddParType** params = tileMemo.memo.params;
    SetScalarParameter(params, TileParameter::WallLength, length);
    SetScalarParameter(params, TileParameter::WallHeight, wall.height);
    SetScalarParameter(params, TileParameter::RefSide, 0.0);
    SetScalarParameter(params, TileParameter::SameDirection, sameDirection ? 1.0 : 0.0);
    WriteAngles(params, angles);

    const TPolygon* paired = nullptr;
    if (side != nullptr && n != 0) {
        if (mode == Refit::OwnTiles)
            paired = &polygons[(side->position - 1) % n];
        else if (side->position <= n)
            paired = &polygons[side->position - 1];
    }
    if (paired != nullptr)
        paired->SaveDataToCserepMemo(&tileMemo.memo);

    tile.record.object.level = wall.bottomOffset;
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, level);

    const bool grows = mode == Refit::WithAddAndDelete && side != nullptr && side->position == side->tileCount &&
                       side->tileCount < n;
    ParameterList former;
    if (grows)
        ReadTileParameters(tile.guid, former);

    WriteTile(tile.record, mask, &tileMemo);

    if (grows && former.params != nullptr) {
        const API_ElemPartId wholeElement{0, 0, 0};
        const LinkFlag flag = tile.flags == LinkSideATile ? LinkSideATile : LinkSideBTile;
        for (std::size_t i = side->tileCount; i < n; ++i) {
            API_ObjectType object = tile.record.object;
            TPolygon outline = polygons[i];
            CsermpeElemLetrehozas(host.guid, host.record.header.floorInd, object, former.params, &outline,
                                  wholeElement, flag);
        }
    }
}

// Re-fits one tile of a slab host: outline and position from the slab's
// polygon; in EditLinkedElements the level follows the change of the slab's
// heights.
void RefitSlabTile(Host& host, Tile& tile, Refit mode)
{
    Memo tileMemo;
    if (!tileMemo.Read(tile.guid, APIMemoMask_AddPars))
        return;
    API_Element mask = EmptyMask();
    tile.record.header.floorInd = host.record.header.floorInd;
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, floorInd);

    TPolygon outline;
    if (host.memoRead && outline.LoadDataFromSlabMemo(&host.memo.memo) == NoError) {
        tile.record.object.pos = (*host.memo.memo.coords)[1];
        const double firstEdge = std::atan2(outline.contour[1].y, outline.contour[1].x);
        tile.record.object.angle = firstEdge;
        outline.Rotate(-firstEdge);
        outline.SaveDataToCserepMemo(&tileMemo.memo);
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, pos);
        ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, angle);
    }
    // Without the record from before the change the tile stays at its level.
    if (mode == Refit::OwnTiles && host.hasParent) {
        const API_SlabType& now = host.record.slab;
        const API_SlabType& before = host.parent.slab;
        tile.record.object.level += (now.level + now.offsetFromTop) - (before.level + before.offsetFromTop);
    }
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, level);
    WriteTile(tile.record, mask, &tileMemo);
}

// The slant and arc test of EditLinkedElements; false (with the message) for
// a wall that is not upright or is curved.
bool IsStraightAndUpright(const API_WallType& wall)
{
    if (roundDecimal(wall.slantAlpha) != 1.5707 || roundDecimal(wall.slantBeta) != 1.5707) {
        ReportPlivetMessage(PlivetRes::MsgWallNotVertical);
        return false;
    }
    if (std::fabs(wall.angle) > 1e-5) {
        ReportPlivetMessage(PlivetRes::MsgWallCurved);
        return false;
    }
    return true;
}

void RefitHost(const API_Guid& hostGuid, Refit mode)
{
    if (LinkTargets(hostGuid).IsEmpty())
        return;
    Host host;
    host.guid = hostGuid;
    if (ReadRecord(hostGuid, host.record) != NoError)
        return;
    // The record from before the change serves only when it is this element's.
    std::memset(static_cast<void*>(&host.parent), 0, sizeof host.parent);
    host.hasParent = zarvo::Notification::GetParent(&host.parent, nullptr, 0, nullptr) == NoError &&
                     host.parent.header.guid == hostGuid &&
                     zarvo::GetTypeId(host.parent) == zarvo::GetTypeId(host.record);
    host.memoRead = host.memo.Read(hostGuid, HostMemoMask);

    std::vector<Tile> tiles = CollectTiles(hostGuid);
    const API_ElemTypeID hostType = zarvo::GetTypeId(host.record);
    if (hostType == API_WallID && mode == Refit::OwnTiles && !tiles.empty() &&
        !IsStraightAndUpright(host.record.wall))
        return;

    Side sides[2];  // A, B
    for (const Tile& tile : tiles)
        if (tile.flags == LinkSideATile || tile.flags == LinkSideBTile)
            ++sides[tile.flags == LinkSideATile ? 0 : 1].tileCount;

    GS::Array<API_Guid> surplus;
    for (Tile& tile : tiles) {
        const bool sided = tile.flags == LinkSideATile || tile.flags == LinkSideBTile;
        Side* side = sided ? &sides[tile.flags == LinkSideATile ? 0 : 1] : nullptr;
        if (side != nullptr)
            ++side->position;
        switch (hostType) {
            case API_WallID:
                if (mode == Refit::WithAddAndDelete) {
                    if (side == nullptr)
                        break;
                    if (side->faceCount >= 1 && side->position > side->faceCount) {
                        surplus.Push(tile.guid);
                        break;
                    }
                }
                RefitWallTile(host, tile, mode, side);
                break;
            case API_SlabID:
                RefitSlabTile(host, tile, mode);
                break;
            default:
                if (mode == Refit::OwnTiles) {
                    API_Element mask = EmptyMask();
                    tile.record.header.floorInd = host.record.header.floorInd;
                    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, floorInd);
                    WriteTile(tile.record, mask, nullptr);
                }
                break;
        }
    }

    if (surplus.IsEmpty())
        return;
    ACAPI_Element_Delete(surplus);
    // The deleted tiles leave no links behind.
    for (const API_Guid& tile : surplus) {
        API_Element record;
        if (ReadRecord(tile, record) == NoError)
            continue;
        zarvo::Linking::Unlink(hostGuid, tile);
        zarvo::Linking::Unlink(tile, hostGuid);
    }
}

}  // namespace

void EditLinkedElements(API_Guid host) { RefitHost(host, Refit::OwnTiles); }

void EditLinkedElementsAdd(API_Guid host) { RefitHost(host, Refit::WithAddAndDelete); }
