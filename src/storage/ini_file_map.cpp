#include "storage/ini_file_map.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace kestrel {

namespace {

// The live mappings, read by the signal handler without a lock: a slot is
// in use while start is not 0, and length is set before start.
struct Slot {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> cut{false};
};
constexpr int SlotCount = 64;
Slot slots[SlotCount];
std::atomic<bool> anyCut{false};
std::uintptr_t pageSize = 4096;
struct sigaction previousBus {};
std::once_flag handlerInstalled;

void onBus(int signal, siginfo_t* info, void* context)
{
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
        const std::size_t length = slot.length.load(std::memory_order_acquire);
        if (start == 0 || at < start || at >= start + length)
            continue;
        // Zero pages from the one that faulted to the mapping's end; the
        // access is retried on them when the handler returns.
        const std::uintptr_t page = at & ~(pageSize - 1);
        if (::mmap(reinterpret_cast<void*>(page), start + length - page, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            slot.cut.store(true);
            anyCut.store(true);
            return;
        }
        break;
    }
    // Not a mapping of ours: it is whoever's handler came before.
    if ((previousBus.sa_flags & SA_SIGINFO) != 0 && previousBus.sa_sigaction != nullptr) {
        previousBus.sa_sigaction(signal, info, context);
        return;
    }
    if (previousBus.sa_handler != SIG_DFL && previousBus.sa_handler != SIG_IGN) {
        previousBus.sa_handler(signal);
        return;
    }
    // The default action, when the access is retried.
    ::sigaction(SIGBUS, &previousBus, nullptr);
}

void installHandler()
{
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBus;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBus);
}

} // namespace

std::shared_ptr<const FileMapping> FileMapping::map(int fd, std::size_t length)
{
    if (length == 0)
        return nullptr;
    std::call_once(handlerInstalled, installHandler);
    int free = -1;
    for (int i = 0; i < SlotCount && free < 0; ++i)
        if (slots[i].start.load() == 0 && slots[i].length.load() == 0)
            free = i;
    if (free < 0)
        return nullptr;
    // The whole file is read at once, so its pages are mapped in one call rather than one fault at a time.
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const std::size_t mapped = (length + pageSize - 1) & ~static_cast<std::size_t>(pageSize - 1);
    std::size_t none = 0;
    // Another thread may have taken the slot meanwhile.
    if (!slots[free].length.compare_exchange_strong(none, mapped)) {
        ::munmap(p, mapped);
        return nullptr;
    }
    slots[free].cut.store(false);
    slots[free].start.store(reinterpret_cast<std::uintptr_t>(p), std::memory_order_release);
    return std::shared_ptr<const FileMapping>(new FileMapping(static_cast<const char*>(p), length, mapped, free));
}

FileMapping::~FileMapping()
{
    Slot& slot = slots[slot_];
    slot.start.store(0, std::memory_order_release);
    ::munmap(const_cast<char*>(data_), mapped_);
    slot.length.store(0, std::memory_order_release);
}

bool FileMapping::cutShort() const
{
    return slots[slot_].cut.load();
}

bool AnyFileMappingCutShort()
{
    return anyCut.load();
}

} // namespace kestrel
