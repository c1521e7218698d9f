/*
 * Builds an axis-aligned box morph: eight corners, twelve edges and six quadrilaterals go into a
 * MorphBody, a translation places its centre, and CreateMorph adds it to the project.
 */
#include "geometry/element/morph/CuttingBody.h"

#include "generic/AttributeIndex.h"
#include "geometry/element/morph/MorphCreation.h"

namespace zarvo {

API_Guid CuttingBodyFactory::createParalellepiped(API_Coord3D size, API_Coord3D position, double, double)
{
    API_Element element = MorphDefaults();
    MorphBody body;
    // Half extents: size {2, 1, 4} gives corners at x ±1, y ±0.5, z ±2.
    const double a = size.x / 2, b = size.y / 2, c = size.z / 2;
    const API_Coord3D corners[8] = {{a, b, -c}, {a, -b, -c}, {-a, -b, -c}, {-a, b, -c},
                                    {a, b, c},  {-a, b, c},  {a, -b, c},  {-a, -b, c}};
    UInt32 v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = body.AddVertex(corners[i]);
    const int ends[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 0}, {5, 3},
                             {4, 5}, {6, 4}, {1, 6}, {6, 7}, {2, 7}, {7, 5}};
    Int32 e[12];
    for (int i = 0; i < 12; ++i)
        e[i] = body.AddEdge(v[ends[i][0]], v[ends[i][1]]);
    const Int32 bottom = body.AddPolyNormal({0, 0, -1});
    body.AddPolyNormal({-1, 0, 0});
    const API_OverriddenAttribute material(CreateAttributeIndex(75));
    // A negative identifier runs an edge backwards so the loop chains end to start: this bottom
    // face goes through corners 3, 0, 1, 2 and back to 3.
    body.AddPolygon({-e[3], e[0], e[1], -e[2]}, bottom, material);
    body.AddPolygon({-e[6], e[4], e[3], -e[5]}, 0, material);
    body.AddPolygon({-e[0], -e[4], -e[7], -e[8]}, 0, material);
    body.AddPolygon({-e[1], e[8], e[9], -e[10]}, 0, material);
    body.AddPolygon({e[5], e[2], e[10], e[11]}, 0, material);
    body.AddPolygon({-e[9], e[7], e[6], -e[11]}, 0, material);
    // The rotation part is the identity, so the box keeps axis-aligned faces and only moves by the
    // position.
    element.morph.tranmat = API_Tranmat{{1, 0, 0, position.x, 0, 1, 0, position.y, 0, 0, 1, position.z}};

    MemoOwner memo;
    body.FinishInto(memo.Get());
    return CreateMorph("morph operator", element, memo.Get()).guid;
}

API_Guid CuttingBodyFactory::createCylinder(int, int) { return APINULLGuid; }

}  // namespace zarvo
