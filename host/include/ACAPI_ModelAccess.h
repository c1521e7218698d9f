// Read access to the host's 3D model of an element.
//
// The model of an element is a run of bodies with global numbers
// fbody..lbody (fresh numbers on every Get3DInfo: the model is rebuilt from
// the current project each time). Within a body every item kind is numbered
// from 1. Vertices are in project coordinates with absolute z; the body's
// tranmat is carried alongside and is not applied to them.
//
// GetComponent: set header.typeID and header.index, the host fills the rest.
// A body query also selects the "current body" whose items the other kinds
// read; item queries before any body query, or with an index outside the
// current body's counts, answer APIERR_BADINDEX.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "GSTypes.hpp"

struct API_ElemInfo3D {
    Int32 fbody;  // first body number; greater than lbody when the element has no body
    Int32 lbody;  // last body number
    Int32 reserved[4];
};

typedef enum {
    API_BodyID = 1,  // a body
    API_PgonID = 2,  // a polygon
    API_PedgID = 3,  // a polygon edge reference
    API_EdgeID = 4,  // an edge
    API_VertID = 5,  // a vertex
    API_VectID = 6,  // a vector (polygon normal)
} API_3DTypeID;

struct API_3D_Head {
    API_3DTypeID typeID;
    Int32 index;  // body: global body number; items: 1-based within the current body
};

struct API_BodyType {
    API_3D_Head head;
    Int32 nPgon;
    Int32 nPedg;
    Int32 nEdge;
    Int32 nVert;
    Int32 nVect;
    API_Tranmat tranmat;  // three rows of four; identity for walls and slabs
};

struct API_PgonType {
    API_3D_Head head;
    Int32 iVect;  // normal number; negative: the vector negated
    Int32 fpedg;  // first polygon edge reference
    Int32 lpedg;  // last polygon edge reference
};

struct API_PedgType {
    API_3D_Head head;
    Int32 pedg;  // edge number; negative: walked from vert2 to vert1; 0: loop separator
};

struct API_EdgeType {
    API_3D_Head head;
    Int32 vert1;
    Int32 vert2;
};

struct API_VertType {
    API_3D_Head head;
    double x;
    double y;
    double z;
};

struct API_VectType {
    API_3D_Head head;
    double x;
    double y;
    double z;
};

union API_Component3D {
    API_3D_Head header;
    API_BodyType body;
    API_PgonType pgon;
    API_PedgType pedg;
    API_EdgeType edge;
    API_VertType vert;
    API_VectType vect;
};

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ModelAccess_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D);
GSErrCode ACAPI_ModelAccess_GetComponent(API_Component3D* component);
// API_BodyID: bodies of the last Get3DInfo; other kinds: items of the current body.
GSErrCode ACAPI_ModelAccess_GetNum(API_3DTypeID typeID, Int32* count);
#else
GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D* info3D);
GSErrCode ACAPI_3D_GetComponent(API_Component3D* component);
GSErrCode ACAPI_3D_GetNum(API_3DTypeID typeID, Int32* count);
#endif
