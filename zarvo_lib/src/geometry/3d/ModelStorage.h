// The memory of 3D model lists, kept from one read to the next. A model that
// is dropped (destroyed, emptied or read again) leaves its lists here, emptied
// but with their memory; the reader fills them again. Reading a model like one
// dropped before then allocates nothing per body, polygon, loop or vertex.
//
// The lists of a model come back in the reverse of the order the reader takes
// them in, so that a model read again gets back the very lists it had. At
// most kKeptBytes of list memory is kept; what is beyond is freed.
//
// The reader's working memory (a body's edge references and dump) is kept
// here too, up to kScratchBytes.
//
// Only the thread that reads the first model (the host's main thread) keeps
// and reuses lists; on any other thread ForThisThread is null and models
// allocate and free as usual. The storage and all it keeps are freed when the
// library is unloaded (or the program ends); models dropped after that free
// their lists as usual.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/Body.h"
#include "geometry/3d/Edge.h"
#include "geometry/3d/ModelDump.h"
#include "geometry/3d/Polygon.h"
#include "geometry/3d/Vector.h"
#include "geometry/3d/Vertex.h"

#include <cstddef>
#include <utility>
#include <vector>

// What the reader needs only while it reads a body.
struct ZV_ReaderScratch {
    std::vector<Int32> references;
    ZV_ModelDump dump;
};

class ZV_ModelStorage {
public:
    static constexpr std::size_t kKeptBytes = std::size_t(8) << 20;
    static constexpr std::size_t kScratchBytes = std::size_t(1) << 20;

    static ZV_ModelStorage* ForThisThread();

    // Leaves the bodies' lists here and the bodies list empty (its own memory kept).
    void Keep(std::vector<ZV_Body3D>& bodies);
    // The same, and then the bodies list itself, which is left without memory.
    void KeepBodyList(std::vector<ZV_Body3D>& bodies);

    // Empty lists, with room for `count` items where a kept list has it.
    std::vector<ZV_Body3D> BodyList(std::size_t count) { return bodyLists.Take(count, bytes); }
    std::vector<ZV_Vertex3D> Vertices(std::size_t count) { return vertices.Take(count, bytes); }
    std::vector<ZV_Edge3D> Edges(std::size_t count) { return edges.Take(count, bytes); }
    std::vector<ZV_Vector3D> Vectors(std::size_t count) { return vectors.Take(count, bytes); }
    std::vector<ZV_Polygon3D_with_Openings> Polygons(std::size_t count) { return polygons.Take(count, bytes); }
    std::vector<std::pair<ZV_Edge3D, bool>> Ring(std::size_t count) { return rings.Take(count, bytes); }
    std::vector<std::vector<ZV_Vertex3D>> Loops(std::size_t count) { return loopLists.Take(count, bytes); }
    std::vector<ZV_Vertex3D> Loop(std::size_t count) { return loops.Take(count, bytes); }

    // Memory kept now, in bytes.
    std::size_t KeptBytes() const { return bytes; }

    // The reader's working memory, for one read at a time.
    ZV_ReaderScratch& Scratch() { return scratch; }
    // After a read: frees the working memory when it is more than kScratchBytes.
    void BoundScratch();
    std::size_t ScratchBytes() const;

private:
    // Kept lists of one kind, the last kept on top.
    template <class Item>
    class Spares {
    public:
        std::vector<Item> Take(std::size_t count, std::size_t& bytes)
        {
            if (lists.empty())
                return {};
            // The nearest of the top few that holds `count` items, else the top one.
            std::size_t pick = lists.size() - 1;
            const std::size_t last = lists.size() > kSearched ? lists.size() - kSearched : 0;
            for (std::size_t i = lists.size(); i-- > last;)
                if (lists[i].capacity() >= count) {
                    pick = i;
                    break;
                }
            std::swap(lists[pick], lists.back());
            std::vector<Item> list = std::move(lists.back());
            lists.pop_back();
            bytes -= list.capacity() * sizeof(Item);
            return list;
        }

        // Empties the list; keeps its memory when the bound allows, else frees it.
        void Give(std::vector<Item>& list, std::size_t& bytes)
        {
            list.clear();
            const std::size_t size = list.capacity() * sizeof(Item);
            if (size == 0)
                return;
            if (lists.size() >= kMaxLists || size > kKeptBytes - bytes) {
                std::vector<Item>().swap(list);
                return;
            }
            lists.push_back(std::move(list));
            bytes += size;
        }

    private:
        static constexpr std::size_t kSearched = 8;
        static constexpr std::size_t kMaxLists = std::size_t(1) << 14;
        std::vector<std::vector<Item>> lists;
    };

    void KeepPolygon(ZV_Polygon3D_with_Openings& polygon);

    std::size_t bytes = 0;
    Spares<ZV_Body3D> bodyLists;
    Spares<ZV_Vertex3D> vertices;
    Spares<ZV_Edge3D> edges;
    Spares<ZV_Vector3D> vectors;
    Spares<ZV_Polygon3D_with_Openings> polygons;
    Spares<std::pair<ZV_Edge3D, bool>> rings;
    Spares<std::vector<ZV_Vertex3D>> loopLists;
    Spares<ZV_Vertex3D> loops;
    ZV_ReaderScratch scratch;
};
