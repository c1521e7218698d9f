// The flags of the element links that tie tiles, covered elements, connected
// walls and openings together. Stored projects hold these values: never renumber.
#pragma once

enum LinkFlag : unsigned int {
    LinkConnection = 1,  // a wall connected to a covered wall, or an opening, to that wall
    LinkSideATile = 2,   // a wall to a tile on its side A
    LinkSideBTile = 3,   // a wall to a tile on its side B
    LinkSlabTile = 4,    // a slab to its tile
    LinkTileToHost = 5,  // a tile back to the element it covers
};
