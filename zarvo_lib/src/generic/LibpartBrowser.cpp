/*
 * Presets the Object tool to one library part, found by its unique ID, and then opens the host's
 * object settings dialog, returning the user's choice as an ObjectData. OpenLibpartBrowser looks
 * the part up and reads the Object tool's defaults. ChangeObjectDefaults then writes the part's
 * index, A, B and parameters into those defaults. OpenLibpartBrowser switches the toolbox to the
 * Object tool and shows the dialog. ParamsOwner ties the disposal of a parameter handle to a
 * scope, so the handle is released on every way out, throws included.
 */
#include "generic/LibpartBrowser.h"

#include "ACAPI_Elements.h"
#include "ACAPI_Library.h"
#include "generic/ElementTypes.h"
#include "generic/Environment.h"
#include "generic/Interface.h"
#include "generic/LibraryManager.h"
#include "generic/LibraryPart.h"

#include <cstring>
#include <exception>
#include <stdexcept>

namespace zarvo {
namespace {

// Disposes a parameter handle on every way out.
class ParamsOwner {
public:
    // The reference is bound before the handle is filled. At scope exit the destructor disposes
    // whatever the caller's variable holds by then, so a handle the host writes after construction
    // is still released.
    explicit ParamsOwner(API_AddParType**& params) : params(params) {}
    ~ParamsOwner() { ACAPI_DisposeAddParHdl(&params); }
    ParamsOwner(const ParamsOwner&) = delete;
    ParamsOwner& operator=(const ParamsOwner&) = delete;

private:
    API_AddParType**& params;
};

// Makes the part the Object tool's default: index, A and B sizes and parameters.
void ChangeObjectDefaults(API_Element& element, Int32 libInd)
{
    double a = 0.0;
    double b = 0.0;
    int count = 0;
    API_AddParType** params = nullptr;
    ParamsOwner owner(params);
    // Without the part's parameters there is nothing sound to make the default.
    if (zarvo::LibraryPart::GetParameters(libInd, a, b, count, params) != NoError)
        return;

    element.object.libInd = libInd;
    element.object.xRatio = a;
    element.object.yRatio = b;
    // The mask limits the change to the index and the two sizes, so the rest of the defaults read
    // by the caller stay as they were. The zeroed memo passes on only the parameter handle.
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, xRatio);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, yRatio);
    API_ElementMemo memo;
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    memo.params = params;
    ACAPI_Element_ChangeDefaults(&element, &memo, &mask);
}

}  // namespace

std::shared_ptr<ObjectData> OpenLibpartBrowser(const GS::UniString& unId, bool requireSamePart)
{
    API_LibPart part;
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    zarvo::LibraryManager::SearchByGuid(part, unId, false, false, false);
    const Int32 libInd = part.index;

    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    zarvo::SetTypeId(element, API_ObjectID);
    if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError)
        throw std::exception();

    ChangeObjectDefaults(element, libInd);
    zarvo::Environment::SetToolBoxMode(API_ObjectID);

    API_ObjectSettingsPars settings;
    std::memset(static_cast<void*>(&settings), 0, sizeof settings);
    ParamsOwner chosenParams(settings.addPars);  // unless ObjectData takes them over
    if (zarvo::Interface::ShowObjectSettings(settings, API_ObjectID) != NoError)
        throw std::logic_error("The process is interrupted!");
    if (requireSamePart && settings.elemDefaults.object.libInd != libInd)
        throw std::logic_error("Please use the complex element!");
    return std::make_shared<ObjectData>(settings);
}

}  // namespace zarvo
