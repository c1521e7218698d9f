/*
 * Keeps the project's stories and active story and serves the story getter and story command.
 * StoriesPart lives in the current project; Read gives const access and Store writable access, and
 * lookups go through Read so the writable part is taken only when a change follows. MakeStories
 * numbers stories consecutively from firstStory, and every level change is checked against the
 * whole list with Validity::Stories. Tests set stories up through the Stories namespace, while
 * add-ons reach GetOp and ChangeOp through dispatch codes or named functions.
 */
#include "../core/Handles.hpp"

#include "ACAPI_Story.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"
#include "sim/Project.hpp"
#include "sim/Stories.hpp"
#include "sim/Undo.hpp"
#include "sim/Validity.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace sim {
namespace {

void SetName(API_StoryType& story, const std::u16string& name)
{
    // The buffer is zeroed first and at most API_StoryNameLen - 1 units are copied, so the name is
    // always terminated and longer names are cut short.
    std::memset(story.uName, 0, sizeof story.uName);
    std::memcpy(story.uName, name.data(), std::min(name.size(), size_t(API_StoryNameLen - 1)) * sizeof(char16_t));
}

// firstStory -1 with levels {-3, 0, 3} gives indexes -1, 0 and 1, named "Story -1", "Story 0" and
// "Story 1".
std::vector<API_StoryType> MakeStories(short firstStory, const std::vector<double>& levels)
{
    std::vector<API_StoryType> stories;
    for (size_t i = 0; i < levels.size(); ++i) {
        API_StoryType story{};
        story.index = short(firstStory + short(i));
        story.level = levels[i];
        SetName(story, u"Story " + GS::Utf8ToUtf16(std::to_string(story.index)));
        stories.push_back(story);
    }
    return stories;
}

struct StoriesPart : CopyablePart<StoriesPart> {
    // A fresh project has one story, index 0, at level 0, and it is active.
    std::vector<API_StoryType> stories = MakeStories(0, {0.0});
    short active = 0;
};

StoriesPart& Store() { return CurrentProject().Part<StoriesPart>(); }
const StoriesPart& Read() { return CurrentProject().Get<StoriesPart>(); }

bool Exists(short index)
{
    for (const API_StoryType& s : Read().stories)
        if (s.index == index)
            return true;
    return false;
}

// The story to change, or null.
API_StoryType* Find(short index)
{
    // Checks existence on the read-only part first, so the writable part is taken only for a story
    // that exists.
    if (!Exists(index))
        return nullptr;
    for (API_StoryType& s : Store().stories)
        if (s.index == index)
            return &s;
    return nullptr;
}

// The stories with one of them moved to `level` still keep the rules.
bool LevelsKeepTheRules(short index, double level)
{
    // Builds the full list of levels with the one story's level replaced. Validity::Stories
    // reports a problem with a true result, hence the negation.
    std::vector<double> levels;
    for (const API_StoryType& s : Read().stories)
        levels.push_back(s.index == index ? level : s.level);
    return !Validity::Stories(Read().stories.front().index, levels);
}

GSErrCode GetOp(API_StoryInfo* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    const auto& stories = Read().stories;
    // The whole record is zeroed first, so fields not set below read as zero.
    std::memset(static_cast<void*>(info), 0, sizeof *info);
    info->firstStory = stories.front().index;
    info->lastStory = stories.back().index;
    info->actStory = Read().active;
    // The stories are copied into a new handle that the caller receives; later story changes do
    // not show in it.
    info->data = reinterpret_cast<API_StoryType**>(
        memory::NewHandleWith(stories.data(), Int32(stories.size() * sizeof(API_StoryType))));
    if (info->data == nullptr)
        return APIERR_MEMFULL;
    return NoError;
}

GSErrCode ChangeOp(API_StoryCmdType* cmd)
{
    if (cmd == nullptr)
        return APIERR_BADPARS;
    // Only go-to, rename and set-elevation are served; the index is checked before the undo scope,
    // so a bad index gives APIERR_BADINDEX even outside a scope.
    if (cmd->action != APIStory_GoTo && cmd->action != APIStory_Rename && cmd->action != APIStory_SetElevation)
        return APIERR_BADPARS;
    if (!Exists(cmd->index))
        return APIERR_BADINDEX;
    // Changing the active story needs no undo scope; renaming and moving a level do.
    if (cmd->action == APIStory_GoTo) {
        Store().active = cmd->index;
        return NoError;
    }
    if (GSErrCode err = Undo::RequireScope())
        return err;
    API_StoryType* story = Find(cmd->index);
    if (cmd->action == APIStory_Rename) {
        // The whole name buffer is copied and its last unit forced to zero, so an unterminated
        // name from the caller is cut short.
        std::memcpy(story->uName, cmd->uName, sizeof story->uName);
        story->uName[API_StoryNameLen - 1] = 0;
    } else {
        if (!LevelsKeepTheRules(cmd->index, cmd->elevation))
            return APIERR_BADPARS;
        story->level = cmd->elevation;
    }
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
const bool registered = [] {
    RegisterDispatch("ACAPI_Environment", FourCC("GSTO"),
                     [](void* p1, void*, void*, void*, void*) { return GetOp(static_cast<API_StoryInfo*>(p1)); });
    RegisterDispatch("ACAPI_Environment", FourCC("CSTO"),
                     [](void* p1, void*, void*, void*, void*) { return ChangeOp(static_cast<API_StoryCmdType*>(p1)); });
    return true;
}();
#endif

}  // namespace

namespace Stories {

// Replaces the whole list; the active story becomes 0 when such a story exists, otherwise
// firstStory, so firstStory 1 with three levels makes story 1 active.
bool Define(short firstStory, const std::vector<double>& levels)
{
    if (Validity::Stories(firstStory, levels))
        return false;
    Store().stories = MakeStories(firstStory, levels);
    Store().active = Exists(0) ? 0 : firstStory;
    return true;
}

std::vector<API_StoryType> All() { return Read().stories; }

// On false, level is left unchanged.
bool Level(short story, double& level)
{
    for (const API_StoryType& s : Read().stories)
        if (s.index == story) {
            level = s.level;
            return true;
        }
    return false;
}
short Active() { return Read().active; }

// Applies the same level check as the set-elevation command but needs no undo scope.
bool SetLevel(short story, double level)
{
    if (!Exists(story) || !LevelsKeepTheRules(story, level))
        return false;
    Find(story)->level = level;
    return true;
}

}  // namespace Stories
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
// The UInt32 argument is ignored.
GSErrCode ACAPI_ProjectSetting_GetStorySettings(API_StoryInfo* storyInfo, UInt32)
{
    if (GSErrCode err = sim::Enter("ACAPI_ProjectSetting_GetStorySettings"))
        return err;
    return sim::GetOp(storyInfo);
}

GSErrCode ACAPI_ProjectSetting_ChangeStorySettings(API_StoryCmdType* storyCmd)
{
    if (GSErrCode err = sim::Enter("ACAPI_ProjectSetting_ChangeStorySettings"))
        return err;
    return sim::ChangeOp(storyCmd);
}
#endif
