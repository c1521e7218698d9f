// Sections of a wall: its model cut by a box parallel to the faces, the cut
// surface read back from the host's result.
#include "geometry/element/Wall.h"

#include "ACAPI_SolidOperations.h"
#include "ACUtils.h"
#include "APIdefs_Errors.h"
#include "Context.h"
#include "ErrorNames.h"
#include "Geometry.h"
#include "geometry/element/morph/CuttingBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zarvo {

namespace {

GS::Guid ToGSGuid(const API_Guid& guid)
{
    GS::Guid result;
    std::memcpy(result.Bytes(), &guid, sizeof guid);
    return result;
}

// Which way the box lies from the cut depth c: kind A fills c .. c + 1;
// kind B fills c - 1 .. c, or -c .. 1 - c in a frame turned by pi (sign -1).
struct Cut {
    double c = 0;
    bool kindA = false;
    double sign = 1;
};

Cut CutFor(Section_Query_Position position, Wall_Query_Mode mode, double s0, double s1, double d,
           const std::vector<std::pair<double, Composit::COMPOSIT_TYPE>>& runs)
{
    // A run the composite does not have counts as 0 thick.
    const double first = runs.empty() ? 0 : runs[0].first;
    const bool firstIsCore = !runs.empty() && runs[0].second == Composit::Core;
    const double second = runs.size() > 1 ? runs[1].first : 0;
    const double k1 = firstIsCore ? 0 : first;
    const double r1 = firstIsCore ? first : first + second;

    const bool aligned = mode != WallLocalFrame && mode != FaceLocalFrame;
    switch (position) {
        case SectionBehindSide1: return {-s1 + d, false, mode == FaceLocalFrame ? -1.0 : 1.0};
        case SectionBehindSide1FirstRun:
            return {aligned ? -s1 + d : -s1 + k1 + d, false, mode == FaceLocalFrame ? -1.0 : 1.0};
        case SectionAtFirstRunsEnd: return {aligned ? -s1 - d : r1 - s1 - d, true, 1};
        case SectionBehindSide0: return {aligned ? -s1 - d : s0 - d, true, 1};
        default: return {aligned ? -s1 + d : s0 + d, false, 1};
    }
}

}  // namespace

std::vector<PolyData> Wall::GetSection(Section_Query_Position position, double distance, Wall_Query_Mode mode,
                                       bool calcAngles)
{
    const bool side0 = position == SectionAtFirstRunsEnd || position == SectionBehindSide0;
    const bool side1 = position == SectionBehindSide1 || position == SectionBehindSide1FirstRun;
    if (side0 || side1)
        Normalize(mode, side0 ? Side0 : Side1, calcAngles, distance);
    // Nothing to cut: no box, no morph.
    if (model3D.GetBodies().empty())
        return {};

    double mx = 0, mz = 0;
    for (const auto& polygon : faceVertices)
        for (const auto& contour : polygon)
            for (const ZV_Vertex3D& v : contour) {
                mx = std::max(mx, std::fabs(v.x));
                mz = std::max(mz, std::fabs(v.z));
            }
    const auto runs = composite.GetStructuralComposition();
    Cut cut = CutFor(position, mode, side0Distance, side1Distance, distance, runs);
    // In the project-aligned frame the faces lie where the reference line does.
    cut.c += ReferenceLineY(mode, API_Coord{0, 0});

    // The box spans every |x| <= mx: faces in the face-local frame of an
    // unflipped wall lie at negative x.
    const double y = cut.kindA ? cut.c + 0.5 : cut.sign * (cut.c - 0.5);
    const API_Guid box = CuttingBodyFactory::createParalellepiped({2 * mx, 1, 2 * mz}, {0, y, 0.5 * mz}, 0, 0);
    const std::vector<API_Guid> morphs = model3D.CreateMorphFromThis();

    GS::Array<API_Guid> results;
    lastError = ContextSensitive_Command("solid operation", [&]() -> int {
        if (morphs.empty())
            return NoError;
        lastError = ACAPI_Element_SolidOperation_Create(morphs.front(), box, APISolid_Subtract, &results);
        if (lastError != NoError) {
            WriteReport_utf8_Alert(ErrToString(lastError));
            return lastError;
        }
        return NoError;
    });

    // The cut surface faces the box: the side the box took away.
    const double planeY = cut.kindA ? cut.c : cut.sign * cut.c;
    const double normalY = cut.kindA ? 1 : -cut.sign;
    const ZV_Plane plane(ZV_Vector3D(0, normalY, 0), ZV_Vertex3D(0, planeY, 0));
    faceVertices.clear();
    for (const API_Guid& result : results) {
        model3D = ZV_Element3D(ToGSGuid(result));
        const WallFace cutFace = model3D.GetPolygonVerticesInPlane(plane);
        faceVertices.insert(faceVertices.end(), cutFace.begin(), cutFace.end());
    }

    RecordRule rule{};
    rule.mirrorX = mode == FaceLocalFrame && !flipped;
    rule.calcAngles = calcAngles;
    rule.negateAngles = side0;
    rule.offset = distance;
    rule.setRightSide = side0 || side1;
    rule.rightSide = side0 ? !flipped : flipped;
    return Records(rule);
}

std::vector<ZV_Vertex3D> Wall::CalcHoleStats(const std::vector<ZV_Vertex3D>&, const WallFace&) const
{
    // Matching the listed vertices against the face keeps nothing.
    return {};
}

double Wall::PointDistFromLine(double x1, double y1, double x2, double y2, double px, double py)
{
    return ::PointDistFromLine(x1, y1, x2, y2, px, py);
}

}  // namespace zarvo
