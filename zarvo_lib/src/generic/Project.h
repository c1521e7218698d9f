// Project information, model view options, preferences, autotexts and module
// data of the host. Each wrapper returns the host's error code unchanged.
#pragma once

#include "ACAPI_Project.h"
#include "GSRoot.hpp"

namespace zarvo::Project {

GSErrCode GetAutoText(GS::Array<GS::ArrayFB<GS::UniString, 3u>>& autotexts, API_AutotextType type);

namespace ProjectInfo {
// The objects the record points to are new and the caller's to delete.
GSErrCode Get(API_ProjectInfo& info);
GSErrCode GetPlaceSet(API_PlaceInfo* place);
}  // namespace ProjectInfo

namespace ViewOptions {
// The model view options: `options.modelViewOpt` is a new block of records,
// each with a new parameter handle; the caller frees the handles and the block.
GSErrCode Get(API_ViewOptions& options);
// The same for the view-option set that `set` selects.
GSErrCode Get(API_ViewOptions& options, short& set);
// Writes every record's parameters back; the caller keeps its block and handles.
GSErrCode Set(API_ViewOptions& options);
GSErrCode Set(API_ViewOptions& options, short& set);
}  // namespace ViewOptions

namespace Preferences {
GSErrCode Get(void* prefs, API_PrefsTypeID type);
GSErrCode GetWorkingUnitPreferences(API_WorkingUnitPrefs& prefs);
}  // namespace Preferences

namespace ModulData {
GSErrCode Register();
GSErrCode InstallMergeHandler(int (*handler)(API_MDSetCmd, const GS::UniString&, const API_ModulData*,
                                             const API_ModulData*, API_ModulData*));
}  // namespace ModulData

}  // namespace zarvo::Project
