/*
 * Keeps element links, each with a from element, a to element and flags, as project data, and
 * answers the link API calls from them. Each entry point first passes its name to sim::Enter and
 * stops on its error; then an Op helper validates and answers. Insert and Erase keep the links map
 * and each element's target list in step. Every link gets a creation number from nextSerial, which
 * gives All its order, while targets lists each element's targets in insertion order. Reads use
 * Get and writes use Part, so calls that only read or that fail never ask for a writable part.
 */
#include "../core/Changes.hpp"

#include "ACAPI_Linking.h"
#include "APIdefs_Errors.h"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Linking.hpp"
#include "sim/Project.hpp"
#include "sim/Undo.hpp"
#include "../core/ShardedMap.hpp"

#include <algorithm>
#include <vector>

namespace sim {
namespace {

using Ends = std::pair<API_Guid, API_Guid>;
struct ByFrom {
    // Shards by the from end only, as ByGuid does for the targets key.
    std::size_t operator()(const Ends& ends) const { return GuidShard(ends.first); }
};
struct ByGuid {
    std::size_t operator()(const API_Guid& guid) const { return GuidShard(guid); }
};

// Links keyed by their two ends, each with its creation number, and each
// element's link targets in creation order: look-ups cost the same in a
// large project as in a small one, and a step's copy of the part shares the
// links it does not change.
struct LinksPart : CopyablePart<LinksPart> {
    struct Value {
        UInt32 flags;
        UInt64 serial;  // creation order
    };
    ShardedMap<Ends, Value, ByFrom, GuidPairHash> links;
    ShardedMap<API_Guid, std::vector<API_Guid>, ByGuid, GuidHash> targets;
    // Counts up on each Insert and is not lowered by Erase.
    UInt64 nextSerial = 0;
    bool FeedsModels() const override { return false; }
};

const LinksPart& Read() { return CurrentProject().Get<LinksPart>(); }
LinksPart& Write() { return CurrentProject().Part<LinksPart>(); }

const LinksPart::Value* FindLink(const API_Guid& from, const API_Guid& to)
{
    return Read().links.Find({from, to});
}

void Insert(const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    LinksPart& part = Write();
    // operator[] would overwrite an existing pair, but both callers reach this only when the pair
    // is absent, so a target is never listed twice.
    part.links[{from, to}] = LinksPart::Value{flags, part.nextSerial++};
    part.targets[from].push_back(to);
}

void Erase(const API_Guid& from, const API_Guid& to)
{
    LinksPart& part = Write();
    part.links.Erase({from, to});
    std::vector<API_Guid>& targets = part.targets[from];
    // The target is always found here: UnlinkOp calls Erase only after FindLink found the pair,
    // and Insert lists every pair it adds.
    targets.erase(std::find(targets.begin(), targets.end(), to));
    if (targets.empty())
        part.targets.Erase(from);
}

GSErrCode LinkOp(const API_Guid& from, const API_Guid& to, GSFlags flags)
{
    // Checks run in this order: both ends known to Find, no self-link, no duplicate. All come
    // before RequireScope, so a rejected call needs no undo scope.
    if (Elements::Find(from) == nullptr || Elements::Find(to) == nullptr)
        return APIERR_BADID;
    if (from == to)
        return APIERR_BADPARS;
    if (FindLink(from, to) != nullptr)
        return APIERR_LINKEXIST;
    // Writing needs an open undo scope; without one its error is returned as is and nothing is
    // linked.
    if (GSErrCode err = Undo::RequireScope())
        return err;
    Insert(from, to, flags);
    return NoError;
}

GSErrCode UnlinkOp(const API_Guid& from, const API_Guid& to)
{
    // Only the link itself is checked, not its two elements.
    if (FindLink(from, to) == nullptr)
        return APIERR_LINKNOTEXIST;
    if (GSErrCode err = Undo::RequireScope())
        return err;
    Erase(from, to);
    return NoError;
}

GSErrCode GetLinksOp(const API_Guid& from, GS::Array<API_Guid>* to)
{
    if (to == nullptr)
        return APIERR_BADPARS;
    // The element is checked with FindAny rather than the Find that LinkOp uses.
    if (Elements::FindAny(from) == nullptr)
        return APIERR_BADID;
    // The output is cleared first, so on success it holds exactly this element's targets, oldest
    // link first. An element without links gives an empty array, not an error.
    to->Clear();
    if (const std::vector<API_Guid>* targets = Read().targets.Find(from))
        for (const API_Guid& target : *targets)
            to->Push(target);
    return NoError;
}

GSErrCode GetLinkFlagsOp(const API_Guid& from, const API_Guid& to, GSFlags* flags)
{
    if (flags == nullptr)
        return APIERR_BADPARS;
    // Neither element is checked, so an unknown pair of GUIDs simply gives APIERR_LINKNOTEXIST.
    const LinksPart::Value* link = FindLink(from, to);
    if (link == nullptr)
        return APIERR_LINKNOTEXIST;
    *flags = link->flags;
    return NoError;
}

}  // namespace

namespace Linking {

std::vector<Link> All()
{
    std::vector<std::pair<UInt64, Link>> ordered;
    // ForEach visits links in shard order; pairing each link with its serial and sorting restores
    // creation order.
    Read().links.ForEach([&ordered](const Ends& ends, const LinksPart::Value& value) {
        ordered.emplace_back(value.serial, Link{ends.first, ends.second, value.flags});
    });
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Link> all;
    all.reserve(ordered.size());
    for (const auto& item : ordered)
        all.push_back(item.second);
    return all;
}

UInt64 Version() { return changes::PartVersion(typeid(LinksPart)); }

void Add(const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    // An existing link keeps its serial and its place in targets, and only its flags change.
    // Unlike LinkOp, this runs no element, self-link or undo-scope checks.
    if (FindLink(from, to) != nullptr)
        Write().links[{from, to}].flags = flags;
    else
        Insert(from, to, flags);
}

}  // namespace Linking
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
// Picks the exported function name by host version: the ElementLink names from 27 on, the Element
// names before that.
#define SIM_LINK_NAME(modern, old) modern
#else
#define SIM_LINK_NAME(modern, old) old
#endif

GSErrCode SIM_LINK_NAME(ACAPI_ElementLink_Link, ACAPI_Element_Link)(const API_Guid& guidLinkFrom,
                                                                    const API_Guid& guidLinkTo, GSFlags linkFlags)
{
    // The name passed to Enter follows the same version choice as the function's own name.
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
// Hosts up to 26 also export this. It never finds a link: it reports APIERR_BADPARS for a null
// flags pointer and APIERR_LINKNOTEXIST otherwise.
GSErrCode ACAPI_Element_SolidLink_GetFlags(const API_Guid&, const API_Guid&, GSFlags* linkFlags)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_SolidLink_GetFlags"))
        return err;
    return linkFlags == nullptr ? APIERR_BADPARS : APIERR_LINKNOTEXIST;
}
#endif
