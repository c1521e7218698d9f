// The development kit's half of loading: hands the host the add-on's entry points
// and resources, once host and add-on agree on the interface they were built for.
#include "ACAPI_AddOn.h"

#define PLIVET_STRINGIFY2(x) #x
#define PLIVET_STRINGIFY(x) PLIVET_STRINGIFY2(x)
extern "C" const char ACAPI_DevKitVersionText[] = "development kit for host " PLIVET_STRINGIFY(PLIVET_HOST_VERSION);

extern "C" GSErrCode GetExportedFuncAddrs(UInt32 interfaceVersion, API_AddOnExports* exports)
{
    if (exports == nullptr)
        return APIERR_BADPARS;
    if (interfaceVersion != API_AddOnInterfaceVersion)
        return APIERR_NOTSUPPORTED;
    exports->checkEnvironment = &CheckEnvironment;
    exports->registerInterface = &RegisterInterface;
    exports->initialize = &Initialize;
    exports->freeData = &FreeData;
    exports->resources = &AddOnResourceFile();
    return NoError;
}

extern "C" GSErrCode SetImportedFuncAddrs(UInt32 interfaceVersion, const API_HostImports* imports)
{
    if (imports == nullptr)
        return APIERR_BADPARS;
    if (interfaceVersion != API_AddOnInterfaceVersion || imports->hostVersion != PLIVET_HOST_VERSION)
        return APIERR_NOTSUPPORTED;
    return NoError;
}
