// Owner of one additional-parameter handle of the host.
#pragma once

#include "APIdefs_Elements.h"

// Takes over the handle (null is allowed: then it owns nothing) and disposes it
// with ACAPI_DisposeAddParHdl, nested arrays included, when destroyed. It is
// shared through std::shared_ptr and cannot be copied or moved, so the handle is
// disposed exactly once.
class ZV_AddParT {
public:
    explicit ZV_AddParT(API_AddParType** handle) noexcept : handle(handle) {}
    ~ZV_AddParT();

    ZV_AddParT(const ZV_AddParT&) = delete;
    ZV_AddParT& operator=(const ZV_AddParT&) = delete;

    // Still owned by this object.
    API_AddParType** Get() const { return handle; }

private:
    API_AddParType** handle;
};
