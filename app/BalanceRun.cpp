#include "app/BalanceRun.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/BalanceReport.h"
#include "app/BalanceWorld.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/state/LevelTable.h"

namespace bv {

namespace {

namespace fs = std::filesystem;

/// Attempts of one floor that a worker plays in one go, on one fresh engine. Fixed, so that the
/// batches, and with them the results, never depend on how many workers there are.
constexpr int kBatchAttempts = 100;

struct Batch {
    int floor;
    int first;
    int count;
};

/// What the workers share with the parent: a counter handing out batches, one result slot per
/// batch, and the first failure. Lives in memory mapped into every process.
struct alignas(alignof(std::max_align_t)) SharedState {
    std::atomic<int> nextBatch;
    std::atomic<int> batchesDone;
    std::atomic<int> failed;
    char failure[512];
};

struct BatchSlot {
    AttemptTally tally;
};

static_assert(std::atomic<int>::is_always_lock_free, "batches are handed out across processes");

/// Anonymous shared memory for the header and the slots.
class SharedBlock {
public:
    explicit SharedBlock(size_t batches) : size_(sizeof(SharedState) + batches * sizeof(BatchSlot)) {
        memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory_ == MAP_FAILED) throw std::runtime_error(std::string("cannot share memory with the workers: ") + std::strerror(errno));
        state_ = new (memory_) SharedState{};
        slots_ = reinterpret_cast<BatchSlot*>(static_cast<char*>(memory_) + sizeof(SharedState));
        for (size_t i = 0; i < batches; ++i) new (&slots_[i]) BatchSlot{};
    }
    ~SharedBlock() { munmap(memory_, size_); }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    SharedState& State() { return *state_; }
    BatchSlot& Slot(size_t i) { return slots_[i]; }

private:
    size_t size_;
    void* memory_;
    SharedState* state_;
    BatchSlot* slots_;
};

int CoresAvailable() {
#if defined(__GLIBC__)
    // The cores this process may use (a container or taskset may give it fewer than the machine has).
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

const char* PolicyName(BalancePolicy p) {
    switch (p) {
        case BalancePolicy::Continue: return "continue";
        case BalancePolicy::Gold: return "gold";
        case BalancePolicy::Plain: break;
    }
    return "plain";
}

/// A worker: takes batches until none are left. Never returns.
[[noreturn]] void Work(SharedBlock& shared, const std::vector<Batch>& batches, const fs::path& assetDir,
                       const BalanceOptions& balance, std::uint32_t seed) {
    SharedState& state = shared.State();
    int status = 0;
    try {
        Log::SetEchoToStderr(false);
        BalanceWorld world(assetDir, balance.policy);
        for (;;) {
            const int i = state.nextBatch.fetch_add(1);
            if (i >= static_cast<int>(batches.size()) || state.failed.load()) break;
            const Batch& b = batches[static_cast<size_t>(i)];
            BatchSlot& slot = shared.Slot(static_cast<size_t>(i));
            slot.tally = world.Play(b.floor, b.first, b.count, seed);
            state.batchesDone.fetch_add(1);
        }
    } catch (const std::exception& e) {
        if (state.failed.exchange(1) == 0) std::snprintf(state.failure, sizeof state.failure, "%s", e.what());
        status = 1;
    }
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace

int RunBalance(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    const BalanceOptions& balance = *options.balance;
    const fs::path assetDir = AssetFolderOf(options);

    // The table is read once here too, so that a table the game cannot use stops the tool
    // with the game's own message before any worker starts.
    AssetDatabase assets(assetDir);
    const int lastFloor = std::min(balance.lastFloor, static_cast<int>(LevelTable::Read(assets).Rows()));

    // Longest floors first, so the last batches to finish are short ones.
    std::vector<Batch> batches;
    for (int floor = lastFloor; floor >= balance.firstFloor; --floor)
        for (int first = 0; first < balance.attempts; first += kBatchAttempts)
            batches.push_back({floor, first, std::min(kBatchAttempts, balance.attempts - first)});

    ReportFile csv(balance.csv);
    std::optional<ReportFile> plot;
    if (balance.plot) plot.emplace(*balance.plot);

    const std::uint32_t seed = options.seed.value_or(1);
    SharedBlock shared(batches.size());
    const int workers = std::min(CoresAvailable(), static_cast<int>(batches.size()));
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        if (pid == 0) Work(shared, batches, assetDir, balance, seed);
        children.push_back(pid);
    }

    // Progress while the workers play: one line, rewritten in place on a terminal.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    int lastShown = -1;
    bool childFailed = false;
    size_t running = children.size();
    while (running > 0) {
        for (pid_t& pid : children) {
            if (pid <= 0) continue;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) childFailed = true;
                pid = 0;
                --running;
            }
        }
        const int done = shared.State().batchesDone.load();
        const int percent = static_cast<int>(100LL * done / static_cast<long long>(batches.size()));
        // On a terminal the line is rewritten at each new percent; in a log, a line every 10 %.
        if (terminal ? percent != lastShown : (lastShown < 0 || percent / 10 > lastShown / 10)) {
            std::fprintf(stderr, "%sbalance: %s, %d attempts a floor, %d/%zu batches on %d workers (%d %%)%s",
                         terminal ? "\r" : "", PolicyName(balance.policy), balance.attempts, done, batches.size(), workers,
                         percent, terminal ? "" : "\n");
            lastShown = percent;
        }
        if (running > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (terminal) std::fputc('\n', stderr);

    if (childFailed || shared.State().failed.load()) {
        const char* why = shared.State().failure[0] ? shared.State().failure : "a worker stopped unexpectedly";
        std::fprintf(stderr, "brimvault: balance: %s\n", why);
        return 1;
    }

    std::vector<FloorResult> floors;
    std::int64_t gameMicros = 0;
    for (int floor = balance.firstFloor; floor <= lastFloor; ++floor) floors.push_back({floor, 0, 0, 0});
    for (size_t i = 0; i < batches.size(); ++i) {
        const AttemptTally& t = shared.Slot(i).tally;
        FloorResult& f = floors[static_cast<size_t>(batches[i].floor - balance.firstFloor)];
        f.attempts += t.attempts;
        f.clears += t.clears;
        f.rolls += t.rolls;
        gameMicros += t.gameMicros;
    }

    csv.Write(BalanceCsv(floors));
    if (plot)
        plot->Write(BalancePlot(floors, std::string("Clear rate per floor: policy ") + PolicyName(balance.policy) +
                                                             ", " + std::to_string(balance.attempts) + " attempts, seed " +
                                                             std::to_string(seed)));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double game = static_cast<double>(gameMicros) / 1e6;
    std::printf("%.0fx real time on %d workers\n", wall > 0 ? game / wall : 0.0, workers);
    std::printf("simulated %.0f game seconds in %.1f s\n", game, wall);
    return 0;
}

}  // namespace bv
