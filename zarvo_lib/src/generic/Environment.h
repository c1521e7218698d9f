// The host's environment: the active tool, special folders, 3D window, style and
// projection, rendering and structure display, the application and the add-on's
// saved preferences.
#pragma once

#include "ACAPI_Environment.h"

namespace zarvo::Environment {

GSErrCode GetToolBoxMode(API_ToolBoxItem& item);
GSErrCode SetToolBoxMode(API_ToolBoxItem& item);
// Activates the tool of the element type (variation 0).
GSErrCode SetToolBoxMode(API_ElemTypeID type);
// Writes the folder into *location, an object of the caller's.
GSErrCode GetSpecialFolder(API_SpecFolderID* id, IO::Location* location);
GSErrCode Get3DWindowSets(API_3DWindowInfo* info);
GSErrCode Change3DWindowSets(API_3DWindowInfo* info);
GSErrCode Get3DStyle(API_3DStyle* style);
GSErrCode Change3DStyle(API_3DStyle* style);
GSErrCode Get3DProjectionSets(API_3DProjectionInfo* info);
GSErrCode Change3DProjectionSets(API_3DProjectionInfo* info);
// `sets` points to the record of the type; a null scene name means the current scene.
GSErrCode GetRenderingSets(void* sets, API_RendSetTypeID type, const GS::UniString* sceneName);
GSErrCode ChangeRenderingSets(void* sets, API_RendSetTypeID type);
GSErrCode GetStructureDisplay(API_UIStructureDisplay* display);
GSErrCode ChangeStructureDisplay(API_UIStructureDisplay* display);
GSErrCode GetServerApplicationInfo(API_ServerApplicationInfo& info);
// With data null: the saved version and size in bytes; otherwise the data too.
GSErrCode GetPreferencesPlatform(int* version, int* nByte, void* data, unsigned short* platformSign);

}  // namespace zarvo::Environment
