// A wall's relations to the walls around it, as the host derives them from
// the geometry of the walls (after joint trimming).
//
// Every handle of the record is allocated by the host and counted; release
// them all with ACAPI_DisposeWallRelationHdls (which nulls them). A list with
// no walls has a null handle and a count of 0.
//
// The five connection lists, in this order:
//   begin      walls meeting this wall at its begin end (their end touches this
//              wall's begin end, or this wall's begin touches their end)
//   end        the same at this wall's end
//   refLine    walls meeting this wall along its length on its reference line:
//              a wall whose reference line ends on this wall's reference line
//              (a T junction), and walls whose reference line crosses this one
//   side0      walls ending along this wall's length between its faces but off
//              its reference line, coming from this wall's side-0 face
//   side1      the same, coming from this wall's side-1 face
// Each connected wall stands in one list of this wall only: a wall meeting this
// one along its length is in the reference-line list when its reference line
// meets this wall's reference line, otherwise in the list of the side whose
// face it meets. A wall meeting this one at several places stands in the
// first of their lists, in the order above.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "GSTypes.hpp"

struct API_ConnectedWallItem {
    API_Guid guid;      // the connected wall
    Int32 junction;     // API_WallJunctionKind of the meeting
    Int32 reserved;
};

typedef enum {
    API_WallJunction_InLine = 1,  // ends meet, walls continue in line: not trimmed
    API_WallJunction_Butt = 2,    // ends meet at an angle, butt joint
    API_WallJunction_Mitre = 3,   // ends meet at an angle, cut on the bisector
    API_WallJunction_T = 4,       // an end meets the other wall along its length
    API_WallJunction_Cross = 5,   // the reference lines cross
} API_WallJunctionKind;

struct API_WallRelation {
    // The trimmed plan outline: coords from index 1, each ring closed by
    // repeating its first point; pends[0] = 0, pends[j] = last index of ring j.
    API_Coord** coords;
    Int32** pends;
    Int32 nCoords;
    Int32 nSubPolys;

    API_ConnectedWallItem** conBegin;
    Int32 nConBegin;
    API_ConnectedWallItem** conEnd;
    Int32 nConEnd;
    API_ConnectedWallItem** conRefLine;
    Int32 nConRefLine;
    API_ConnectedWallItem** conSide0;
    Int32 nConSide0;
    API_ConnectedWallItem** conSide1;
    Int32 nConSide1;
};

// relData points to an API_WallRelation for a wall (the other-element type
// is the wall); mask is reserved and must be 0.
#if PLIVET_HOST_VERSION >= 26
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, const API_ElemType& otherType, void* relData,
                                     UInt32 mask = 0);
#else
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, API_ElemTypeID otherType, void* relData,
                                     UInt32 mask = 0);
#endif

GSErrCode ACAPI_DisposeWallRelationHdls(API_WallRelation* relData);
