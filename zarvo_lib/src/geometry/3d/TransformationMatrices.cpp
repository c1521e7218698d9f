/*
 * Builds 4x4 homogeneous matrices from literal rows. The translation holds the offsets in its last
 * column, and each rotation puts the cosine and sine in the two rows and columns of the axes it
 * turns.
 */
#include "geometry/3d/TransformationMatrices.h"

#include <cmath>

namespace {

using Mat4 = linalg::mat<double, 4, 4>;

// The matrix whose rows are given top to bottom.
Mat4 FromRows(const double (&rows)[4][4])
{
    Mat4 m;
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            m(r, k) = rows[r][k];
        }
    }
    return m;
}

}  // namespace

Mat4 TranslationMatrix(double dx, double dy, double dz)
{
    return FromRows({{1, 0, 0, dx}, {0, 1, 0, dy}, {0, 0, 1, dz}, {0, 0, 0, 1}});
}

Mat4 RotationXMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Example for a column vector: angle pi/2 gives c = 0 and s = 1, turning (0, 1, 0) into (0, 0,
    // 1).
    return FromRows({{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}});
}

Mat4 RotationYMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return FromRows({{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}});
}

Mat4 RotationZMatrix(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return FromRows({{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}
