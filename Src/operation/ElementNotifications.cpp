/*
 * Routes the host's element notifications to tile upkeep by reading and changing the link graph
 * that ties tiles, covered elements, connected walls and openings together. New openings and walls
 * are linked with LinkConnection to the tiled walls they concern and get an observer. For a
 * changed element, connection links that no longer apply are dropped and its related tiled walls
 * are handed on for re-fit. A deleted element takes its tiles with it or, when it was itself a
 * tile, is unlinked from what it covered. Every decision reads the flags of the element's outgoing
 * links through LinkTargets and LinkFlagsOf.
 */
#include "operation/ElementNotifications.h"

#include "operation/TileCreation.h"
#include "operation/TileLinks.h"
#include "operation/TileRefit.h"

#include "ACAPI_Elements.h"
#include "generic/ElementTypes.h"
#include "generic/Linking.h"
#include "geometry/element/WallRelationRecord.h"

#include <cstring>

namespace {

// Works like ReadElement but only answers success; callers use the record only when this returns
// true.
bool ReadRecord(const API_Guid& guid, API_Element& record)
{
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.header.guid = guid;
    return ACAPI_Element_Get(&record, 0) == NoError;
}

// The opening base of a window, door or opening record (they share its layout).
const API_OpeningBase& OpeningBaseOf(const API_Element& record) { return record.opening.openingBase; }

// The walls in the five connection lists of the wall, in the host's order, a
// wall once per list it stands in; none when the query fails.
GS::Array<API_Guid> ConnectedWalls(const API_Guid& wall)
{
    GS::Array<API_Guid> walls;
    const zarvo::WallRelationRecord relations(wall);
    if (relations.Error() != NoError)
        return walls;
    for (auto list : {zarvo::WallRelationRecord::Begin, zarvo::WallRelationRecord::End,
                      zarvo::WallRelationRecord::RefLine, zarvo::WallRelationRecord::Side0,
                      zarvo::WallRelationRecord::Side1})
        relations.AppendGuids(list, walls);
    return walls;
}

// An opening's owner wall is handed on for re-fit and the opening linked to it; a wall gets the
// same treatment for each related tiled wall. The observer is attached even when the opening's
// record cannot be read. Other element types are left alone.
void NewElement(const API_Guid& element, API_ElemTypeID type)
{
    if (type == OpeningTypeId) {
        API_Element record;
        if (ReadRecord(element, record)) {
            const API_Guid owner = OpeningBaseOf(record).owner;
            EditLinkedElementsAdd(owner);
            zarvo::Linking::Link(element, owner, LinkConnection);
        }
        ACAPI_Element_AttachObserver(element, 0);
    } else if (type == API_WallID) {
        bool ownTiles = false;
        for (const API_Guid& wall : GetRelatedTiledWalls(element, &ownTiles)) {
            EditLinkedElementsAdd(wall);
            zarvo::Linking::Link(element, wall, LinkConnection);
        }
        ACAPI_Element_AttachObserver(element, 0);
    }
}

// The related list is computed once and used twice: first to decide which old connection links
// have died, then for the links to make. The element's own tiles are re-fitted only when it has a
// tile link.
void ChangedElement(const API_Guid& element)
{
    bool ownTiles = false;
    const GS::Array<API_Guid> related = GetRelatedTiledWalls(element, &ownTiles);
    RemoveDiedConnections(element, related);
    if (ownTiles)
        EditLinkedElements(element);
    for (const API_Guid& wall : related) {
        EditLinkedElementsAdd(wall);
        // SignWithLink leaves an existing link to the wall alone; otherwise it attaches an
        // observer when the element has no flagged link yet and links it to the wall with
        // LinkConnection.
        SignWithLink(element, wall);
    }
}

// One walk over the deleted element's links: connection targets are handed on for re-fit, the
// first tile link deletes all its tiles, and a LinkTileToHost link marks the element as a tile and
// keeps the covered element; with several, the last one seen is kept.
void DeletedElement(const API_Guid& element)
{
    bool tilesDeleted = false;
    bool wasTile = false;
    API_Guid coveredByTile{};
    for (const API_Guid& target : LinkTargets(element)) {
        const unsigned int flags = LinkFlagsOf(element, target);
        if (flags == LinkConnection) {
            EditLinkedElementsAdd(target);
        } else if (IsTileLinkFlag(flags)) {
            // Its tiles go once; the walk goes on, so the covered walls it
            // was connected to are re-fitted too.
            if (!tilesDeleted)
                DeleteLinkedElements(element);
            tilesDeleted = true;
        } else if (flags == LinkTileToHost) {
            wasTile = true;
            coveredByTile = target;
        }
    }
    // The covered element's link to this tile must be gone before RemoveConnWallLinks tests
    // whether that element still carries tiles.
    if (wasTile) {
        zarvo::Linking::Unlink(coveredByTile, element);
        RemoveConnWallLinks(coveredByTile);
    }
}

}  // namespace

void HandleElementNotification(const API_NotifyElementType& notification)
{
    const API_Guid element = notification.elemHead.guid;
    switch (int(notification.notifID)) {
        case 1:
        case 2:
            // The type comes from the notification's header, not from a read, so an element whose
            // record cannot be read still reaches NewElement.
            NewElement(element, zarvo::GetTypeId(notification.elemHead));
            break;
        case 3:
        case 4:
            ChangedElement(element);
            break;
        case 5:
            DeletedElement(element);
            break;
        case 12:
            EditLinkedElements(element);
            break;
        default:
            break;  // undo, redo and the others change nothing here
    }
}

GS::Array<API_Guid> GetRelatedTiledWalls(API_Guid const& element, bool* hasOwnTiles)
{
    // Filled before the record is read, so the answer is given even for an element that cannot be
    // read.
    if (hasOwnTiles != nullptr)
        *hasOwnTiles = HasTileLink(element);
    GS::Array<API_Guid> related;
    API_Element record;
    if (!ReadRecord(element, record))
        return related;
    const API_ElemTypeID type = zarvo::GetTypeId(record);
    // Two passes: keep the connected walls that have any link at all, then of those the ones with
    // a tile link. Example: connected A with no links and B with a tile link gives {B}.
    if (type == API_WallID) {
        GS::Array<API_Guid> candidates;
        for (const API_Guid& wall : ConnectedWalls(element))
            if (!LinkTargets(wall).IsEmpty())
                candidates.Push(wall);
        for (const API_Guid& wall : candidates)
            if (HasTileLink(wall))
                related.Push(wall);
    } else if (type == OpeningTypeId) {
        related.Push(OpeningBaseOf(record).owner);
    }
    return related;
}

// Only LinkConnection links to targets outside related are dropped. A target that still has tiles
// is handed on for re-fit before the link goes; one without tiles is just unlinked.
void RemoveDiedConnections(API_Guid element, GS::Array<API_Guid> related)
{
    for (const API_Guid& target : LinkTargets(element)) {
        if (LinkFlagsOf(element, target) != LinkConnection || related.Contains(target))
            continue;
        if (HasTileLink(target))
            EditLinkedElementsAdd(target);
        zarvo::Linking::Unlink(element, target);
    }
}

// The tile targets are gathered first and deleted with a single host call; no call is made when
// there are none.
void DeleteLinkedElements(API_Guid element)
{
    GS::Array<API_Guid> tiles;
    for (const API_Guid& target : LinkTargets(element))
        if (IsTileLinkFlag(LinkFlagsOf(element, target)))
            tiles.Push(target);
    if (!tiles.IsEmpty())
        ACAPI_Element_Delete(tiles);
}

// An element that still has a tile keeps its connections. Only links from its connected walls that
// are exactly LinkConnection are removed.
void RemoveConnWallLinks(API_Guid element)
{
    if (HasTileLink(element))
        return;
    for (const API_Guid& wall : ConnectedWalls(element))
        if (LinkFlagsOf(wall, element) == LinkConnection)
            zarvo::Linking::Unlink(wall, element);
}
