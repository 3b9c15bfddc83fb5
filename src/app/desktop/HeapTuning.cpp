#include "app/desktop/HeapTuning.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cueless {

void tuneHeapForTheWindow() {
#if defined(__GLIBC__)
  constexpr int kOwnMapping = 128 * 1024;  // glibc's starting threshold, held there
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, kOwnMapping);
#endif
}

}  // namespace cueless
