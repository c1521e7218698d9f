// The host API as an add-on sees it: every record, function and framework piece.
#pragma once

#include "GSRoot.hpp"
#include "BM.hpp"
#include "APIdefs_Base.h"
#include "APIdefs_Errors.h"
#include "APIdefs_Elements.h"
#include "ACAPI_Report.h"
#include "ACAPI_Undo.h"

#include "ACAPI_Dispatchers.h"

// Areas of the API, each in its own header, owned by whoever builds that area.
#if __has_include("ACAPI_Elements.h")
#include "ACAPI_Elements.h"
#endif
#if __has_include("ACAPI_ModelAccess.h")
#include "ACAPI_ModelAccess.h"
#endif
#if __has_include("ACAPI_Notification.h")
#include "ACAPI_Notification.h"
#endif
#if __has_include("ACAPI_Interface.h")
#include "ACAPI_Interface.h"
#endif
#if __has_include("ACAPI_Library.h")
#include "ACAPI_Library.h"
#endif
#if __has_include("ACAPI_Project.h")
#include "ACAPI_Project.h"
#endif
#if __has_include("ACAPI_Selection.h")
#include "ACAPI_Selection.h"
#endif
#if __has_include("ACAPI_Linking.h")
#include "ACAPI_Linking.h"
#endif
#if __has_include("ACAPI_Grouping.h")
#include "ACAPI_Grouping.h"
#endif
#if __has_include("ACAPI_Environment.h")
#include "ACAPI_Environment.h"
#endif
#if __has_include("ACAPI_Attributes.h")
#include "ACAPI_Attributes.h"
#endif
#if __has_include("ACAPI_AddOn.h")
#include "ACAPI_AddOn.h"
#endif
#if __has_include("ACAPI_WallRelations.h")
#include "ACAPI_WallRelations.h"
#endif
#if __has_include("ACAPI_Body.h")
#include "ACAPI_Body.h"
#endif
#if __has_include("ACAPI_SolidOperations.h")
#include "ACAPI_SolidOperations.h"
#endif
#if __has_include("ACAPI_Story.h")
#include "ACAPI_Story.h"
#endif
#if __has_include("ACAPI_Automate.h")
#include "ACAPI_Automate.h"
#endif
#if __has_include("IO.hpp")
#include "IO.hpp"
#endif
#if __has_include("DG.hpp")
#include "DG.hpp"
#endif
#if __has_include("RS.hpp")
#include "RS.hpp"
#endif
#if __has_include("FTM.hpp")
#include "FTM.hpp"
#endif
#if __has_include("GeometryFramework.hpp")
#include "GeometryFramework.hpp"
#endif
