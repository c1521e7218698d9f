/*
 * Builds the tile parts' declared parameter set and edits host parameter handles in place. Records
 * are matched by exact name and by type: HoldsNumbers separates numeric types from text,
 * separators and titles, and the scalar and array tests add the type modifier on top.
 * SetScalarParameter writes double values, and ResizeArrayParameter reshapes an array record's
 * handle for the caller to fill. None of these functions take ownership of a handle or free one.
 */
#include "operation/TileParameters.h"

#include "BM.hpp"

#include <cstring>
#include <limits>

const std::vector<TileParameterSpec>& TileParameterSet()
{
    // The outline defaults to the unit square; the angle rows to upright walls
    // meeting nothing.
    static const std::vector<TileParameterSpec> set = {
        {TileParameter::Coords, APIParT_RealNum, API_ParArray, 5, 3,
         {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0}},
        {TileParameter::WallLength, APIParT_Length, API_ParSimple, 0, 0, {1.0}},
        {TileParameter::WallHeight, APIParT_Length, API_ParSimple, 0, 0, {1.0}},
        {TileParameter::RefSide, APIParT_RealNum, API_ParSimple, 0, 0, {0.0}},
        {TileParameter::SameDirection, APIParT_RealNum, API_ParSimple, 0, 0, {0.0}},
        {TileParameter::Angles, APIParT_RealNum, API_ParArray, 1, 2, {1.5707963268, 1.5707963268}},
    };
    return set;
}

bool IsParameterNamed(const API_AddParType& record, const char* name)
{
    if (name == nullptr)
        return false;
    // strnlen is bounded by the buffer. A name that fills the whole buffer with no terminator is
    // rejected here, before strcmp could read past the buffer's end.
    const std::size_t length = strnlen(record.name, sizeof record.name);
    return length < sizeof record.name && std::strcmp(record.name, name) == 0;
}

namespace {

bool HoldsNumbers(const API_AddParType& record)
{
    switch (record.typeID) {
        case APIParT_CString:
        case APIParT_Separator:
        case APIParT_Title:
            return false;
        default:
            // This range test runs only after the three non-numeric types above have already
            // returned false. Any type ID outside the range also counts as non-numeric.
            return record.typeID >= APIParT_Integer && record.typeID <= APIParT_Title;
    }
}

}  // namespace

bool IsScalarNumberParameter(const API_AddParType& record)
{
    return record.typeMod == API_ParSimple && HoldsNumbers(record);
}

bool IsNumberArrayParameter(const API_AddParType& record)
{
    return record.typeMod == API_ParArray && HoldsNumbers(record);
}

unsigned int ParameterCount(API_AddParType** params)
{
    if (params == nullptr)
        return 0;
    // Integer division drops a trailing partial record. For example, a handle of 2.5 record sizes
    // counts as 2.
    return unsigned(BMGetHandleSize(reinterpret_cast<GSConstHandle>(params))) / sizeof(API_AddParType);
}

unsigned int SetScalarParameter(API_AddParType** params, const char* name, double value)
{
    unsigned int written = 0;
    const unsigned int count = ParameterCount(params);
    for (unsigned int i = 0; i < count; ++i) {
        API_AddParType& record = (*params)[i];
        // Every record with a matching name and type is written, so duplicate names are all
        // updated. An array record with the same name is left untouched.
        if (IsParameterNamed(record, name) && IsScalarNumberParameter(record)) {
            record.value.real = value;
            ++written;
        }
    }
    return written;
}

double* ResizeArrayParameter(API_AddParType& record, Int32 rows, Int32 cols)
{
    // The byte count must fit in Int32. With cols = 3, the limit is 2147483647 / 3 / 8 = 89478485
    // rows, so 89478486 rows returns null before any allocation. With cols = 0, the size is 0
    // bytes.
    if (rows < 0 || cols < 0 || (cols != 0 && rows > std::numeric_limits<Int32>::max() / cols / Int32(sizeof(double))))
        return nullptr;
    const Int32 bytes = rows * cols * Int32(sizeof(double));
    GSHandle resized = record.value.array == nullptr ? BMAllocateHandle(bytes, ALLCLEAR, 0)
                                                     : BMReallocHandle(record.value.array, bytes, ALLCLEAR, 0);
    if (resized == nullptr)
        return nullptr;
    // The record is changed only after the host succeeds, so on failure it keeps its old handle
    // and dimensions.
    record.value.array = resized;
    record.dim1 = rows;
    record.dim2 = cols;
    return reinterpret_cast<double*>(*resized);
}
