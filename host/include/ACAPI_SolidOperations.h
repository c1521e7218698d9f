// Solid element operations.
#pragma once

#include "APIdefs_Base.h"
#include "GSRoot.hpp"

typedef enum {
    APISolid_Subtract = 'SSUB',  // the target's solid minus the operator's solid
} API_SolidOperationID;

// Applies the operation to the target and the operator (both stay as they
// are) and places the result as new morph elements, one per body of the
// target that keeps some volume, under that body's matrix; their GUIDs are
// appended to *guid_Results in the target's body order. Needs an undo scope.
//
// The simulated host subtracts only an operator whose model is one closed box
// aligned with the axes of the target body's frame (an operator of no extent
// removes nothing) from a target whose bodies are closed meshes; any other
// operation, operator or target gives APIERR_NOTSUPPORTED. APIERR_NO3D when
// either has no model; APIERR_BADID or APIERR_DELETED for an unknown or
// deleted element; APIERR_BADPARS for a null result list or one element as
// both. A refused operation places nothing.
GSErrCode ACAPI_Element_SolidOperation_Create(API_Guid guid_Target, API_Guid guid_Operator,
                                              API_SolidOperationID operation, GS::Array<API_Guid>* guid_Results);
