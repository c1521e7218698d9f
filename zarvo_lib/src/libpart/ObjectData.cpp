#include "libpart/ObjectData.h"

#include <utility>

// A null pointer is replaced by an owner of a null handle, keeping parameters non-null for every
// caller.
ObjectData::ObjectData(const API_Element& element, std::shared_ptr<ZV_AddParT> parameters)
    : element(element), parameters(parameters ? std::move(parameters) : std::make_shared<ZV_AddParT>(nullptr))
{
}

ObjectData::ObjectData(API_ObjectSettingsPars& settings)
    : element(settings.elemDefaults), parameters(std::make_shared<ZV_AddParT>(settings.addPars))
{
    settings.addPars = nullptr;
}
