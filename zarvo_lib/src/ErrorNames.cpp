#include "ErrorNames.h"

#include <cstdint>
#include <iterator>

namespace zarvo {
namespace {

// A run of consecutive codes and their names in code order.
struct NameRun {
    // First code of the run; the run covers first through first + count - 1.
    std::uint32_t first;
    const char* const* names;
    std::size_t count;
};

const char* const general[] = {"APIERR_GENERAL", "APIERR_MEMFULL", "APIERR_CANCEL"};
const char* const bad[] = {"APIERR_BADID",          "APIERR_BADINDEX",       "APIERR_BADNAME",
                           "APIERR_BADPARS",        "APIERR_BADPOLY",        "APIERR_BADDATABASE",
                           "APIERR_BADWINDOW",      "APIERR_BADKEYCODE",     "APIERR_BADPLATFORMSIGN",
                           "APIERR_BADPLANE",       "APIERR_BADUSERID",      "APIERR_BADVALUE",
                           "APIERR_BADELEMENTTYPE", "APIERR_IRREGULARPOLY"};
// The APIERR_NOSEL entry is returned together with its trailing message text.
const char* const no[] = {"APIERR_NO3D",        "APIERR_NOMORE",       "APIERR_NOPLAN",
                          "APIERR_NOLIB",       "APIERR_NOLIBSECT",    "APIERR_NOSEL - The selection was empty!",
                          "APIERR_NOTEDITABLE", "APIERR_NOTSUBTYPEOF", "APIERR_NOTEQUALMAIN",
                          "APIERR_NOTEQUALREVISION", "APIERR_NOTEAMWORKPROJECT"};
const char* const user[] = {"APIERR_NOUSERDATA", "APIERR_MOREUSER",   "APIERR_LINKEXIST",
                            "APIERR_LINKNOTEXIST", "APIERR_WINDEXIST", "APIERR_WINDNOTEXIST",
                            "APIERR_UNDOEMPTY",  "APIERR_REFERENCEEXIST", "APIERR_NAMEALREADYUSED"};
// The last two names depend on PLIVET_HOST_VERSION; the array length stays nine either way, so the
// run's count is unaffected.
const char* const attr[] = {"APIERR_ATTREXIST",  "APIERR_DELETED",    "APIERR_LOCKEDLAY",
                            "APIERR_HIDDENLAY",  "APIERR_INVALFLOOR", "APIERR_NOTMINE",
                            "APIERR_NOACCESSRIGHT",
#if PLIVET_HOST_VERSION <= 23
                            // That host's names for the same two codes.
                            "APIERR_BADPROPERTYFORELEM", "APIERR_BADCLASSIFICATIONFORELEM"
#else
                            "APIERR_BADPROPERTY", "APIERR_BADCLASSIFICATION"
#endif
};
const char* const modul[] = {"APIERR_MODULNOTINSTALLED", "APIERR_MODULCMDMINE", "APIERR_MODULCMDNOTSUPPORTED",
                             "APIERR_MODULCMDVERSNOTSUPPORTED", "APIERR_NOMODULEDATA"};
const char* const par[] = {"APIERR_PAROVERLAP", "APIERR_PARMISSING", "APIERR_PAROVERFLOW", "APIERR_PARIMPLICIT"};
const char* const run[] = {"APIERR_RUNOVERLAP", "APIERR_RUNMISSING", "APIERR_RUNOVERFLOW", "APIERR_RUNIMPLICIT",
                           "APIERR_RUNPROTECTED"};
const char* const eol[] = {"APIERR_EOLOVERLAP"};
const char* const tab[] = {"APIERR_TABOVERLAP"};
const char* const cmd[] = {"APIERR_NOTINIT",  "APIERR_NESTING",       "APIERR_NOTSUPPORTED",
                           "APIERR_REFUSEDCMD", "APIERR_REFUSEDPAR",  "APIERR_READONLY",
                           "APIERR_SERVICEFAILED", "APIERR_COMMANDFAILED", "APIERR_NEEDSUNDOSCOPE"};
const char* const missing[] = {"APIERR_MISSINGCODE", "APIERR_MISSINGDEF"};

// Taking the count from std::size keeps each run's count equal to its array's length, so adding a
// name to an array needs no second edit.
#define PLIVET_RUN(first, names) NameRun{first, names, std::size(names)}
const NameRun runs[] = {
    PLIVET_RUN(0x81060001u, general), PLIVET_RUN(0x81060065u, bad),   PLIVET_RUN(0x810600C9u, no),
    PLIVET_RUN(0x810600DCu, user),    PLIVET_RUN(0x8106012Du, attr),  PLIVET_RUN(0x81060191u, modul),
    PLIVET_RUN(0x810601F5u, par),     PLIVET_RUN(0x810601FEu, run),   PLIVET_RUN(0x81060208u, eol),
    PLIVET_RUN(0x81060212u, tab),     PLIVET_RUN(0x81060385u, cmd),   PLIVET_RUN(0x810603E9u, missing),
};
#undef PLIVET_RUN

}  // namespace

const char* ErrToString(int err)
{
    if (err == 0)
        return "NoError";
    // Converted to unsigned so that codes with the top bit set, which are negative as int, compare
    // in the same order as the run starts; the conversion is modular and defined for every int.
    const auto code = static_cast<std::uint32_t>(err);
    for (const NameRun& r : runs)
        if (code >= r.first && code - r.first < r.count)
            return r.names[code - r.first];
    return "???";
}

}  // namespace zarvo
