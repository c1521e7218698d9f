#include "ACAPI_Linking.h"
#include "APIdefs_Errors.h"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Linking.hpp"
#include "sim/Project.hpp"
#include "sim/Undo.hpp"

#include <algorithm>

namespace sim {
namespace {

struct LinksPart : CopyablePart<LinksPart> {
    std::vector<Linking::Link> links;  // creation order
};

std::vector<Linking::Link>& Links() { return CurrentProject().Part<LinksPart>().links; }

std::vector<Linking::Link>::iterator FindLink(const API_Guid& from, const API_Guid& to)
{
    return std::find_if(Links().begin(), Links().end(),
                        [&](const Linking::Link& l) { return l.from == from && l.to == to; });
}

GSErrCode LinkOp(const API_Guid& from, const API_Guid& to, GSFlags flags)
{
    if (Elements::Find(from) == nullptr || Elements::Find(to) == nullptr)
        return APIERR_BADID;
    if (from == to)
        return APIERR_BADPARS;
    if (FindLink(from, to) != Links().end())
        return APIERR_LINKEXIST;
    if (GSErrCode err = Undo::RequireScope())
        return err;
    Links().push_back(Linking::Link{from, to, flags});
    return NoError;
}

GSErrCode UnlinkOp(const API_Guid& from, const API_Guid& to)
{
    auto it = FindLink(from, to);
    if (it == Links().end())
        return APIERR_LINKNOTEXIST;
    if (GSErrCode err = Undo::RequireScope())
        return err;
    Links().erase(it);
    return NoError;
}

GSErrCode GetLinksOp(const API_Guid& from, GS::Array<API_Guid>* to)
{
    if (to == nullptr)
        return APIERR_BADPARS;
    if (Elements::FindAny(from) == nullptr)
        return APIERR_BADID;
    to->Clear();
    for (const Linking::Link& l : Links())
        if (l.from == from)
            to->Push(l.to);
    return NoError;
}

GSErrCode GetLinkFlagsOp(const API_Guid& from, const API_Guid& to, GSFlags* flags)
{
    if (flags == nullptr)
        return APIERR_BADPARS;
    auto it = FindLink(from, to);
    if (it == Links().end())
        return APIERR_LINKNOTEXIST;
    *flags = it->flags;
    return NoError;
}

}  // namespace

namespace Linking {

std::vector<Link> All() { return Links(); }

void Add(const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    auto it = FindLink(from, to);
    if (it != Links().end())
        it->flags = flags;
    else
        Links().push_back(Link{from, to, flags});
}

}  // namespace Linking
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
#define SIM_LINK_NAME(modern, old) modern
#else
#define SIM_LINK_NAME(modern, old) old
#endif

GSErrCode SIM_LINK_NAME(ACAPI_ElementLink_Link, ACAPI_Element_Link)(const API_Guid& guidLinkFrom,
                                                                    const API_Guid& guidLinkTo, GSFlags linkFlags)
{
    if (GSErrCode err = sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_ElementLink_Link" : "ACAPI_Element_Link"))
        return err;
    return sim::LinkOp(guidLinkFrom, guidLinkTo, linkFlags);
}

GSErrCode SIM_LINK_NAME(ACAPI_ElementLink_Unlink, ACAPI_Element_Unlink)(const API_Guid& guidLinkFrom,
                                                                        const API_Guid& guidLinkTo)
{
    if (GSErrCode err = sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_ElementLink_Unlink" : "ACAPI_Element_Unlink"))
        return err;
    return sim::UnlinkOp(guidLinkFrom, guidLinkTo);
}

GSErrCode SIM_LINK_NAME(ACAPI_ElementLink_GetLinks, ACAPI_Element_GetLinks)(const API_Guid& guidLinkFrom,
                                                                            GS::Array<API_Guid>* guidsLinkTo)
{
    if (GSErrCode err =
            sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_ElementLink_GetLinks" : "ACAPI_Element_GetLinks"))
        return err;
    return sim::GetLinksOp(guidLinkFrom, guidsLinkTo);
}

GSErrCode SIM_LINK_NAME(ACAPI_ElementLink_GetLinkFlags, ACAPI_Element_GetLinkFlags)(const API_Guid& guidLinkFrom,
                                                                                    const API_Guid& guidLinkTo,
                                                                                    GSFlags* linkFlags)
{
    if (GSErrCode err =
            sim::Enter(PLIVET_HOST_VERSION >= 27 ? "ACAPI_ElementLink_GetLinkFlags" : "ACAPI_Element_GetLinkFlags"))
        return err;
    return sim::GetLinkFlagsOp(guidLinkFrom, guidLinkTo, linkFlags);
}

#if PLIVET_HOST_VERSION <= 26
GSErrCode ACAPI_Element_SolidLink_GetFlags(const API_Guid&, const API_Guid&, GSFlags* linkFlags)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_SolidLink_GetFlags"))
        return err;
    return linkFlags == nullptr ? APIERR_BADPARS : APIERR_LINKNOTEXIST;
}
#endif
