// The tile object's additional parameters: their names, their types and the
// defaults the tile library parts declare, and writing them into a parameter
// list.
//
// A parameter is found by its whole name (case-sensitive). Values are written
// only into records of a fitting type: arrays (zp_coords, zp_angles) into
// array parameters of doubles, the other values into numeric parameters that
// are not arrays; a record of the same name but another type is skipped.
#pragma once

#include "APIdefs_Elements.h"

#include <vector>

namespace TileParameter {

constexpr const char* Coords = "zp_coords";                 // rows x 3: (flag, x, y), metres
constexpr const char* WallLength = "zp_wall_length";        // metres
constexpr const char* WallHeight = "zp_wall_height";        // metres
constexpr const char* RefSide = "zp_refside";               // always 0
constexpr const char* SameDirection = "zp_bSameDirection";  // 0 or 1
constexpr const char* Angles = "zp_angles";                 // rows x 2, radians

}  // namespace TileParameter

// One parameter of the tile library parts as they declare it.
struct TileParameterSpec {
    const char* name;
    API_AddParID type;
    short typeMod;                // API_ParSimple or API_ParArray
    Int32 dim1;                   // arrays: rows
    Int32 dim2;                   // arrays: columns
    std::vector<double> values;   // one value, or dim1 x dim2 row by row
};

// Both tile parts (wall tile and slab tile) declare this set, in this order.
const std::vector<TileParameterSpec>& TileParameterSet();

// The whole name of the record equals `name`.
bool IsParameterNamed(const API_AddParType& record, const char* name);
// A record whose value is a double (value.real), not an array.
bool IsScalarNumberParameter(const API_AddParType& record);
// A record whose value is an array of doubles (value.array).
bool IsNumberArrayParameter(const API_AddParType& record);

// Records in a parameter handle: its size over the record size; 0 for null.
unsigned int ParameterCount(API_AddParType** params);

// Writes the value into every scalar number record of that name. Returns how
// many records were written.
unsigned int SetScalarParameter(API_AddParType** params, const char* name, double value);

// Gives an array record rows x cols doubles: its array handle is resized with
// the host's reallocation (a null handle is allocated) and its dimensions set.
// Returns the doubles to fill, or null when the host cannot resize the handle;
// the record then keeps its old handle and dimensions.
double* ResizeArrayParameter(API_AddParType& record, Int32 rows, Int32 cols);
