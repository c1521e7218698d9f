// A fresh simulated host per test, with helpers over the modeller's output.
#pragma once

#include "support/model_mesh_checks.h"

#include "ACAPI_WallRelations.h"
#include "APIdefs_Errors.h"

#include "sim/Builder.hpp"
#include "sim/Elements.hpp"
#include "sim/Model.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

class ModellerTest : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }

    // The one body of the element, checked to be a closed, consistent mesh;
    // an upright straight wall's body must also keep within its band and
    // within its reference line's extent plus, at each end, the thickness of
    // the thickest wall of its story (the most a joint may add).
    static sim::MeshBody OneSoundBody(const API_Guid& element)
    {
        std::vector<sim::MeshBody> bodies = sim::Model::BuildBodies(element);
        EXPECT_EQ(bodies.size(), 1u);
        if (bodies.empty())
            return {};
        for (const std::string& fault : model_test::MeshFaults(bodies[0]))
            ADD_FAILURE() << fault;
        for (const std::string& fault : WallExtentFaults(element, bodies[0]))
            ADD_FAILURE() << fault;
        return bodies[0];
    }

    static std::vector<std::string> WallExtentFaults(const API_Guid& element, const sim::MeshBody& body)
    {
        const sim::StoredElement* e = sim::Elements::Find(element);
        if (e == nullptr || sim::Elements::TypeOf(e->record) != API_WallID)
            return {};
        const API_WallType& w = e->record.wall;
        const double upright = 1.5707963267948966;
        if (w.angle != 0 || w.slantAlpha != upright || w.slantBeta != upright)
            return {};
        double thickest = 0;
        for (const API_Guid& other : sim::Elements::AllLive()) {
            const sim::StoredElement* o = sim::Elements::Find(other);
            if (sim::Elements::TypeOf(o->record) == API_WallID && o->record.wall.head.floorInd == w.head.floorInd)
                thickest = std::max(thickest, o->record.wall.thickness);
        }
        const double lo = w.flipped ? -w.offset : -(w.thickness - w.offset);
        return model_test::ExtentFaults(body, w.begC, w.endC, thickest, lo, lo + w.thickness);
    }
};

// Points of a loop as a sorted list, to compare loops up to start and direction.
inline std::vector<std::tuple<double, double, double>> PointSet(const std::vector<API_Coord3D>& loop)
{
    std::vector<std::tuple<double, double, double>> pts;
    for (const auto& p : loop)
        pts.emplace_back(std::round(p.x * 1e9) / 1e9, std::round(p.y * 1e9) / 1e9, std::round(p.z * 1e9) / 1e9);
    std::sort(pts.begin(), pts.end());
    return pts;
}

// A wall's relation record that releases its handles.
struct Relations {
    API_WallRelation rel{};
    GSErrCode err = NoError;
    explicit Relations(const API_Guid& wall)
    {
#if PLIVET_HOST_VERSION >= 26
        err = ACAPI_Element_GetRelations(wall, MakeElemType(API_WallID), &rel, 0);
#else
        err = ACAPI_Element_GetRelations(wall, API_WallID, &rel, 0);
#endif
    }
    ~Relations() { ACAPI_DisposeWallRelationHdls(&rel); }
    Relations(const Relations&) = delete;
    Relations& operator=(const Relations&) = delete;

    // One of the five lists (0 begin ... 4 side 1): the walls with their junction kinds.
    std::vector<std::pair<API_Guid, Int32>> Items(int which) const
    {
        API_ConnectedWallItem** const handles[] = {rel.conBegin, rel.conEnd, rel.conRefLine, rel.conSide0,
                                                   rel.conSide1};
        const Int32 counts[] = {rel.nConBegin, rel.nConEnd, rel.nConRefLine, rel.nConSide0, rel.nConSide1};
        std::vector<std::pair<API_Guid, Int32>> result;
        for (Int32 i = 0; i < counts[which]; ++i)
            result.emplace_back((*handles[which])[i].guid, (*handles[which])[i].junction);
        return result;
    }
    std::vector<API_Guid> List(int which) const
    {
        std::vector<API_Guid> result;
        for (const auto& item : Items(which))
            result.push_back(item.first);
        return result;
    }
    // The first ring of the outline, with its closing repeat.
    std::vector<API_Coord> Ring() const
    {
        std::vector<API_Coord> ring;
        for (Int32 i = 1; i <= (*rel.pends)[1]; ++i)
            ring.push_back((*rel.coords)[i]);
        return ring;
    }
};
