// Plain value records shared by every area of the host API. Lengths in metres,
// angles in radians (counter-clockwise positive).
#pragma once

#include "GSTypes.hpp"

#include <cstring>

struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];
};
static_assert(sizeof(API_Guid) == 16, "API_Guid must be 16 bytes");

constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};

inline bool operator==(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator!=(const API_Guid& a, const API_Guid& b) { return !(a == b); }
inline bool operator<(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

struct API_Coord {
    double x;
    double y;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

struct API_Sector {
    API_Coord c1;
    API_Coord c2;
};

struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct API_Rect {
    Int32 left;
    Int32 top;
    Int32 right;
    Int32 bottom;
};

// Three rows of four: row r is tmx[4r .. 4r+3]; column 3 is the translation.
struct API_Tranmat {
    double tmx[12];
};

struct API_RGBColor {
    double f_red;
    double f_green;
    double f_blue;
};

struct API_RGBAColor {
    double f_red;
    double f_green;
    double f_blue;
    double f_alpha;
};

// An arc of a polygon: coordinate indexes of its ends and its signed angle.
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};
