#include "pipeline/permutation_refits.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include "matrix/allerr.h"
#include "matrix/copies.h"
#include "platform/number_text.h"
#include "pipeline/slope_statistics.h"

namespace quor {

int RefitRoom::allocate(const Run& r) {
    int status = PERMVARS.allocate(std::max(r.data.NVARS, 1), std::max(r.data.NCASES, 1));
    if (status == ALLOC_OK) status = allocate_design(r, design);
    if (status == ALLOC_OK) status = BPERM.allocate(MAXDESIGNCOLS, std::max(r.data.NUNITS, 1));
    if (status == ALLOC_OK) status = UNITVEC.allocate(MAXUNITS);
    return status;
}

void RefitRoom::release(StepContext& s) {
    bool ignored = false;
    auto report = [&](int status) {
        if (status != ALLOC_OK && status != ALLOC_NOT_ALLOCATED) ALLERR(s.io, status, ignored, s.run.record.STEPNAME);
    };
    report(s.release_storage(PERMVARS));
    report(design.GPLIST.release());
    report(s.release_storage(design.X));
    (void)design.Y.release();
    (void)design.OFFSET.release();
    (void)design.UNITROWS.release();
    report(s.release_storage(BPERM));
    (void)UNITVEC.release();
}

PermutationRefit refit_permutation(StepContext& s, RefitRoom& room, const PermutationDeal& deal) {
    Run& r = s.run;
    const double missing = r.fixed.MISSING;
    PermutationRefit f;
    f.spreads.assign(static_cast<std::size_t>(std::max(r.model.NSLOPES, 0)), missing);
    room.BPERM.fill(MISSING_VALUE);
    if (!deal.dealt) {
        s.io.prompt(".");
        return f;
    }
    bool ierr = false;
    build_design(s, room.PERMVARS, r.data.NVARS, r.settings.DEBUGPERM, room.design, ierr);
    s.io.prompt(".");
    if (ierr) return f;
    f.built = true;
    f.unfitted = fitting_pass(s, room.design, room.BPERM, FitReport::quiet, deal.p);
    const int ld = room.BPERM.ld();
    for (int k = 1; k <= r.model.NSLOPES; ++k) {
        EXTRACT(room.UNITVEC, room.BPERM, ld, r.data.NUNITS, ld, MAXUNITS, k, true);
        const double spread = slope_spread(s, room.UNITVEC);
        // A spread that is not a finite number could not be formed.
        const double v = std::isfinite(spread) ? spread : missing;
        f.spreads[static_cast<std::size_t>(k) - 1] = v;
        if (r.settings.DEBUGPERM && deal.p <= 9)
            s.io.log(" permuted variance for variable " + fmt_int(k, 2) + ": " + fmt_fixed(v, 15, 8));
    }
    return f;
}

namespace {

// ---- the lines a permutation writes, kept for the calling thread --------------

struct RecordedLine {
    enum Kind { window, prompt, log, tone } kind;
    std::string text;
    int frequency = 0, duration = 0;
};
using Recording = std::vector<RecordedLine>;

class RecordingConsole : public ConsoleWindow {
public:
    explicit RecordingConsole(Recording*& into) : into_(into) {}
    void write_line(std::string_view text) override { into_->push_back({RecordedLine::window, std::string(text)}); }
    void write_prompt(std::string_view text) override { into_->push_back({RecordedLine::prompt, std::string(text)}); }
    // A refit asks nothing.
    std::string read_line() override { throw WindowClosed{}; }

private:
    Recording*& into_;
};

class RecordingLog : public TextSink {
public:
    explicit RecordingLog(Recording*& into) : into_(into) {}
    void write_line(std::string_view text) override { into_->push_back({RecordedLine::log, std::string(text)}); }

private:
    Recording*& into_;
};

class RecordingTone : public Tone {
public:
    explicit RecordingTone(Recording*& into) : into_(into) {}
    void BEEPQQ(int frequency_hz, int duration_ms) override {
        into_->push_back({RecordedLine::tone, std::string(), frequency_hz, duration_ms});
    }

private:
    Recording*& into_;
};

// An Io whose window, log and tone go to the recording INTO points at.
struct RecordingIo {
    RecordingIo() { io.open_log(std::make_unique<RecordingLog>(into)); }
    Recording* into = nullptr;
    RecordingConsole console{into};
    RecordingTone tone{into};
    Io io{console, tone};
};

void replay(Io& io, const Recording& lines) {
    for (const RecordedLine& l : lines) {
        switch (l.kind) {
            case RecordedLine::window: io.window(l.text); break;
            case RecordedLine::prompt: io.prompt(l.text); break;
            case RecordedLine::log: io.log(l.text); break;
            case RecordedLine::tone: io.tone(l.frequency, l.duration); break;
        }
    }
}

// ---- the contexts of the worker threads ----------------------------------------

template <class T>
void copy_value(const T& from, T& to) {
    to = from;
}
// A vector of fixed capacity: its entries (the worker's own has the same).
template <class T>
void copy_value(const Vec<T>& from, Vec<T>& to) {
    const int n = std::min(from.size(), to.size());
    for (int i = 1; i <= n; ++i) to(i) = from(i);
}

// The members of a group that the refits read, out of all its members. Each
// names every member of its group in a structured binding, which must name
// every member of its struct: a member added to the group stops this from
// compiling until it is named here, and so put among those the refits read
// or left out on purpose.
template <class D>  // LoadedData, const or not
auto refit_members_of_data(D& d) {
    auto& [NCASES, NVARS, NGROUPS, NUNITS, NCUR, HASNAMES, NESTED, GROUPSMADE, NVAR2BASE, NSIZENAMES, FILENAME,
           ROOTNAME, AGGNAME, AGGSOURCE, AGGCASES, VARS, VARNAME, CAPSNAME, GPID, FIXGPID, EGO, GPTOT, GPPTR,
           IDLOOKUP, VARS2, VAR2NAME, CAPSNAME2, GPID2, GPSIZE] = d;
    // Left out: the case data (they come dealt), the unit data but for
    // the ids, the names, the files, the group layout and its look-ups.
    return std::tie(NCASES, NVARS, NGROUPS, NUNITS, NCUR, HASNAMES, NESTED, GPID, FIXGPID, EGO, GPID2);
}

template <class F>  // FileState, const or not
auto refit_members_of_file(F& f) {
    auto& [REGRESULTS, AGGMODE, SOCIALDATA, RELLOADED, SIZETAKEN, WDECLARED, WEIGHT, LOG, TIMEON, TIMEFLAG, MOVE,
           GEOSEL, OUTSEL, SOCIALSEL, HAMMINGSEL, CARTSEL, HAVEGEO, HAVEDIFF, HAVESINGLE, HAVEMULT, HAVEDIST,
           HAVECORR, DISTTYPE, CORRMODE, NVAR2, NREGRUNS, DOGROUP, DOGROUP2, DISTROWS, GAMROWS] = f;
    // Left out: everything but the units taking part.
    return std::tie(DOGROUP);
}

template <class M>  // ModelState, const or not
auto refit_members_of_model(M& m) {
    auto& [CHOICE, PASSNO, IDV, LOGGED, DV, IVDO, REVERSE, NPICK, NCOL, BMAIN, DOGROUP3, UNID, STAYERS, PNUM, NSPREAD,
           PVAL, VARIANCE, LOWBOUND, HIGHBOUND, MIDPOINT, NSLOPES] = m;
    // Left out: the results of the fits, of merging, of the slope
    // statistics and of the test, which each worker makes or does not need.
    return std::tie(CHOICE, IDV, LOGGED, DV, IVDO, REVERSE, NPICK, NCOL, NSLOPES);
}

template <class... T>
void copy_members(const std::tuple<const T&...>& from, const std::tuple<T&...>& to) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (copy_value(std::get<I>(from), std::get<I>(to)), ...);
    }
    (std::index_sequence_for<T...>{});
}

// What the refits read of the run: the fixed parameters, the settings, the
// standing requests and the record whole; of the loaded cases, the file and
// the model step, the members named above. The case data themselves come
// dealt.
void copy_refit_state(const Run& from, Run& to) {
    to.fixed = from.fixed;
    to.settings = from.settings;
    to.requests = from.requests;
    to.record = from.record;
    copy_members(refit_members_of_data(from.data), refit_members_of_data(to.data));
    copy_members(refit_members_of_file(from.file), refit_members_of_file(to.file));
    copy_members(refit_members_of_model(from.model), refit_members_of_model(to.model));
}

// One worker: its recording Io, a machine of its own around it (its
// generators are never drawn: the refits take no random start values), the
// copied state and its room.
struct Worker {
    explicit Worker(StepContext& main)
        : platform{lines.io, main.platform.clock, deals, starts, main.platform.window, main.platform.files},
          ctx(platform, main.graphics) {
        copy_refit_state(main.run, ctx.run);
    }
    RecordingIo lines;
    PermutationGenerator deals;
    StartValueGenerator starts;
    Platform platform;
    StepContext ctx;
    RefitRoom room;
    CaseDealer dealer;
};

// The cases of DEAL into the worker's PERMVARS. Stack positions are turned
// into cases first, with the stayers and the listing of the deal.
void place_dealt_cases(Worker& w, MatRef<const double> VARS, PermutationDeal& deal) {
    const Run& r = w.ctx.run;
    const int ncur = r.data.NCASES;
    VecRef<const int> placed(deal.placed.data(), static_cast<int>(deal.placed.size()));
    if (!deal.positions.empty()) {
        w.dealer.place_positions(deal.positions);
        placed = w.dealer.placed();
        if (r.settings.DEBUGPERM) list_permutation(w.ctx.io, r.data.EGO, placed, ncur);
        deal.stayers = stayer_fraction(r.data.EGO, r.data.FIXGPID, placed, ncur);
    }
    place_cases(VARS, w.room.PERMVARS, r.data.NVARS, placed, ncur);
}

// Up to N workers with their rooms; fewer when the memory for more is not there.
std::vector<std::unique_ptr<Worker>> make_workers(StepContext& s, int n) {
    std::vector<std::unique_ptr<Worker>> workers;
    try {
        for (int t = 0; t < n; ++t) {
            auto w = std::make_unique<Worker>(s);
            if (w->room.allocate(s.run) != ALLOC_OK) break;
            workers.push_back(std::move(w));
        }
    } catch (const std::bad_alloc&) {
    }
    return workers;
}

// A permutation between its deal and its count.
struct Job {
    PermutationDeal deal;
    PermutationRefit refit;
    Recording lines;
    bool ready = false;
};

class Pool {
public:
    Pool(StepContext& s, std::vector<std::unique_ptr<Worker>>& workers) : s_(s) {
        for (auto& w : workers) threads_.emplace_back([this, &w] { work(*w); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mu_);
            stop_ = true;
        }
        work_cv_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void submit(Job& job) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            queue_.push_back(&job);
        }
        work_cv_.notify_one();
    }
    // Waits for JOB's refits; a worker's exception comes out here.
    void wait(Job& job) {
        std::unique_lock<std::mutex> lock(mu_);
        done_cv_.wait(lock, [&] { return job.ready || failure_; });
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void work(Worker& w) {
        const Run& r = s_.run;
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mu_);
                work_cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                job = queue_.front();
                queue_.pop_front();
            }
            std::exception_ptr failed;
            try {
                w.lines.into = &job->lines;
                PermutationDeal& deal = job->deal;
                if (deal.dealt) place_dealt_cases(w, r.data.VARS, deal);
                job->refit = refit_permutation(w.ctx, w.room, deal);
            } catch (...) {
                failed = std::current_exception();
            }
            w.lines.into = nullptr;
            {
                std::lock_guard<std::mutex> lock(mu_);
                job->ready = true;
                if (failed && !failure_) failure_ = failed;
            }
            done_cv_.notify_all();
        }
    }

    StepContext& s_;
    std::mutex mu_;
    std::condition_variable work_cv_, done_cv_;
    std::deque<Job*> queue_;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

void run_on_workers(StepContext& s, std::vector<std::unique_ptr<Worker>>& workers, int NPERM,
                    const PermutationSteps& steps) {
    // Each worker has one permutation at work and one waiting.
    const int ring = 2 * static_cast<int>(workers.size());
    std::vector<Job> jobs(static_cast<std::size_t>(ring));
    RecordingIo listings;
    Pool pool(s, workers);
    int next = 1;
    for (int p = 1; p <= NPERM; ++p) {
        for (; next <= NPERM && next - p < ring; ++next) {
            Job& job = jobs[static_cast<std::size_t>((next - 1) % ring)];
            job.lines.clear();
            job.ready = false;
            listings.into = &job.lines;
            job.deal = steps.deal(next, listings.io, nullptr);
            listings.into = nullptr;
            pool.submit(job);
        }
        Job& job = jobs[static_cast<std::size_t>((p - 1) % ring)];
        pool.wait(job);
        replay(s.io, job.lines);
        steps.count(job.deal, job.refit);
    }
}

}  // namespace

void run_permutations(StepContext& s, RefitRoom& room, int NPERM, int THREADS, const PermutationSteps& steps) {
    std::vector<std::unique_ptr<Worker>> workers;
    // Random start values would be drawn in another order on several threads.
    if (THREADS >= 2 && s.run.fixed.STARTMETHOD != 2) workers = make_workers(s, std::min(THREADS, NPERM));
    if (!workers.empty()) {
        run_on_workers(s, workers, NPERM, steps);
        return;
    }
    for (int p = 1; p <= NPERM; ++p) {
        const PermutationDeal deal = steps.deal(p, s.io, &room);
        steps.count(deal, refit_permutation(s, room, deal));
    }
}

}  // namespace quor
