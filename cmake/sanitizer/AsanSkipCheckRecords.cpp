// Linked into every program of the AddressSanitizer build made with gcc.
//
// gcc keeps a static record for every check -fsanitize=undefined inserts (the
// check's source location and type names) and -fsanitize=address then guards
// each record as a global of its own: the library and a test file hold over a
// million of them, so every process started spent most of its start-up
// registering and poisoning them, and its exit unregistering them. Nothing
// but the undefined-behaviour runtime reads these records, and only to print a
// report, so no overflow can reach them from the program's code.
//
// The records are left out of what each module registers; every other global
// (the program's own data, string literals) is registered and guarded as the
// compiler asked. clang does not guard these records at all, so this is built
// for gcc only.
#include <dlfcn.h>
#include <sys/mman.h>
#include <cstddef>
#include <cstdint>

namespace
{
// The instrumentation's descriptor of one global, as the compiler emits it.
struct AsanGlobal
{
    uintptr_t beg;
    uintptr_t size;
    uintptr_t sizeWithRedzone;
    const char* name;
    const char* moduleName;
    uintptr_t hasDynamicInit;
    void* location;
    uintptr_t odrIndicator;
};

using RegisterGlobals = void (*) (AsanGlobal*, uintptr_t);

// Runs once per global at start-up: compared by hand, not through the
// sanitizer's intercepted string functions.
bool isCheckRecord (const AsanGlobal& g)
{
    static constexpr char prefix[] = "*.Lubsan_";
    const char* name = g.name;
    if (name == nullptr)
        return false;
    for (std::size_t i = 0; i + 1 < sizeof (prefix); ++i)
        if (name[i] != prefix[i])
            return false;
    return true;
}

RegisterGlobals realRegister()
{
    static const auto real = reinterpret_cast<RegisterGlobals> (dlsym (RTLD_NEXT, "__asan_register_globals"));
    return real;
}
}

extern "C" void __asan_register_globals (AsanGlobal* globals, uintptr_t count)
{
    const auto real = realRegister();
    if (real == nullptr)
        return;

    uintptr_t kept = 0;
    for (uintptr_t i = 0; i < count; ++i)
        kept += isCheckRecord (globals[i]) ? 0 : 1;

    if (kept == count)
    {
        real (globals, count);
        return;
    }
    if (kept == 0)
        return;

    // The runtime keeps a pointer to every descriptor it registers, for the
    // program's whole life: the kept ones are copied into memory that is never
    // given back (and that no leak check scans as a heap block).
    const auto bytes = kept * sizeof (AsanGlobal);
    void* block = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
    {
        real (globals, count);
        return;
    }
    auto* copy = static_cast<AsanGlobal*> (block);
    uintptr_t n = 0;
    for (uintptr_t i = 0; i < count; ++i)
        if (! isCheckRecord (globals[i]))
            copy[n++] = globals[i];
    real (copy, n);
}

// A module's globals are unregistered only as the program ends (nothing here
// is unloaded while it runs); the process's memory goes with it.
extern "C" void __asan_unregister_globals (AsanGlobal*, uintptr_t)
{
}
