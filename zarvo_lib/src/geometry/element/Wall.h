// The model of one straight wall and its face queries.
//
// Units: metres and radians (counter-clockwise positive). Every query frame has
// z upwards with z = 0 at the wall's base (its story's level plus its bottom
// offset) and the faces parallel to the x-z plane.
//
// Sides: side 0 is the face at `side0Distance` from the reference line, side 1
// the face at `side1Distance`. Unflipped, side 0 lies to the right of the
// direction begC -> endC and side 1 to its left; flipped, the other way round.
#pragma once

#include "GeometryFramework.hpp"
#include "geometry/3d/Element3D.h"
#include "geometry/3d/Plane.h"
#include "geometry/3d/Vertex.h"
#include "geometry/element/Composit.h"
#include "geometry/element/Element.h"

#include <cstdint>
#include <vector>

namespace zarvo {

// Frame of a query. Values other than these two give the project-aligned frame
// (turned like the wall-local one, origin at the project's plan origin).
enum Wall_Query_Mode : int {
    WallLocalFrame = 0,  // origin begC, x along begC -> endC, y to its left
    FaceLocalFrame = 1,  // x from 0 at the viewer's right end to `length` at the left end
    ProjectAlignedFrame = 2,
};

// The side asked of GetFace. Values other than 0 and 1 query side 1 and leave
// PolyData::rightSide false.
enum Face_Query_Side : int {
    FaceSide0 = 0,
    FaceSide1 = 1,
};

// Where a section cuts, parallel to the faces (see Wall::GetSection). The
// depths are read in the query frame as for a flipped wall, whose side-1 face
// lies at y = -side1Distance and side-0 face at y = +side0Distance.
enum Section_Query_Position : int {
    // 0 to 3 make no face query: they cut the wall object's current model,
    // at side0Distance + distance.
    SectionOnCurrentModel0 = 0,
    SectionOnCurrentModel1 = 1,
    SectionOnCurrentModel2 = 2,
    SectionOnCurrentModel3 = 3,
    SectionBehindSide1 = 4,          // distance behind the side-1 face
    SectionBehindSide1FirstRun = 5,  // distance behind the first run from side 1 when it is not core
    SectionAtFirstRunsEnd = 6,       // the end of the first run (the first two when it is not core), back by distance
    SectionBehindSide0 = 7,          // distance behind the side-0 face
};

// One polygon of a face, in the frame of the query that made it.
struct PolyData {
    API_Guid wallGuid{};
    API_Coord begC{};  // begin of the reference line, plan coordinates
    double reserved1 = 0;
    double bottomOffset = 0;  // the wall's base above its story level
    short floorInd = 0;       // the wall's story index
    double angle = 0;         // the wall's `angle` after the query
    std::int64_t reserved2 = 0;
    bool rightSide = false;   // the face lies right of begC -> endC
    double offset = 0;        // 0 for a face
    double length = 0;        // of the reference line
    double height = 0;        // of the wall record
    // Points (x along the face, z upwards) of every contour, outer first, each
    // closed by repeating its first point; on the clipper's 1e-6 m grid.
    std::vector<Geometry::Point2<double>> coords;
    // One per point: 1, and -1 on the closing point of each contour.
    std::vector<short> vertexFlags;
    // One per point: the connecting angle there (radians) when angles were
    // asked for, else 0.
    std::vector<double> vertexAngles;
};

// A face: polygons of closed contours, the outer contour first, then holes.
using WallFace = std::vector<std::vector<std::vector<ZV_Vertex3D>>>;

class Wall : public Element {
public:
    enum Wall_Side : int {
        Side0 = 0,
        Side1 = 1,  // any other value has no face plane: its face is empty
    };

    // Reads the wall's record (throws std::logic_error when the GUID does not
    // name a readable wall) and derives the members from it.
    explicit Wall(const API_Guid& guid);
    // Copies the record (throws std::logic_error when it is not a wall's) and
    // derives the members from it.
    explicit Wall(const API_Element& record);
    ~Wall() = default;

    // Derives begC, endC, the direction angle, the face distances, the flipped
    // flag, the length and the composite's attribute index from the record.
    void Init();

    // GUIDs of the connected walls in the host's list order: begin point, end
    // point, reference line, then (unless firstThreeOnly) the two side lists. A
    // wall standing in several lists appears once per list; a failed relation
    // query gives none.
    GS::Array<API_Guid> getNeighborGuids(bool firstThreeOnly) const;
    // GUIDs of the wall's windows, then its doors. Host errors give fewer GUIDs.
    GS::Array<API_Guid> getOpeningGuids() const;

    // Reads the wall's and its non-parallel neighbours' 3D models afresh and
    // computes `faceVertices` (and `connectingAngles` when asked) in the frame
    // of `mode`. `distance` plays no part for sides 0 and 1.
    void Normalize(Wall_Query_Mode mode, Wall_Side side, bool calcAngles, double distance);
    // The face of one side as one record per polygon; empty when the face has
    // no polygon (also when the wall's 3D model cannot be read).
    std::vector<PolyData> GetFace(Face_Query_Side side, Wall_Query_Mode mode, bool calcAngles);

    // For every vertex of `faces` (polygons, contours, vertices in order) the
    // angle at which a neighbour's surface meets the face plane along the
    // non-horizontal edge leaving that vertex: 0 for horizontal edges, edges
    // that no neighbour surface contains and each contour's last vertex. A
    // contour without vertices adds nothing. Reads no member of the wall.
    static std::vector<double> CalcConnectingWallAngles(const WallFace& faces,
                                                        const std::vector<ZV_Element3D>& neighbours,
                                                        const ZV_Plane& facePlane);

    // The section of the wall's model cut parallel to its faces at the depth
    // the position and distance give (metres), as one record per polygon of
    // the cut surface (openings as holes) with `offset` = distance. Positions
    // 4 to 7 query side 1 (4, 5) or side 0 (6, 7) in the mode first; 0 to 3
    // cut the current model. The cut is made by the host: a box morph, one
    // morph per body of the model, and the first morph minus the box in the
    // undoable command "solid operation"; all of them stay in the project,
    // and only the first body is cut. In the project-aligned frame the depths
    // count from where the reference line lies in that frame. Empty, with
    // nothing created, when the model has no body; empty after an alert
    // with the error's name when the host refuses the subtraction.
    std::vector<PolyData> GetSection(Section_Query_Position position, double distance, Wall_Query_Mode mode,
                                     bool calcAngles);
    // Compares the vertices with the face's and keeps nothing: always empty.
    std::vector<ZV_Vertex3D> CalcHoleStats(const std::vector<ZV_Vertex3D>& vertices, const WallFace& face) const;
    // Unsigned distance of (px, py) from the line through (x1, y1) and
    // (x2, y2); from the point itself when the two are equal.
    static double PointDistFromLine(double x1, double y1, double x2, double y2, double px, double py);

    // Host error of the last host call a query made (neighbour record reads,
    // the story read of Normalize, the section's command).
    GSErrCode lastError = NoError;
    API_Coord begC{};
    API_Coord endC{};
    // Direction of begC -> endC in [0, 2pi) (up to the host's angle tolerance),
    // plus pi after a face-local query of side 1.
    double angle = 0;
    double side0Distance = 0;
    double side1Distance = 0;
    bool flipped = false;
    double length = 0;
    // The face of the last Normalize; contours are closed and y is 0.
    WallFace faceVertices;
    // One per vertex of `faceVertices`, from the last Normalize that asked.
    std::vector<double> connectingAngles;
    // The wall's model as the last Normalize moved and turned it; empty before.
    ZV_Element3D model3D;
    Composit composite;

private:
    // How the records of a face or section are written.
    struct RecordRule {
        bool mirrorX;         // x negated (face-local frame of an unflipped wall)
        bool calcAngles;      // vertexAngles from connectingAngles, else 0
        bool negateAngles;
        double offset;
        bool setRightSide;
        bool rightSide;
    };
    std::vector<PolyData> Records(const RecordRule& rule) const;
    // Where the reference line lies across the x axis of the frame of mode
    // once Normalize has set `angle`: 0 in the frames whose origin lies on it.
    double ReferenceLineY(Wall_Query_Mode mode, const API_Coord& origin) const;

    // The direction angle from Init; each query starts from it.
    double directionAngle = 0;
};

}  // namespace zarvo
