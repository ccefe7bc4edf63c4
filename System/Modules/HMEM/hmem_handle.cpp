/*
 * Holds one unlocked reference to a block and moves it between blocks under the HMem lock. Handles
 * 0 and kHMemNoHandle both mean no block, so the destructor and Release touch nothing for them.
 */
#include "System/Modules/HMEM/hmem_handle.h"

#include "System/Modules/HMEM/hmem_ref.h"
#include "System/Modules/HMEM/internal/hmem_block.h"

namespace {

bool NamesBlock(int32_t handle)
{
    return handle != kHMemNoHandle && handle != 0;
}

} // namespace

HMemHandle::~HMemHandle()
{
    if (NamesBlock(handle_)) {
        Release();
    }
}

bool HMemHandle::IsValid() const
{
    return NamesBlock(handle_);
}

void HMemHandle::Assign(const HMemHandle& other)
{
    if (&other != this) {
        AssignHandle(other.handle_);
    }
}

void HMemHandle::AssignFromRef(const HMemRef& ref)
{
    AssignHandle(ref.GetHandle());
}

void HMemHandle::AssignHandle(int32_t handle)
{
    // Two empty handles need neither the init nor the lock.
    if (handle_ == kHMemNoHandle && handle == kHMemNoHandle) {
        return;
    }
    HMemInit();
    LMutexLocker lock(HMemLock());
    const int32_t old = handle_;
    // A handle that names no live block leaves the holder empty.
    handle_ = NamesBlock(handle) && HMemNamesBlockLocked(handle) ? handle : kHMemNoHandle;
    // The new reference is taken before the old one is dropped, so assigning the block already
    // held never lets its count reach zero.
    HMemAddRefLocked(handle_, false);
    if (NamesBlock(old)) {
        HMemDropRefLocked(old, false);
    }
}

void HMemHandle::Release()
{
    if (!NamesBlock(handle_)) {
        handle_ = kHMemNoHandle;
        return;
    }
    HMemInit();
    LMutexLocker lock(HMemLock());
    const int32_t old = handle_;
    // Emptied before the drop, so a release callback that calls Release on this same holder
    // returns at once.
    handle_ = kHMemNoHandle;
    HMemDropRefLocked(old, false);
}
