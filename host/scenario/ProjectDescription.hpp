// The project a scenario starts from: read from the scenario's "project"
// member, built into the simulated host through its builders, every element
// under its name. Lengths in metres, angles in radians.
#pragma once

#include "scenario/Json.hpp"
#include "scenario/Names.hpp"
#include "sim/Attributes.hpp"
#include "sim/Builder.hpp"
#include "sim/Library.hpp"

#include <map>
#include <string>
#include <vector>

namespace scenario {

struct ProjectDescription {
    struct Story {
        std::string name;
        double level = 0;
    };
    struct Composite {
        std::string name;
        std::vector<sim::Attributes::Skin> skins;
    };
    struct Wall {
        std::string name;
        sim::Build::WallSpec spec;
    };
    struct Opening {
        std::string name;
        API_ElemTypeID type = API_WindowID;
        std::string wall;
        int wallLine = 0;
        double position = 0;
        double width = 0;
        double height = 0;
        double sill = 0;
    };
    struct Slab {
        std::string name;
        sim::Build::SlabSpec spec;
    };
    struct Simple {  // roofs and columns
        std::string name;
        API_ElemTypeID type = API_RoofID;
        short story = 0;
        API_Coord origin{0, 0};
        double size = 0;  // roof: thickness; column: height
    };

    short lowestStory = 0;
    std::vector<Story> stories;  // from the lowest up
    std::vector<Composite> composites;
    std::vector<sim::Library::PartSpec> parts;
    std::vector<Wall> walls;
    std::vector<Opening> openings;
    std::vector<Slab> slabs;
    std::vector<Simple> others;

    // The story's name, or its number when it has none.
    std::string StoryName(short index) const;
};

// Reads the "project" member; throws ScenarioError.
ProjectDescription ReadProject(const JsonValue& project);

class Args;
// A wall's shape members, as the project's walls and a new wall have them:
// "from", "to", "thickness" (0.3), "offset" (0), "height" (3), "bottomOffset"
// (0), "flipped" (false), "slantAlpha", "slantBeta" (pi/2), "arcAngle" (0).
// Nothing is checked beyond the members' types.
void ReadWallShape(Args& a, sim::Build::WallSpec& s);

// Builds the project into the simulated host and names its elements.
void BuildProject(const ProjectDescription& spec, Names& names);

}  // namespace scenario
