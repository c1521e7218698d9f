// The composite structure of a wall: the skins of its composite attribute
// reduced to runs of core skins and of other skins, with their thicknesses.
//
// Owns the host handles of the attribute definition it read (released on the
// next read and on destruction). Copying copies only the attribute index: a
// copy holds nothing and reads on its own.
#pragma once

#include "ACAPI_Attributes.h"
#include "GSTypes.hpp"

#include <utility>
#include <vector>

namespace zarvo {

class Composit {
public:
    enum COMPOSIT_TYPE : int {
        Core = 0,   // a run of core skins (flags exactly 2)
        Other = 1,  // a run of any other skins
    };

    // Set by the wall from its record.
    API_AttributeIndex attributeIndex{};

    Composit() = default;
    Composit(const Composit& other);
    Composit& operator=(const Composit& other);
    ~Composit();

    // Reads the attribute and its definition; returns (and keeps) the host's error.
    GSErrCode Init();
    // Reads again, then the skins in host order merged into alternating runs
    // (thickness in metres, type). Empty when the attribute or its definition
    // cannot be read.
    std::vector<std::pair<double, COMPOSIT_TYPE>> GetStructuralComposition();

    GSErrCode LastError() const { return lastError; }
    bool Loaded() const { return loaded; }

private:
    void Release();

    GSErrCode lastError = NoError;
    API_AttributeDef definition{};
    API_Attribute attribute{};
    bool loaded = false;
};

}  // namespace zarvo
