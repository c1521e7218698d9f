/*
 * Maps host error codes to names and back through one table searched front to back; a code the
 * table lacks is written as eight hex digits instead.
 */
#include "scenario/ErrorNames.hpp"

#include "APIdefs_Errors.h"

#include <cstdio>

namespace scenario {
namespace {

struct Named {
    GSErrCode code;
    const char* name;
};

const Named kNamed[] = {
    {NoError, "NoError"},
    {APIERR_GENERAL, "APIERR_GENERAL"},
    {APIERR_MEMFULL, "APIERR_MEMFULL"},
    {APIERR_CANCEL, "APIERR_CANCEL"},
    {APIERR_BADID, "APIERR_BADID"},
    {APIERR_BADINDEX, "APIERR_BADINDEX"},
    {APIERR_BADNAME, "APIERR_BADNAME"},
    {APIERR_BADPARS, "APIERR_BADPARS"},
    {APIERR_BADPOLY, "APIERR_BADPOLY"},
    {APIERR_BADELEMENTTYPE, "APIERR_BADELEMENTTYPE"},
    {APIERR_NOPLAN, "APIERR_NOPLAN"},
    {APIERR_NOLIB, "APIERR_NOLIB"},
    {APIERR_NOSEL, "APIERR_NOSEL"},
    {APIERR_NOTEDITABLE, "APIERR_NOTEDITABLE"},
    {APIERR_LINKEXIST, "APIERR_LINKEXIST"},
    {APIERR_LINKNOTEXIST, "APIERR_LINKNOTEXIST"},
    {APIERR_WINDNOTEXIST, "APIERR_WINDNOTEXIST"},
    {APIERR_DELETED, "APIERR_DELETED"},
};

}  // namespace

std::string ErrorName(GSErrCode err)
{
    // The first entry whose code matches wins.
    for (const Named& n : kNamed)
        if (n.code == err)
            return n.name;
    char buf[16];
    // The cast to UInt32 prints a negative code as its 32-bit pattern, so -1 gives 0xFFFFFFFF; the
    // ten characters and terminator fit the 16-byte buffer.
    std::snprintf(buf, sizeof buf, "0x%08X", UInt32(err));
    return buf;
}

std::optional<GSErrCode> ErrorCode(const std::string& name)
{
    // Only the table's names match, so a hex text from ErrorName gives nullopt.
    for (const Named& n : kNamed)
        if (name == n.name)
            return n.code;
    return std::nullopt;
}

}  // namespace scenario
