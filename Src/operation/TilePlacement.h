// The tile command behind the palette's tile tools: the selected walls and
// slabs, the user's choice of tile object, a click on the side of each wall to
// cover, and only then the tiles. The caller runs it inside one undoable
// command with the host's group handling suspended, so everything it creates
// is one undo step. It never fails to its caller: refusals are shown as
// messages of the add-on's list 32600 and leave no tile behind.
#pragma once

#include "ACAPI_Interface.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

// The command: selection, element check, choice and clicks, tiles, and the
// selection cleared at the end (left as it was when the command ends at the
// selection read or the element check).
void Do_ACElementPlivet();

// ---- its steps -----------------------------------------------------------------

// The unique IDs of the tile library parts (a blank follows the eight zeros).
extern const char wall_tiles_id[];
extern const char floor_tiles_id[];

// The two long sides of the wall being asked for; set before each click, read
// by the rubber line and the side choice.
extern API_Sector wallSideA;
extern API_Sector wallSideB;

// Accepts one selected item of element type `type`: its GUID for a readable
// wall or slab; the null GUID (ending the command) for anything else, with
// message 13 for a type that is neither wall, slab nor roof.
API_Guid ACElemCheckForPlivet(const API_Neig* item, API_ElemTypeID type);
// Part choice, settings dialog, the checks and clicks of every wall, then the
// tiles of every element.
void ACElementsPlivet(GS::Array<API_Guid>& guids);
// Makes the library part with that index the Object tool's default (its A, B
// and parameters); nothing changes when the part's parameters cannot be read.
void ChangeObjectDefaultsToLibpart(int index);
// Draws a rubber line over the side nearer to the cursor.
void WallRubberLineCallBack(const API_RubberLineInfo* info);
// (b - a) x (c - a): positive when c lies left of the line from a to b.
double CrossProductZ(const API_Coord& a, const API_Coord& b, const API_Coord& c);
// Truncated toward zero to four decimals. A value whose ten-thousandfold does
// not fit a 32-bit integer (or is not a number) comes back unchanged.
double roundDecimal(double value);
