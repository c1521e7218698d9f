/*
 * Runs the tile placement command. The selection is checked, the user picks a tile part in the
 * object settings dialog, then clicks one side of each selected wall, and finally ACElemPlivet
 * makes the tiles for every element. For each wall, DeriveWallSides writes the two side sectors
 * into the globals wallSideA and wallSideB. The rubber-line callback reads them while the click is
 * pending, and ChooseSide reads them afterwards. For this reason the sides must be derived before
 * the point is requested. Every check and every click happens before the first tile is created, so
 * a rejection or cancel leaves the project unchanged.
 */
#include "operation/TilePlacement.h"

#include "ACAPI_Elements.h"
#include "ACAPI_Library.h"
#include "ACAPI_Selection.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "Geometry.h"
#include "Plivet/HostBoundary.h"
#include "Plivet/ResourceStrings.h"
#include "Resources/ResourceIds.h"
#include "generic/Automate.h"
#include "generic/ElementTypes.h"
#include "generic/GenericHelpers.h"
#include "generic/Interface.h"
#include "generic/LibraryManager.h"
#include "generic/LibraryPart.h"
#include "generic/Selection.h"
#include "geometry/element/WallRelationRecord.h"
#include "libpart/Smart_AddParT.h"
#include "operation/ElementAccess.h"
#include "operation/TileCreation.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// FindTilePart looks up these unique IDs. The first is searched when the first element is a wall,
// the second when it is a slab.
const char wall_tiles_id[] = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
const char floor_tiles_id[] = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";

// These globals are rewritten for each wall by DeriveWallSides, and they hold only the sides of
// the wall currently being asked about.
API_Sector wallSideA{{0, 0}, {0, 0}};
API_Sector wallSideB{{0, 0}, {0, 0}};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kSidePrompt = "Click onto a side of the highlighted wall, where you want to place tiles.";
constexpr API_CursorFormID kSideCursor = 36;
constexpr Int32 kRubberLineDrawMode = 2;
// This is compared with roundDecimal of each slant angle. For example, 1.5707963 × 10000 =
// 15707.963, which truncates to 15707 and gives back 1.5707, so the check passes.
constexpr double kUpright = 1.5707;    // a slant angle truncated to four decimals
// A wall whose arc angle has a magnitude above this is treated as curved and stops the command.
constexpr double kStraight = 1e-5;     // largest arc angle of a straight wall
constexpr double kZoomMargin = 3.0;    // metres around the wall
// This is the tolerance used when deciding whether an outline edge runs parallel or antiparallel
// to the reference line.
constexpr double kParallel = 0.002;    // radians
// A cross product smaller than this in magnitude means the side's start point lies on the
// reference line.
constexpr double kOnReferenceLine = 1e-4;

void SetObjectTool(API_Element& element)
{
    // Zeroing the whole record leaves no stale fields behind before the type and variation are
    // set.
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    zarvo::SetTypeId(element, API_ObjectID);
    zarvo::SetVariationId(element, APIVarId_Object);
}

// The index of the loaded tile part with that unique ID, or 0 when it is not loaded.
Int32 FindTilePart(const char* unId)
{
    API_LibPart part;
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    // The record was zeroed and at most size - 1 characters are copied, so ownUnID always stays
    // terminated.
    std::strncpy(part.ownUnID, unId, sizeof part.ownUnID - 1);
    if (zarvo::LibraryManager::Search(part, false, false, false) != NoError)
        return 0;
    return part.index;
}

double DistanceFromSide(const API_Sector& side, double x, double y)
{
    return PointDistFromLine(side.c1.x, side.c1.y, side.c2.x, side.c2.y, x, y);
}

// The two long sides of the wall: from its host outline when that is one ring
// of four corners, otherwise from the reference line and the face distances.
void DeriveWallSides(const API_Element& wall)
{
    wallSideA = API_Sector{{0, 0}, {0, 0}};
    wallSideB = wallSideA;
    const API_WallType& w = wall.wall;
    zarvo::WallRelationRecord relations(wall.header.guid);
    const API_WallRelation& outline = relations.Record();
    // This counts the whole elements in a host handle and gives 0 for a null handle.
    const auto count = [](auto handle, std::size_t size) {
        return handle == nullptr ? 0 : std::size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / size;
    };
    // Outline coordinates are 1-based, so pends[1] == 5 means the first ring runs from coordinate
    // 1 through coordinate 5, where the fifth repeats the first. That ring has four corners and
    // needs at least 6 entries in the coordinate handle.
    const bool fourCorners = count(outline.pends, sizeof(Int32)) >= 2 && (*outline.pends)[1] == 5 &&
                             count(outline.coords, sizeof(API_Coord)) > 5;
    if (fourCorners) {
        const API_Coord* c = *outline.coords;  // c[1] .. c[4] are the corners
        wallSideA.c1 = c[1];
        // If edge c1–c2 is parallel or antiparallel to the wall within kParallel, it is a long
        // side and c4–c3 faces it. Otherwise c1–c4 and c2–c3 are the long sides.
        const double t = std::fabs(VectAngle(SubVector(w.begC, w.endC), SubVector(c[1], c[2])));
        if (t < kParallel || std::fabs(t - kPi) < kParallel) {
            wallSideA = API_Sector{c[1], c[2]};
            wallSideB = API_Sector{c[4], c[3]};
        } else {
            wallSideA = API_Sector{c[1], c[4]};
            wallSideB = API_Sector{c[2], c[3]};
        }
        return;
    }
    // Flipping swaps which face the offset measures. For example, with thickness 0.3, offset 0.1
    // and no flip, side A lies 0.2 to the right of the reference line and side B lies 0.1 to the
    // left.
    const double rightFace = w.flipped ? w.offset : w.thickness - w.offset;
    const double leftFace = w.flipped ? w.thickness - w.offset : w.offset;
    const API_Sector referenceLine{w.begC, w.endC};
    wallSideA = GetNonReflineSector(referenceLine, -rightFace);
    wallSideB = GetNonReflineSector(referenceLine, leftFace);
}

// The covered side's sector for a click at (x, y), and whether it is side A.
API_Sector ChooseSide(const API_Element& wall, double x, double y, bool& sideA)
{
    const API_Coord& b = wall.wall.begC;
    const API_Coord& e = wall.wall.endC;
    const double dA = DistanceFromSide(wallSideA, x, y);
    const double dB = DistanceFromSide(wallSideB, x, y);
    const double crossA = CrossProductZ(b, e, wallSideA.c1);
    const double crossB = CrossProductZ(b, e, wallSideB.c1);
    // A side left of the reference line keeps the outline's direction; one
    // right of it is reversed; one on it takes the opposite of the other side.
    if (dB > dA) {
        sideA = true;
        API_Sector sector = GetMinimalProjectedSector(wallSideA, wallSideB);
        // A side lying on the reference line, for example with zero offset, is reversed when the
        // other side lies to the left.
        const bool reverse = std::fabs(crossA) < kOnReferenceLine ? crossB > 0 : crossA < 0;
        return reverse ? SwapEnds(sector) : sector;
    }
    sideA = false;  // a click exactly halfway goes to side B
    API_Sector sector = GetMinimalProjectedSector(wallSideB, wallSideA);
    const bool reverse = std::fabs(crossB) < kOnReferenceLine ? crossA > 0 : crossB < 0;
    return reverse ? SwapEnds(sector) : sector;
}

void ZoomToWall(const API_WallType& w)
{
    // The box spans the wall's two ends and adds 3 metres on every side.
    API_Box box{std::min(w.begC.x, w.endC.x) - kZoomMargin, std::min(w.begC.y, w.endC.y) - kZoomMargin,
                std::max(w.begC.x, w.endC.x) + kZoomMargin, std::max(w.begC.y, w.endC.y) + kZoomMargin};
    zarvo::Automate::Zoom(&box, nullptr, nullptr);
}

GSErrCode AskForSide(API_GetPointType& request)
{
    // The request is zeroed so unset fields take their zero defaults. The prompt copy leaves room
    // for the terminator.
    std::memset(static_cast<void*>(&request), 0, sizeof request);
    std::strncpy(request.prompt, kSidePrompt, sizeof request.prompt - 1);
    request.allowPlaneChange = true;
    API_CursorSet& cursors = request.cursorSet;
    cursors.nothingOnCursor = cursors.pointOnCursor = cursors.lineOnCursor = cursors.arcOnCursor = kSideCursor;
    cursors.refPointOnCursor = cursors.crossOnCursor = cursors.normalOnCursor = cursors.tangentOnCursor = kSideCursor;
    // While the user moves the cursor, WallRubberLineCallBack draws the side currently nearer to
    // it, which shows which side a click would choose.
    return zarvo::Interface::GetPoint(request, WallRubberLineCallBack, nullptr);
}

}  // namespace

double CrossProductZ(const API_Coord& a, const API_Coord& b, const API_Coord& c)
{
    // This is the z component of (b - a) × (c - a). It is positive when c lies to the left of the
    // direction a→b.
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

double roundDecimal(double value)
{
    const double scaled = value * 10000.0;
    // If the scaled value does not fit in Int32, or is NaN (the comparison is then false), the
    // value is returned unchanged. Otherwise it is truncated toward zero: -1.23456 becomes
    // -12345.6, then -12345, then -1.2345.
    if (!(std::fabs(scaled) < 2147483648.0))
        return value;
    return double(Int32(scaled)) / 10000.0;
}

void WallRubberLineCallBack(const API_RubberLineInfo* info)
{
    CallFromHost(0, [info] {
        if (info == nullptr)
            return 0;
        const API_Coord3D& cursor = info->cursorPos;
        // The comparison is strict, so a cursor equally far from both sides draws side B.
        // ChooseSide treats a click in the same way.
        const bool nearA = DistanceFromSide(wallSideA, cursor.x, cursor.y) <
                           DistanceFromSide(wallSideB, cursor.x, cursor.y);
        const API_Sector& side = nearA ? wallSideA : wallSideB;
        API_RubberLineType line;
        std::memset(static_cast<void*>(&line), 0, sizeof line);
        // The line is drawn at the cursor's height, so it stays under the cursor when the working
        // plane changes.
        line.c1 = API_Coord3D{side.c1.x, side.c1.y, cursor.z};
        line.c2 = API_Coord3D{side.c2.x, side.c2.y, cursor.z};
        line.drawMode = kRubberLineDrawMode;
        zarvo::Interface::DrawRubberLine(&line);
        return 0;
    });
}

void ChangeObjectDefaultsToLibpart(int index)
{
    API_Element element;
    SetObjectTool(element);
    // If the object tool's defaults cannot be read, the defaults are left unchanged.
    if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError)
        return;
    double a = 0;
    double b = 0;
    int count = 0;
    API_AddParType** params = nullptr;
    const GSErrCode err = zarvo::LibraryPart::GetParameters(index, a, b, count, params);
    ZV_AddParT owner(params);
    if (err != NoError)
        return;
    // Only the library index and the two ratios are marked in the mask. The part's parameter list
    // is passed through the memo.
    element.object.libInd = index;
    element.object.xRatio = a;
    element.object.yRatio = b;
    API_ElementMemo memo;
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    memo.params = params;
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, xRatio);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, yRatio);
    ACAPI_Element_ChangeDefaults(&element, &memo, &mask);
}

API_Guid ACElemCheckForPlivet(const API_Neig* item, API_ElemTypeID type)
{
    // Any type other than wall, slab or roof gets a message. The element is then read, and only a
    // readable wall or slab returns its GUID. Every other case returns the null GUID without a
    // message.
    if (type != API_WallID && type != API_SlabID && type != API_RoofID) {
        ReportPlivetMessage(PlivetRes::MsgNotWallOrSlab);
        return APINULLGuid;
    }
    API_Element element;
    if (item == nullptr || ReadElement(item->guid, element) != NoError)
        return APINULLGuid;
    const API_ElemTypeID actual = zarvo::GetTypeId(element);
    return actual == API_WallID || actual == API_SlabID ? element.header.guid : APINULLGuid;
}

void ACElementsPlivet(GS::Array<API_Guid>& guids)
{
    // The part to choose follows the first element; without a readable wall or
    // slab there is no part the dialog could accept.
    API_Element first;
    if (guids.IsEmpty() || ReadElement(guids[0], first) != NoError)
        return;
    Int32 wallPartIndex = 0;
    Int32 slabPartIndex = 0;
    const API_ElemTypeID firstType = zarvo::GetTypeId(first);
    if (firstType != API_WallID && firstType != API_SlabID)
        return;
    // Only the index for the first element's type is filled in; the other stays 0. As a result,
    // the check below accepts only that one part.
    Int32& partIndex = firstType == API_WallID ? wallPartIndex : slabPartIndex;
    partIndex = FindTilePart(firstType == API_WallID ? wall_tiles_id : floor_tiles_id);
    if (partIndex == 0) {
        ReportPlivetMessage(PlivetRes::MsgTilePartMissing);
        return;
    }
    ChangeObjectDefaultsToLibpart(partIndex);

    API_ToolBoxItem objectTool;
    std::memset(static_cast<void*>(&objectTool), 0, sizeof objectTool);
    zarvo::SetTypeId(objectTool, API_ObjectID);
    zarvo::SetVariationId(objectTool, APIVarId_Object);
    API_Element defaults;
    std::unique_ptr<ZV_AddParT> params;
    // The dialog reopens after each unsuitable choice, until an accepted part is chosen or the
    // dialog is cancelled.
    while (params == nullptr) {
        if (zarvo::Interface::SettingsDialog(&objectTool, nullptr) != NoError)
            return;  // cancelled
        SetObjectTool(defaults);
        API_ElementMemo memo;
        std::memset(static_cast<void*>(&memo), 0, sizeof memo);
        const GSErrCode err = ACAPI_Element_GetDefaults(&defaults, &memo);
        // The parameters are wrapped before the error check, and memo.params is cleared before
        // disposal, so disposing the memo's handles leaves the chosen list alone.
        auto chosen = std::make_unique<ZV_AddParT>(memo.params);
        memo.params = nullptr;
        ACAPI_DisposeElemMemoHdls(&memo);
        if (err != NoError) {
            ReportErrorName(err);
            return;
        }
        const Int32 libInd = defaults.object.libInd;
        // Index 0 is rejected on its own because the unused part index is also 0.
        if (libInd == 0 || (libInd != wallPartIndex && libInd != slabPartIndex)) {
            ReportPlivetMessage(PlivetRes::MsgWrongObjectChosen);
            continue;
        }
        params = std::move(chosen);
    }

    // Every wall is checked and clicked before the first tile is made.
    GS::Array<API_Sector> sectors;
    std::vector<bool> onSideA;
    for (const API_Guid& guid : guids) {
        API_Element element;
        if (ReadElement(guid, element) != NoError || zarvo::GetTypeId(element) != API_WallID) {
            // A placeholder entry keeps sectors and onSideA index-aligned with guids for slabs and
            // for elements that cannot be read.
            sectors.Push(API_Sector{{0, 0}, {0, 0}});
            onSideA.push_back(true);
            continue;
        }
        const API_WallType& w = element.wall;
        // A single wall that is not upright, or that is curved, ends the whole command.
        if (roundDecimal(w.slantAlpha) != kUpright || roundDecimal(w.slantBeta) != kUpright) {
            ReportPlivetMessage(PlivetRes::MsgWallNotVertical);
            return;
        }
        if (std::fabs(w.angle) > kStraight) {
            ReportPlivetMessage(PlivetRes::MsgWallCurved);
            return;
        }
        ZoomToWall(w);
        // The sides must be derived before AskForSide, because its rubber-line callback reads the
        // globals.
        DeriveWallSides(element);
        API_GetPointType request;
        if (AskForSide(request) != NoError)
            return;  // cancelled
        bool sideA = true;
        sectors.Push(ChooseSide(element, request.pos.x, request.pos.y, sideA));
        onSideA.push_back(sideA);
    }

    for (UInt32 j = 0; j < guids.GetSize(); ++j)
        ACElemPlivet(guids[j], defaults.object, params->Get(), sectors[j], onSideA[j]);
}

void Do_ACElementPlivet()
{
    API_SelectionInfo info;
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    GS::Array<API_Neig> items;
    const GSErrCode err = ACAPI_Selection_Get(&info, &items, true, true, API_InsidePartially);
    // Only the item list is used, so the marquee handle from the selection query is freed at once.
    GSHandle marquee = reinterpret_cast<GSHandle>(info.marquee);
    BMKillHandle(&marquee);
    if (err != NoError || items.IsEmpty()) {
        ReportPlivetMessage(PlivetRes::MsgSelectionUnreadable);
        return;
    }

    GS::Array<API_Guid> guids;
    for (const API_Neig& item : items) {
        // If NeigToElemID cannot map the item, the type stays at this default.
        // ACElemCheckForPlivet then reports the item as neither a wall nor a slab.
        API_ElemTypeID type = API_ZombieElemID;
        zarvo::NeigToElemID(item.neigID, type);
        const API_Guid guid = ACElemCheckForPlivet(&item, type);
        if (guid == APINULLGuid)
            return;  // the selection stays as it was
        guids.Push(guid);
    }
    ACElementsPlivet(guids);
    // Everything is deselected once ACElementsPlivet returns, whether tiles were made or the
    // command was cancelled.
    zarvo::Selection::DeselectAll();
}
