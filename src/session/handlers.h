// The handlers of the keyword pass that do more than set one switch.
//
// Each takes the session and returns how the pass goes on. The handlers of
// results, saving, restoring, time, aggregation, copying, histograms, memory,
// freeing and the diagnostic listings are seams that change nothing yet; the
// keywords are matched and their places in the pass are fixed.
#pragma once

#include "session/session.h"

namespace quor {

// Distances, correlations, requests and relational data.
Flow handle_relate(Session& s);
Flow handle_do(Session& s);
Flow clear_error_flag(Session& s);
Flow handle_defaults(Session& s);
Flow handle_flat_or_geo(Session& s);
Flow handle_exit(Session& s);
Flow handle_file(Session& s);
Flow handle_differ(Session& s);
Flow handle_corr(Session& s);
Flow handle_social(Session& s);
Flow handle_cartesian(Session& s);
Flow handle_hamming(Session& s);
Flow handle_permute(Session& s);
Flow handle_dist(Session& s);
Flow handle_outside(Session& s);

// Switches and graph lines.
Flow handle_keep(Session& s);
Flow handle_drop(Session& s);
Flow handle_replot(Session& s);
Flow handle_bare(Session& s);
Flow handle_collapse(Session& s);
Flow handle_nocollapse(Session& s);
Flow handle_noshow(Session& s);

// Results, saving, deleting and restoring.
Flow handle_results(Session& s);
Flow handle_noresults(Session& s);
Flow handle_regress(Session& s);
Flow handle_wipe(Session& s);
Flow handle_save(Session& s);
Flow handle_delete(Session& s);
Flow handle_restore(Session& s);

// Time, aggregation and copying variables.
Flow handle_time(Session& s);
Flow handle_notime(Session& s);
Flow handle_move(Session& s);
Flow handle_nomove(Session& s);
Flow handle_aggregate(Session& s);
Flow handle_individual(Session& s);
Flow handle_forget(Session& s);
Flow handle_port(Session& s);

// Histograms, memory, freeing and the diagnostic listings.
Flow handle_disthist_or_corrhist(Session& s);
Flow handle_dump(Session& s);
Flow handle_nodump(Session& s);
Flow handle_debug(Session& s);
Flow handle_nodebug(Session& s);
Flow handle_histogram(Session& s);
Flow handle_memory(Session& s);
Flow handle_free(Session& s);

}  // namespace quor
