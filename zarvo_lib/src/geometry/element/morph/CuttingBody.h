// Auxiliary solids created in the project for other operations to cut with.
#pragma once

#include "APIdefs_Base.h"

namespace zarvo {

class CuttingBodyFactory {
public:
    // A box morph of the given size (metres) centred on the position, its
    // faces parallel to the project's axes (material 75), created in the
    // undoable command "morph operator" or directly inside one already open.
    // The two doubles have no effect. Answers the morph's GUID; the null GUID
    // when the host refuses the command; when the creation itself fails, its
    // error's name is shown and the record's GUID is answered. Throws
    // std::logic_error, creating nothing, when the host gives neither the
    // morph defaults nor a body to build.
    static API_Guid createParalellepiped(API_Coord3D size, API_Coord3D position, double, double);
    // Creates nothing: the null GUID.
    static API_Guid createCylinder(int, int);
};

}  // namespace zarvo
