// Stories of the project.
#pragma once

#include "APIdefs_Base.h"
#include "GSRoot.hpp"

constexpr int API_StoryNameLen = 64;

struct API_StoryType {
    short index;                          // story number; 0 is the ground story, negative below it
    double level;                         // elevation of the story, metres
    GS::uchar_t uName[API_StoryNameLen];  // UTF-16, NUL-terminated
};

// The story settings. data is a new handle of (lastStory - firstStory + 1)
// entries, from the lowest story up: the caller frees it with BMKillHandle.
struct API_StoryInfo {
    short firstStory;   // number of the lowest story
    short lastStory;    // number of the highest story
    short actStory;     // the story shown in the plan window
    API_StoryType** data;
};

// Every part of the settings; the story list comes with every mask.
constexpr UInt32 APIStoryMask_All = 0;

typedef enum {
    APIStory_GoTo = 1,         // show story `index`
    APIStory_Rename = 2,       // give story `index` the name `uName`
    APIStory_SetElevation = 3, // move story `index` to `elevation`
} API_StoryCmdID;

struct API_StoryCmdType {
    API_StoryCmdID action;
    short index;
    double elevation;  // metres
    GS::uchar_t uName[API_StoryNameLen];
};

// Unknown story numbers give APIERR_BADINDEX, unknown actions APIERR_BADPARS.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32 mask = APIStoryMask_All);
GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd);
#else
// ACAPI_Environment('GSTO', API_StoryInfo* storyInfo, UInt32* mask or null)
// ACAPI_Environment('CSTO', API_StoryCmdType* storyCmd)
#endif
