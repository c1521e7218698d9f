// The owner of what a view-options read hands out.
#pragma once

#include "ACAPI_Elements.h"
#include "ACAPI_Project.h"
#include "APIdefs_Base.h"
#include "BM.hpp"

#include <cstddef>

// The records block of a view-options read and every record's parameter
// handle belong to the reader; all of them go when this does. A null or empty
// block holds no record; a record may have no parameter handle.
class ViewOptionsRecords {
public:
    ViewOptionsRecords() = default;
    ViewOptionsRecords(const ViewOptionsRecords&) = delete;
    ViewOptionsRecords& operator=(const ViewOptionsRecords&) = delete;
    ~ViewOptionsRecords()
    {
        for (std::size_t i = 0; i < Count(); ++i)
            ACAPI_DisposeAddParHdl(&options.modelViewOpt[i].params);
        GSPtr block = reinterpret_cast<GSPtr>(options.modelViewOpt);
        BMKillPtr(&block);
        options.modelViewOpt = nullptr;
    }

    API_ViewOptions& Options() { return options; }
    std::size_t Count() const
    {
        if (options.modelViewOpt == nullptr)
            return 0;
        const Int32 size = BMGetPtrSize(reinterpret_cast<GSConstPtr>(options.modelViewOpt));
        return size > 0 ? std::size_t(size) / sizeof(API_GDLModelViewOptions) : 0;
    }
    // The first record of the object, or null.
    API_GDLModelViewOptions* Find(const API_Guid& guid)
    {
        for (std::size_t i = 0; i < Count(); ++i)
            if (options.modelViewOpt[i].guid == guid)
                return &options.modelViewOpt[i];
        return nullptr;
    }

private:
    API_ViewOptions options{};
};

