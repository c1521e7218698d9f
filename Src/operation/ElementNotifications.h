// Keeping tiles in step with the model: what the add-on does when the host
// notifies it of a new, changed or deleted element, and the rules of the links
// and observers that tie tiles, covered walls and slabs, connected walls and
// openings together (flags: LinkFlag).
//
// Everything here runs inside the host's element notification: changes need no
// undo step of the add-on's and join the user's edit.
#pragma once

#include "ACAPI_Notification.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

// The element type id of openings, which the handler and the related-wall
// search compare against: 72 from host 26 on, 74 before.
#if PLIVET_HOST_VERSION >= 26
constexpr API_ElemTypeID OpeningTypeId = API_ElemTypeID(72);
#else
constexpr API_ElemTypeID OpeningTypeId = API_ElemTypeID(74);
#endif

// Acts on notification ids 1 and 2 (created, copied), 3 and 4 (changed),
// 5 (deleted) and 12 (re-fit of the element's own tiles); ignores the others.
// Host errors of links, observers and deletions are ignored.
void HandleElementNotification(const API_NotifyElementType& notification);

// The covered walls an element concerns: for a wall, those among the walls in
// its five connection lists that carry tiles (a wall listed twice is returned
// twice), for an opening its owner, whether or not that carries tiles; none
// for other elements or when the element cannot be read. *hasOwnTiles tells
// whether the element itself has a tile link.
GS::Array<API_Guid> GetRelatedTiledWalls(API_Guid const& element, bool* hasOwnTiles);

// Drops the element's LinkConnection links to elements not in `related`,
// re-fitting (with adding and deleting) those of them that still carry tiles.
void RemoveDiedConnections(API_Guid element, GS::Array<API_Guid> related);

// Deletes the element's tiles (the targets of its tile links) in one host call.
void DeleteLinkedElements(API_Guid element);

// Called for an element whose tile was deleted, once its link to that tile is
// gone: when the element carries no tile any more, the LinkConnection links
// from the walls connected to it (as its wall relations list them) to it are
// removed.
void RemoveConnWallLinks(API_Guid element);
