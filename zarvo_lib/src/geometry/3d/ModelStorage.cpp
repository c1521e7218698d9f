/*
 * Gives the first thread that asks one shared storage, and takes dropped models' lists back into
 * it. Keep walks the bodies and their polygons from last to first, so that the reader, taking
 * lists from the top, gets them back in its own order.
 */
#include "geometry/3d/ModelStorage.h"

#include <thread>

namespace {

// Both are trivially destroyed, so they can still be read while static
// objects (which may hold models) are destroyed.
ZV_ModelStorage* storage = nullptr;
bool released = false;

// Frees the storage when the library is unloaded or the program ends.
struct Release {
    ~Release()
    {
        delete storage;
        storage = nullptr;
        released = true;
    }
};

}  // namespace

ZV_ModelStorage* ZV_ModelStorage::ForThisThread()
{
    // Fixed by the first call; any other thread then gets null.
    static const std::thread::id owner = std::this_thread::get_id();
    if (std::this_thread::get_id() != owner)
        return nullptr;
    // Once Release has run, models dropped during static destruction find null and free their
    // lists themselves.
    if (storage == nullptr && !released) {
        static Release release;
        storage = new ZV_ModelStorage;
    }
    return storage;
}

std::size_t ZV_ModelStorage::ScratchBytes() const
{
    return scratch.references.capacity() * sizeof(Int32) + scratch.dump.Capacity();
}

void ZV_ModelStorage::BoundScratch()
{
    // Assigning a fresh scratch frees the memory of both the references and the dump.
    if (ScratchBytes() > kScratchBytes)
        scratch = ZV_ReaderScratch();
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
    // The bodies' lists have all been given away by now; clearing keeps the list's own memory.
    bodies.clear();
}

void ZV_ModelStorage::KeepBodyList(std::vector<ZV_Body3D>& bodies)
{
    Keep(bodies);
    bodyLists.Give(bodies, bytes);
}
