// The allocation check linked into kravolt-sim-alloccheck: the C library's
// allocator is replaced by one that counts every allocation made after the
// first frame tick, and the program fails at exit when there was any.
//
// The mark is FrameTick itself (the link wraps it): everything before the
// first tick is start-up and may allocate; from then on the run loop must
// not. Every allocation reaches malloc (operator new included), so the count
// covers the C++ library too. glibc allows malloc to be replaced this way.
#include <execinfo.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void __real__Z9FrameTickv();
}

static bool counting;
static unsigned long long allocations;
static unsigned long long bytes;

const int TRACE_DEPTH = 32;
static void* firstTrace[TRACE_DEPTH];
static int firstTraceDepth;

static void Count(size_t size)
{
    if (!counting)
        return;
    if (allocations == 0) {
        counting = false;  // backtrace must not count itself
        firstTraceDepth = backtrace(firstTrace, TRACE_DEPTH);
        counting = true;
    }
    allocations++;
    bytes += size;
}

extern "C" void* malloc(size_t size) noexcept
{
    Count(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    Count(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size) noexcept
{
    Count(size);
    return __libc_realloc(p, size);
}

extern "C" void* memalign(size_t alignment, size_t size) noexcept
{
    Count(size);
    return __libc_memalign(alignment, size);
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    Count(size);
    return __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    Count(size);
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

extern "C" void free(void* p) noexcept
{
    __libc_free(p);
}

// The first tick starts the count. KRAVOLT_ALLOCCHECK_PROBE makes that tick
// allocate once on purpose, so that a test can see the check fail.
extern "C" void __wrap__Z9FrameTickv()
{
    if (!counting && allocations == 0) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside the count
        bool probe = getenv("KRAVOLT_ALLOCCHECK_PROBE") != nullptr;
        counting = true;
        if (probe) {
            void* volatile p = malloc(16);
            free(p);
        }
    }
    __real__Z9FrameTickv();
}

__attribute__((destructor)) static void ReportAllocations()
{
    counting = false;
    if (allocations == 0)
        return;
    fflush(stdout);
    fprintf(stderr,
            "kravolt-sim-alloccheck: %llu allocations (%llu bytes) after start-up; the first "
            "one from:\n",
            allocations, bytes);
    backtrace_symbols_fd(firstTrace, firstTraceDepth, 2);
    _exit(3);
}
