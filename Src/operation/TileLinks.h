// Reading the element links that tie tiles, covered elements, connected walls
// and openings together (the flags are LinkFlag's).
#pragma once

#include "APIdefs_Base.h"
#include "GSRoot.hpp"
#include "operation/LinkFlag.h"

// The elements that `from` links to, in the host's order; none when the host
// cannot give them.
GS::Array<API_Guid> LinkTargets(const API_Guid& from);
// The flags of the link from `from` to `to`: 0 when they cannot be read.
unsigned int LinkFlagsOf(const API_Guid& from, const API_Guid& to);
// LinkSideATile, LinkSideBTile or LinkSlabTile.
bool IsTileLinkFlag(unsigned int flags);
// The element has a tile link; its links are read up to the first one.
bool HasTileLink(const API_Guid& element);
