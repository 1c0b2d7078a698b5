#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace kvx::index {
// Memory for the large arrays of a build, on huge pages where the kernel
// offers them: a million entities' worth in small pages costs tens of
// thousands of page faults, each clearing its page.
template <class T> struct BuildAllocator {
    using value_type = T;
    BuildAllocator() = default;
    template <class U> BuildAllocator(const BuildAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T) / 2)
            throw std::bad_alloc();
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        const std::size_t bytes = n * sizeof(T);
        const std::size_t align = bytes >= kHugePage ? kHugePage : alignof(std::max_align_t);
        void* p = std::aligned_alloc(align, (bytes + align - 1) / align * align);
        if (!p)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (align == kHugePage)
            madvise(p, (bytes + align - 1) / align * align, MADV_HUGEPAGE); // only a hint
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) {
        std::free(p);
    }
    // Growing leaves new elements unwritten, for the passes that fill them.
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const BuildAllocator<U>&) const {
        return true;
    }
};
} // namespace kvx::index
