// Free vector, angle, distance, rotation, arc and sector helpers on the host's
// coordinate records. Lengths in metres; angles in radians, counter-clockwise
// positive. A 2D vector travels in an API_Coord, a 3D vector in an API_Coord3D.
// Every function is a pure computation, except NormalizeRad0To2PI (rewrites its
// argument) and the two arc-centre functions (write through a pointer).
#pragma once

#include "APIdefs_Base.h"
#include "GeometryFramework.hpp"

// --- comparisons ---------------------------------------------------------------

// Each coordinate differs by less than tol (strictly).
bool IsNear(const API_Coord& a, const API_Coord& b, double tol);
bool IsNear(const API_Coord3D& a, const API_Coord3D& b, double tol);
// x and y within 1e-4 (inclusive); in 3D also z within 1e-6.
bool EqCoord(const API_Coord* a, const API_Coord* b);
bool EqCoord(const API_Coord3D* a, const API_Coord3D* b);
// The cross product (b - a) x (c - a) is below tol in absolute value (strictly);
// a tolerance on the cross product itself, not on a distance.
bool IsOneLine(const API_Coord& a, const API_Coord& b, const API_Coord& c, double tol);
bool IsOneLine(const Geometry::Point2<double>& a, const Geometry::Point2<double>& b,
               const Geometry::Point2<double>& c, double tol);
// Every component of a x b within 1e-6 (the vectors are not normalised).
bool ParallelVectors(const API_Coord3D& a, const API_Coord3D& b);
// p within 1e-4 of an end point (EqCoord), or the detour a -> p -> b at most
// 1e-6 longer than the segment a -> b.
bool PointOnSegment(const API_Coord& a, const API_Coord& b, const API_Coord& p);
bool PointOnSegment(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& p);

// --- vector arithmetic ---------------------------------------------------------

API_Coord AddVector(const API_Coord& a, const API_Coord& b);
API_Coord3D AddVector(const API_Coord3D& a, const API_Coord3D& b);
// b - a: the vector from the first point to the second.
API_Coord SubVector(const API_Coord& a, const API_Coord& b);
API_Coord3D SubVector(const API_Coord3D& a, const API_Coord3D& b);
API_Coord MulVector(const API_Coord& v, double s);
API_Coord3D MulVector(const API_Coord3D& v, double s);
double VectLength(const API_Coord& v);
double VectLength(const API_Coord3D& v);
// v / |v|; the zero vector when |v| is exactly 0.
API_Coord UnitVector(const API_Coord& v);
API_Coord3D UnitVector(const API_Coord3D& v);
// Scalar product.
double MultiScal(const API_Coord& a, const API_Coord& b);
double MultiScal(const API_Coord3D& a, const API_Coord3D& b);
// Cross product a x b (both names give the same result).
API_Coord3D MultiVect(const API_Coord3D& a, const API_Coord3D& b);
API_Coord3D CrossProd(const API_Coord3D& a, const API_Coord3D& b);

// --- angles and distances ------------------------------------------------------

// Unsigned angle in [0, pi]; 0 when either vector is shorter than 1e-5. The
// cosine is truncated toward zero to six decimals first, so nearly parallel
// vectors give acos(0.999999) ~ 0.0014142 rather than a smaller angle.
double VectAngle(const API_Coord& a, const API_Coord& b);
double VectAngle(const API_Coord3D& a, const API_Coord3D& b);
// Direction angle of b - a: in [0, 2*pi), or (-pi, pi] with keepSign; 0 when
// both components of b - a are below 1e-5.
double ComputeFiPtr(const API_Coord& a, const API_Coord& b, bool keepSign);
// Rewrites the angle into [0, 2*pi) (a tiny negative angle becomes exactly 2*pi).
void NormalizeRad0To2PI(double& angle);
double PointDistance(const API_Coord& a, const API_Coord& b);
double PointDistance(const Geometry::Point2<double>& a, const Geometry::Point2<double>& b);
double PointDistance(double x1, double y1, double x2, double y2);
double PointDistance(const API_Coord3D& a, const API_Coord3D& b);
double PointDistance(double x1, double y1, double z1, double x2, double y2, double z2);
// Distance of (x, y) from the line through (x1, y1) and (x2, y2). Two equal
// line points give the distance from (x, y) to that point.
double PointDistFromLine(double x1, double y1, double x2, double y2, double x, double y);
// The same, signed: negative to the left of the direction (x1, y1) -> (x2, y2);
// unsigned when the two line points are equal.
double PointDistFromLine2(double x1, double y1, double x2, double y2, double x, double y);

// --- rotations (counter-clockwise for positive angles) ---------------------------

API_Coord RotatePoint(const API_Coord& p, double angle);
API_Coord RotatePoint(const API_Coord& p, const API_Coord& centre, double angle);
API_Coord RotatePoint(double cx, double cy, double angle, const API_Coord& p);
Geometry::Point2<double> RotatePoint(const Geometry::Point2<double>& p, double angle);
Geometry::Point2<double> RotatePoint(const Geometry::Point2<double>& p, const API_Coord& centre, double angle);
API_Coord3D RotateVector_X(const API_Coord3D& v, double angle);
API_Coord3D RotateVector_Y(const API_Coord3D& v, double angle);
API_Coord3D RotateVector_Z(const API_Coord3D& v, double angle);

// --- arcs and sectors ----------------------------------------------------------

// Centre of the arc from p1 to p2 with the given central angle (left of p1 -> p2
// for a positive angle). False, with (0, 0) written, for |angle| < 1e-5; a half
// turn (within 1e-4) writes the chord's midpoint.
bool ArcGetOrigo(const API_Coord* p1, const API_Coord* p2, double angle, API_Coord* centre);
// The same centre; the half-turn test uses 1e-5 instead of 1e-4.
bool GetArcOrigo(const API_Coord* p1, const API_Coord* p2, double angle, API_Coord* centre);
// Foot of the perpendicular from p on the infinite line of s (not clamped).
// A sector within 1e-4 of vertical or horizontal is treated as exactly so.
API_Coord ProjectPointOntoSector(const API_Coord& p, const API_Sector& s);
// s with each end moved to the projection of the matching end of t when that
// projection lies closer to the opposite end of s than the length of s.
API_Sector GetMinimalProjectedSector(const API_Sector& s, const API_Sector& t);
API_Sector SwapEnds(const API_Sector& s);
