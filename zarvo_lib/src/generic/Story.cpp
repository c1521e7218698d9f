/*
 * Reads and changes the story settings through the host call of the compiled host version, and
 * looks up one story's level by its list position.
 */
#include "generic/Story.h"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "generic/HandleOwner.h"

#include <cstring>

namespace zarvo::Story {

GSErrCode GetSettings(API_StoryInfo& info, unsigned int mask)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectSetting_GetStorySettings(&info, mask);
#else
    // The older call takes the mask through a pointer to a UInt32, so the mask is copied into one.
    UInt32 hostMask = mask;
    return ACAPI_Environment('GSTO', &info, &hostMask);
#endif
}

GSErrCode ChangeSettings(API_StoryCmdType& command)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectSetting_ChangeStorySettings(&command);
#else
    return ACAPI_Environment('CSTO', &command);
#endif
}

GSErrCode GetStoryLevel(short position, double& level)
{
    API_StoryInfo info;
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    GSErrCode err = GetSettings(info, 0);
    // Taken over before the error check, so the story handle is freed on every return; the zeroed
    // record leaves it null unless the host sets it. Example: with three stories, position 3 gives
    // APIERR_BADINDEX.
    zarvo::HandleOwner<API_StoryType> stories(info.data);
    if (err != NoError)
        return err;
    // The handle's size, not the story numbers, bounds the read.
    if (position < 0 || static_cast<unsigned int>(position) >= stories.Count())
        return APIERR_BADINDEX;
    level = (*stories.Get())[position].level;
    return NoError;
}

}  // namespace zarvo::Story
