#include "geometry/3d/ModelStorage.h"

#include <thread>

ZV_ModelStorage* ZV_ModelStorage::ForThisThread()
{
    static const std::thread::id owner = std::this_thread::get_id();
    // Never destroyed: models may still be dropped while static objects are.
    static ZV_ModelStorage* const storage = new ZV_ModelStorage;
    return std::this_thread::get_id() == owner ? storage : nullptr;
}

void ZV_ModelStorage::KeepPolygon(ZV_Polygon3D_with_Openings& polygon)
{
    auto& polygonLoops = polygon.loops;
    for (auto loop = polygonLoops.rbegin(); loop != polygonLoops.rend(); ++loop)
        loops.Give(*loop, bytes);
    loopLists.Give(polygonLoops, bytes);
    rings.Give(polygon.directedEdges, bytes);
}

void ZV_ModelStorage::Keep(std::vector<ZV_Body3D>& bodies)
{
    for (auto body = bodies.rbegin(); body != bodies.rend(); ++body) {
        for (auto polygon = body->polygons.rbegin(); polygon != body->polygons.rend(); ++polygon)
            KeepPolygon(*polygon);
        polygons.Give(body->polygons, bytes);
        vectors.Give(body->normals, bytes);
        edges.Give(body->edges, bytes);
        vertices.Give(body->vertices, bytes);
    }
    bodies.clear();
}

void ZV_ModelStorage::KeepBodyList(std::vector<ZV_Body3D>& bodies)
{
    Keep(bodies);
    bodyLists.Give(bodies, bytes);
}
