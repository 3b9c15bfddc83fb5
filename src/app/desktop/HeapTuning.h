#pragma once
// How the C library's allocator keeps the windowed game's memory. By default
// glibc gives each thread that allocates an arena of its own (the texture
// painters, the sound bank's workers, the driver's threads), and after the
// first large block is freed it raises the size from which blocks are mapped
// by themselves, and with it the size a heap must have spare before it is
// trimmed: the freed images and clips then stay resident, spread over arenas
// that never shrink. See docs/PERFORMANCE.md, memory.
namespace cueless {

// One heap for every thread, and large blocks mapped by themselves, so they go
// back to the system whole when freed. Call once, before the window opens.
void tuneHeapForTheWindow();

}  // namespace cueless
