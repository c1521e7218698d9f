/*
 * Reads links through zarvo::Linking and turns any read failure into an empty target list or zero
 * flags, so HasTileLink reports false, rather than an error, for an element whose links cannot be
 * read.
 */
#include "operation/TileLinks.h"

#include "generic/Linking.h"

GS::Array<API_Guid> LinkTargets(const API_Guid& from)
{
    GS::Array<API_Guid> targets;
    if (zarvo::Linking::GetLinks(from, targets) != NoError)
        targets.Clear();
    return targets;
}

unsigned int LinkFlagsOf(const API_Guid& from, const API_Guid& to)
{
    unsigned int flags = 0;
    zarvo::Linking::GetLinkFlags(from, to, &flags);
    return flags;
}

bool IsTileLinkFlag(unsigned int flags)
{
    return flags == LinkSideATile || flags == LinkSideBTile || flags == LinkSlabTile;
}

bool HasTileLink(const API_Guid& element)
{
    for (const API_Guid& target : LinkTargets(element))
        if (IsTileLinkFlag(LinkFlagsOf(element, target)))
            return true;
    return false;
}
