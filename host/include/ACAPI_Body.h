// Building the body of a morph element vertex by vertex.
//
// A body under construction is a host object: ACAPI_Body_Create gives it,
// ACAPI_Body_Dispose releases it. Vertices, edges, normals and polygons are
// numbered from 1 in the order they are added. A polygon is a list of signed
// edge numbers (negative: the edge is walked from its second vertex to its
// first) whose loops are separated by a single 0: the outer contour first,
// then the holes; each loop must chain (an edge starts where the one before
// it ends, the last ends where the first starts). A polygon given normal 0
// gets the normal of its outer contour's turning.
//
// ACAPI_Body_Finish hands a copy of the body and its material table to the
// caller as two new host objects (normally a memo's morphBody and
// morphMaterialMapTable, which ACAPI_DisposeElemMemoHdls releases);
// ACAPI_Element_Create of a morph copies the body from the memo. The body is
// kept in the morph's own coordinates; its 3D model shows it under the morph
// record's matrix.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

// A material that replaces the default one, or none.
using API_OverriddenAttribute = GS::Optional<API_AttributeIndex>;

// source: a finished body to start from (null: an empty body); bodyMaterial:
// the material of polygons added without one (null: none). APIERR_BADPARS
// when bodyData is null or source is not a live body.
GSErrCode ACAPI_Body_Create(const API_MorphBodyData* source, const API_OverriddenAttribute* bodyMaterial,
                            void** bodyData);
// Non-finite coordinates: APIERR_BADPARS.
GSErrCode ACAPI_Body_AddVertex(void* bodyData, const API_Coord3D& coord, UInt32& index);
// Two different vertices of the body (APIERR_BADINDEX otherwise).
GSErrCode ACAPI_Body_AddEdge(void* bodyData, UInt32 vertex1, UInt32 vertex2, Int32& index);
// A finite, non-zero vector (APIERR_BADPARS otherwise), kept as its unit vector.
GSErrCode ACAPI_Body_AddPolyNormal(void* bodyData, const API_Coord3D& normal, Int32& index);
// APIERR_BADINDEX for an edge or normal number the body does not have,
// APIERR_BADPOLY for an empty list, an empty loop or a loop that does not chain.
GSErrCode ACAPI_Body_AddPolygon(void* bodyData, const GS::Array<Int32>& edges, Int32 polyNormal,
                                const API_OverriddenAttribute& material, UInt32& index);
// body and materialTable each receive a new host object (a live object they
// held is released first). APIERR_BADPARS for a null argument.
GSErrCode ACAPI_Body_Finish(void* bodyData, API_MorphBodyData** body, API_MorphMaterialMapTable** materialTable);
// Releases the body under construction and nulls *bodyData.
GSErrCode ACAPI_Body_Dispose(void** bodyData);
