// Covered walls and slabs in a fresh simulated host with the add-on's element
// handler installed the way Initialize installs it, so that the user's edits
// (sim::Edits) reach the add-on through the host's notifications.
#pragma once

#include "tiles/TilesFixture.h"

#include "Plivet/HostEventHandlers.h"
#include "generic/ElementTypes.h"
#include "generic/Notification.h"
#include "operation/LinkFlag.h"
#include "operation/TileCreation.h"
#include "sim/Edits.hpp"
#include "sim/Notifications.hpp"
#include "sim/Undo.hpp"

namespace refit_test {

using namespace tiles_test;

class RefitFixture : public TilesFixture {
protected:
    void SetUp() override
    {
        TilesFixture::SetUp();
        LoadTileLibrary();
        ASSERT_EQ(zarvo::Notification::CatchElementChange(ElementEventHandler), NoError);
        for (API_ElemTypeID type : {API_WallID, API_OpeningID}) {
            API_ToolBoxItem item{};
            zarvo::SetTypeId(item, type);
            ASSERT_EQ(zarvo::Notification::CatchNewElement(&item, ElementEventHandler), NoError);
        }
        params = sim::ParamsToHandle(testsupport::TileParameters());
    }
    void TearDown() override
    {
        ACAPI_DisposeAddParHdl(&params);
        TilesFixture::TearDown();
    }

    // Covers the wall's side that lies left of begC -> endC (side 1 of an
    // unflipped wall) as the tile command does; the tiles are linked as side A
    // or B by `sideA`.
    void CoverLeft(const API_Guid& wall, bool sideA = true) { Cover(wall, SideSector(wall, true), sideA); }
    // The side right of begC -> endC, clicked from its end (side 0 unflipped).
    void CoverRight(const API_Guid& wall, bool sideA = false) { Cover(wall, SideSector(wall, false), sideA); }
    void CoverSlab(const API_Guid& slab)
    {
        API_ObjectType object = TileObject(slabPart);
        ASSERT_EQ(InCommand([&] { ACElemPlivet(slab, object, params, API_Sector{}, true); }), NoError);
    }

    // The side of the wall as a clicked sector: the left face from begin to
    // end, or the right face from end to begin.
    static API_Sector SideSector(const API_Guid& wall, bool left)
    {
        const API_WallType& w = sim::Elements::Find(wall)->record.wall;
        const double length = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
        const API_Coord u{(w.endC.x - w.begC.x) / length, (w.endC.y - w.begC.y) / length};
        const API_Coord n{-u.y, u.x};
        const double leftFace = w.flipped ? w.thickness - w.offset : w.offset;
        const double rightFace = w.flipped ? w.offset : w.thickness - w.offset;
        if (left)
            return {{w.begC.x + n.x * leftFace, w.begC.y + n.y * leftFace},
                    {w.endC.x + n.x * leftFace, w.endC.y + n.y * leftFace}};
        return {{w.endC.x - n.x * rightFace, w.endC.y - n.y * rightFace},
                {w.begC.x - n.x * rightFace, w.begC.y - n.y * rightFace}};
    }

    // The tiles the element's links point to with that flag, in link order
    // (live or not).
    static std::vector<API_Guid> LinkedTiles(const API_Guid& host, unsigned int flag)
    {
        std::vector<API_Guid> tiles;
        for (const sim::Linking::Link& link : sim::Linking::All())
            if (link.from == host && link.flags == flag)
                tiles.push_back(link.to);
        return tiles;
    }
    static std::vector<API_Guid> LiveTiles(const API_Guid& host, unsigned int flag)
    {
        std::vector<API_Guid> live;
        for (const API_Guid& tile : LinkedTiles(host, flag))
            if (sim::Elements::Find(tile) != nullptr)
                live.push_back(tile);
        return live;
    }
    static const API_ObjectType& Object(const API_Guid& tile) { return sim::Elements::FindAny(tile)->record.object; }
    static std::size_t Count(const std::string& function) { return sim::Journal::Count(function); }

    API_ObjectType TileObject(Int32 part) const
    {
        API_ObjectType object;
        std::memset(static_cast<void*>(&object), 0, sizeof object);
        sim::Elements::SetType(object.head, API_ObjectID, APIVarId_Object);
        object.libInd = part;
        object.xRatio = object.yRatio = 1.0;
        return object;
    }

    // A wall centred on its reference line.
    static API_Guid Wall(API_Coord begC, API_Coord endC, double height = 3, double thickness = 0.3)
    {
        return sim::Build::Wall(WallSpecOf(begC, endC, height, thickness));
    }
    static sim::Build::WallSpec WallSpecOf(API_Coord begC, API_Coord endC, double height = 3,
                                           double thickness = 0.3)
    {
        sim::Build::WallSpec spec;
        spec.begC = begC;
        spec.endC = endC;
        spec.thickness = thickness;
        spec.offset = thickness / 2;
        spec.height = height;
        return spec;
    }
    static API_Guid CreateWall(API_Coord begC, API_Coord endC, double height = 3, double thickness = 0.3)
    {
        API_Guid guid{};
        EXPECT_EQ(sim::Edits::CreateWall(WallSpecOf(begC, endC, height, thickness), &guid), NoError);
        return guid;
    }

    static std::vector<double> Array(const API_Guid& tile, const std::string& name)
    {
        const sim::StoredParam* p = Param(tile, name);
        return p != nullptr ? p->array : std::vector<double>{};
    }

    API_AddParType** params = nullptr;

private:
    void Cover(const API_Guid& wall, const API_Sector& sector, bool sideA)
    {
        API_ObjectType object = TileObject(wallPart);
        ASSERT_EQ(InCommand([&] { ACElemPlivet(wall, object, params, sector, sideA); }), NoError);
    }
};

}  // namespace refit_test
