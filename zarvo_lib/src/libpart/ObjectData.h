// An element default record paired with its additional parameters.
#pragma once

#include "ACAPI_Elements.h"
#include "libpart/Smart_AddParT.h"

#include <memory>

// A plain value: copies share the one parameter owner, and the last of them to
// go disposes the parameter handle.
class ObjectData {
public:
    ObjectData(const API_Element& element, std::shared_ptr<ZV_AddParT> parameters);
    // Copies the settings' default element and takes over their parameter handle:
    // settings.addPars is set to null, so nobody else disposes it.
    explicit ObjectData(API_ObjectSettingsPars& settings);
    ~ObjectData() = default;

    API_Element element;
    std::shared_ptr<ZV_AddParT> parameters;  // never null; may own a null handle
};
