// Handle tables for the objects the resource calls hand out (menus, accelerator tables, icons).
//
// Each kind of object takes its handles from its own range of 16-bit numbers, so that a
// handle of one kind passed where another is expected is refused instead of being taken
// for an unrelated object. Freed handles are reused only after the rest of the range.
#pragma once

#include <map>

#include "win/types.h"

template <typename Object> class HandleTable {
  public:
    HandleTable(HANDLE first, HANDLE last) : first_(first), last_(last), next_(first) {}

    // The new object's handle; 0 when every handle of the range is in use.
    HANDLE Add(Object object) {
        const unsigned rangeSize = static_cast<unsigned>(last_ - first_) + 1;
        for (unsigned tried = 0; tried < rangeSize; ++tried) {
            const HANDLE handle = next_;
            next_ = next_ == last_ ? first_ : static_cast<HANDLE>(next_ + 1);
            if (objects_.find(handle) == objects_.end()) {
                objects_.emplace(handle, std::move(object));
                return handle;
            }
        }
        return 0;
    }

    Object* Find(HANDLE handle) {
        const auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : &found->second;
    }

    bool Remove(HANDLE handle) { return objects_.erase(handle) != 0; }

    std::map<HANDLE, Object>& All() { return objects_; }

  private:
    HANDLE first_;
    HANDLE last_;
    HANDLE next_;
    std::map<HANDLE, Object> objects_;
};
