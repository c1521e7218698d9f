/*
 * Disposes the held handle on destruction, skipping a null one.
 */
#include "libpart/Smart_AddParT.h"

#include "ACAPI_Elements.h"

ZV_AddParT::~ZV_AddParT()
{
    if (handle != nullptr)
        ACAPI_DisposeAddParHdl(&handle);
}
