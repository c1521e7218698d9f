// The project's stories.
#pragma once

#include "ACAPI_Story.h"

namespace zarvo::Story {

// The story settings; the caller frees info.data with BMKillHandle.
GSErrCode GetSettings(API_StoryInfo& info, unsigned int mask);
GSErrCode ChangeSettings(API_StoryCmdType& command);
// The level (metres) of the story at `position` of the host's story list, counted
// from the list's first (lowest) entry; a position, not a story number. Outside
// the list: APIERR_BADINDEX. On any failure `level` is left as it was.
GSErrCode GetStoryLevel(short position, double& level);

}  // namespace zarvo::Story
