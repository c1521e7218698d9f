// Bringing the tiles of one covered wall or slab (the host) back onto its
// faces after the model changed. Both run inside the host's element
// notification, without an undo step of the add-on's; host errors of the
// tile changes, deletions and creations are ignored.
//
// A host's tiles are the objects its tile links point to, in the order of its
// links; on a wall, a tile's side is its link's flag (LinkSideATile: A,
// LinkSideBTile: B) and its position on that side counts, from 1, the tiles of
// that side met so far. Links to tiles that no longer exist are removed.
#pragma once

#include "APIdefs_Base.h"

// Re-fits the tiles of the element that was itself changed: new position,
// angle, story, level, outline and parameters, no tile added or deleted.
// Tile k of a side gets face polygon (k - 1) modulo the side's polygon count.
// A wall that is no longer upright (string 19) or is curved (string 20) is
// refused with the message and its tiles stay as they were. A slab's tiles
// rise or sink with the sum of its two heights against the record the host
// had before the change (they stay where they are when there is none).
void EditLinkedElements(API_Guid host);

// Re-fits the tiles of a covered wall related to the changed element (no
// slant or arc test) and makes each side's tile count follow its face
// polygons: tile k gets polygon k - 1; tiles beyond the polygon count are
// deleted in one call at the end (unless the side has no polygon at all),
// and missing ones are created after the side's last tile, carrying its
// parameters from before the re-fit. A slab's tiles keep their level.
void EditLinkedElementsAdd(API_Guid host);
