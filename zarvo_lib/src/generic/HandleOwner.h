// Owner of one counted host memory handle (BMAllocateHandle), freed once on scope exit.
#pragma once

#include "BM.hpp"

namespace zarvo {

template <typename T>
class HandleOwner {
public:
    explicit HandleOwner(T** handle = nullptr) : handle(handle) {}
    ~HandleOwner() { Reset(); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;

    T** Get() const { return handle; }
    // Number of whole records of T the handle holds; 0 for a null handle.
    unsigned int Count() const
    {
        return static_cast<unsigned int>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
    }
    void Reset(T** other = nullptr)
    {
        if (handle != nullptr) {
            GSHandle h = reinterpret_cast<GSHandle>(handle);
            BMKillHandle(&h);
        }
        handle = other;
    }

private:
    T** handle;
};

}  // namespace zarvo
