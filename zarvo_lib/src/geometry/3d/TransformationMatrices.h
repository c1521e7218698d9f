// Builders of the 4x4 translation and rotation matrices (angles in radians,
// counter-clockwise about the axis seen from its positive end).
#pragma once

#include "geometry/3d/linalg.h"

linalg::mat<double, 4, 4> TranslationMatrix(double dx, double dy, double dz);
linalg::mat<double, 4, 4> RotationXMatrix(double angle);
linalg::mat<double, 4, 4> RotationYMatrix(double angle);
linalg::mat<double, 4, 4> RotationZMatrix(double angle);
